#!/usr/bin/env python3
"""The difficulty tuner and the shipped levels under the automatic player.

FirstBand plays the game's first levels a few times with --autotest (the one
band CI plays): every line parses and every level is won at least once.
LevelTune runs scripts/leveltune on a small plan of its own in a scratch
folder: the moves it writes into the plan and the maps, the report, a level no
move count fixes, the same result a second time, --check, and a test whose
output is cut short.

The game is given by the ZK_PROGRAM environment variable (ctest sets it)."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELTUNE = os.path.join(ROOT, "scripts", "leveltune")
PROGRAM = os.environ.get("ZK_PROGRAM", os.path.join(ROOT, "build", "platform", "desktop", "zaffrimoke"))
EASY = os.path.join(ROOT, "tests", "fixtures", "autotest", "easy.tmx")

# Levels 1 to 4: level 2 is made by hand (a map won at once, whatever its
# moves), level 4 is hard.
PLAN = """
levels 4
seed 5
hand 2
hard 4
family floor 3
band 1-4 all
  size 7x7 8x8
  shape full corners
  colours 5
  goals 1-2
  families floor
  mix 1
  moves 20-25
  rate 60-90
  hardrate 30-60

# Per-level seeds and moves (scripts/leveltune writes these below this line).
"""


def move_of(text):
    return int(re.search(r'<property name="move" value="(\d+)"/>', text).group(1))


class FirstBand(unittest.TestCase):
    def test_the_first_levels_are_each_won_by_the_test_player(self):
        levels, passes = range(1, 13), 3
        p = subprocess.run([PROGRAM, "--headless", "--autotest", "--levels", "1-12", "--passes", str(passes),
                            "--seed", "1", "--jobs", "4"], capture_output=True, text=True, timeout=300)
        self.assertEqual(p.returncode, 0, p.stderr[-2000:])
        runs, stats, done = [], {}, []
        for line in p.stdout.splitlines():
            d = json.loads(line)
            if d["event"] == "run":
                self.assertIn(d["result"], ("win", "loss", "stuck"), line)
                for key in ("level", "pass", "run", "seed", "movesLeft", "missing", "movesPlayed", "score"):
                    self.assertIsInstance(d[key], int, line)
                self.assertIsInstance(d["gameSeconds"], (int, float), line)
                runs.append(d)
            elif d["event"] == "stats":
                stats[d["level"]] = d
            elif d["event"] == "done":
                done.append(d)
            else:
                self.fail("unknown line: " + line)
        self.assertEqual(len(runs), len(levels) * passes)
        self.assertEqual([r["run"] for r in runs], list(range(1, len(runs) + 1)))
        self.assertEqual(len(done), 1)
        self.assertEqual(done[0]["runs"], len(runs))
        for n in levels:
            mine = [r for r in runs if r["level"] == n]
            wins = [r for r in mine if r["result"] == "win"]
            self.assertEqual(len(mine), passes, n)
            self.assertTrue(wins, "level %d was never won" % n)
            for r in wins:
                self.assertEqual(r["missing"], 0, r)
            self.assertEqual(stats[n]["plays"], passes, n)
            self.assertEqual(stats[n]["wins"], len(wins), n)


class LevelTune(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="leveltune-test-")
        self.plan = os.path.join(self.dir, "levels.plan")
        self.report = os.path.join(self.dir, "levels.report")
        self.out = os.path.join(self.dir, "res")
        os.makedirs(os.path.join(self.out, "map"))
        with open(self.plan, "w") as f:
            f.write(PLAN)
        shutil.copy(EASY, self.path(2))
        gen = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "levelgen"), "--plan", self.plan,
                              "--out", self.out], capture_output=True, text=True)
        self.assertEqual(gen.returncode, 0, gen.stdout + gen.stderr)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, n):
        return os.path.join(self.out, "map", "map%d.tmx" % n)

    def read(self, path):
        with open(path) as f:
            return f.read()

    def tune(self, *args, program=PROGRAM):
        p = subprocess.run([sys.executable, LEVELTUNE, "--plan", self.plan, "--out", self.out, "--program", program,
                            "--runs", "12", "--seed", "3", "--jobs", "4"] + list(args),
                           capture_output=True, text=True, timeout=600)
        return p.returncode, p.stdout + p.stderr

    def rows(self):
        rows = {}
        for line in self.read(self.report).splitlines():
            if line.startswith("#"):
                continue
            w = line.split(None, 10)
            rows[int(w[0])] = w
        return rows

    def test_tunes_the_moves_reports_the_rates_and_names_what_it_cannot_fix(self):
        rc, out = self.tune()
        # the hand-made level is won whatever its moves: out of its band, and said so
        self.assertEqual(rc, 1, out)
        self.assertIn("out of band: level 2", out)
        self.assertIn("leveltune: 3 of 4 levels in band", out)
        plan = self.read(self.plan)
        rows = self.rows()
        self.assertEqual(sorted(rows), [1, 2, 3, 4])
        for n in (1, 3, 4):
            w = rows[n]
            moves = int(w[1])
            self.assertIn("moves %d %d\n" % (n, moves), plan)
            self.assertEqual(move_of(self.read(self.path(n))), moves, n)
            runs, wins = int(w[2]), int(w[3])
            lo, hi = (int(v) for v in w[6].split("-"))
            self.assertEqual(runs, 12)
            self.assertTrue(wins > 0 and lo <= 100.0 * wins / runs <= hi, w)
            self.assertEqual(w[7], "yes")
        self.assertEqual(rows[4][6], "30-60")
        self.assertEqual(rows[4][9], "hard")
        self.assertEqual((rows[2][7], rows[2][9]), ("no", "tutorial"))
        self.assertIn("cannot fix", rows[2][10])
        # the hand-made map keeps its board and goals; only its moves change
        self.assertNotIn("moves 2 ", plan)
        self.assertEqual(re.sub(r'name="move" value="\d+"', "", self.read(self.path(2))),
                         re.sub(r'name="move" value="\d+"', "", self.read(EASY)))
        self.assertIn("# all: 4 levels, 3 in band", self.read(self.report))

        report = self.read(self.report)
        self.assertRegex(report, r"\n# tuned the whole set in \d+ s \(wall time\): 4 levels, 12 runs each, seed 3, "
                                 r"4 tests at once, \d+ rounds?\n$")

        # the same plan, maps and seed give the same result (all but the time it took)
        def untimed(p):
            return re.sub(r"(?m)^# tuned .*\n", "", self.read(p))
        before = {p: untimed(p) for p in [self.plan, self.report] + [self.path(n) for n in range(1, 5)]}
        rc, out = self.tune()
        self.assertEqual(rc, 1, out)
        self.assertEqual({p: untimed(p) for p in before}, before)

        # --check plays and writes nothing; one level tuned alone leaves the others' lines
        os.remove(self.report)
        rc, out = self.tune("--check", "1-4")
        self.assertEqual(rc, 1, out)
        self.assertIn("leveltune: 3 of 4 levels in band", out)
        self.assertFalse(os.path.exists(self.report))
        rc, out = self.tune("3")
        self.assertEqual(rc, 0, out)
        self.assertEqual(self.read(self.plan), before[self.plan])
        self.assertEqual(sorted(self.rows()), [3])
        self.assertRegex(self.read(self.report), r"\n# tuned levels 3 in \d+ s \(wall time\): 1 level,")
        # a later part run keeps the whole set's time beside its own
        rc, out = self.tune()
        rc, out = self.tune("1-2", "4")
        self.assertRegex(self.read(self.report), r"\n# tuned the whole set in \d+ s .*\n"
                                                 r"# tuned levels 1-2 4 in \d+ s .*\n$")

    def test_a_test_whose_output_is_cut_short_stops_the_tuner(self):
        fake = os.path.join(self.dir, "fake")
        with open(fake, "w") as f:
            f.write("#!/bin/sh\n"
                    "echo '{\"event\":\"run\",\"level\":1,\"pass\":1,\"run\":1,\"seed\":1,\"result\":\"win\","
                    "\"movesLeft\":3,\"missing\":0,\"movesPlayed\":9,\"score\":1,\"gameSeconds\":1.5}'\n"
                    "echo '{\"event\":\"done\",\"runs\":1,\"jobs\":1,\"wallSeconds\":0.1}'\n")
        os.chmod(fake, 0o755)
        plan = self.read(self.plan)
        rc, out = self.tune("1", program=fake)
        self.assertEqual(rc, 2, out)
        self.assertIn("level 1: the test printed 1 of 12 runs", out)
        self.assertEqual(self.read(self.plan), plan)
        self.assertFalse(os.path.exists(self.report))


if __name__ == "__main__":
    unittest.main()
