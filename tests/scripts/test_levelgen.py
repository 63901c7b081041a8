#!/usr/bin/env python3
"""The level generator, run on a small plan of its own into a scratch folder:
reproducible output, hand-made and hand-edited maps left alone, one level or
a band made again, per-level moves, families from their first level on, the
event route's variants, and plan errors named by line."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELGEN = os.path.normpath(os.path.join(HERE, "..", "..", "scripts", "levelgen"))

PLAN = """
levels 14
seed 7
hand 1 6
hard 9 12
family milk 8
family floor 4
family cage 10
band 2-7 start
  size 7x8 6x9
  shape full corners
  colours 4
  goals 1-2
  families floor
  mix 1
  moves 20-25
band 8-14 later
  size 8x9 9x10
  shape notch window
  colours 5
  goals 2-3
  families floor milk cage
  mix 1-2
  layers 1-2
  density 0.15
  moves 22-30
moves 11 17
"""

EVENT = """
event 3 2 9
eventband 1-2 warm-up
  size 7x7
  colours 4
  goals 1
  families floor
  mix 1
  moves 20-22
eventband 3 finale
  size 8x9
  colours 5
  goals 2
  families floor milk
  mix 1-2
  moves 24-28
eventmoves 3 2 19
"""

HAND = '<?xml version="1.0" encoding="UTF-8"?>\n<map width="9" height="9"><!-- by hand --></map>\n'

# A hand-made map as the levels were before they had their tiles: every object
# on the one tile of the old tileset, a shape object and a group the game does not read.
OLD_TILES = """<?xml version="1.0" encoding="UTF-8"?>
<!-- by hand: nothing but the tileset and the objects' tiles may change -->
<map version="1.2" orientation="orthogonal" width="4" height="3" tilewidth="78" tileheight="78">
 <properties>
  <property name="move" value="21"/>
 </properties>
 <tileset firstgid="1" name="cell" tilewidth="78" tileheight="78" tilecount="1" columns="1">
  <image source="cell.png" width="78" height="78"/>
 </tileset>
 <layer id="1" name="bg" width="4" height="3">
  <data encoding="csv">
0,0,0,0,
0,1,1,0,
0,0,0,0
</data>
 </layer>
 <objectgroup id="2" name="obj">
  <object id="1" name="3" gid="1" x="78" y="156" width="78" height="78"/>
  <object id="2" name="floor_21" gid="1" x="78" y="156" width="78" height="78"/>
  <object id="3" name="move_1_2" gid="2147483649" x="156" y="156" width="78" height="78"/>
  <object id="4" name="xyz" x="10" y="10" width="20" height="20"/>
 </objectgroup>
 <objectgroup id="3" name="deco">
  <object id="5" name="3" gid="1" x="78" y="156" width="78" height="78"/>
 </objectgroup>
</map>
"""


def load_levelgen():
    import importlib.machinery
    import importlib.util
    loader = importlib.machinery.SourceFileLoader("levelgen", LEVELGEN)
    spec = importlib.util.spec_from_loader("levelgen", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


class LevelGen(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="levelgen-test-")
        self.plan = os.path.join(self.dir, "levels.plan")
        self.out = os.path.join(self.dir, "res")
        os.makedirs(os.path.join(self.out, "map"))
        self.write_plan(PLAN)
        for n in (1, 6):
            self.write_map(n, HAND)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write_plan(self, text):
        with open(self.plan, "w") as f:
            f.write(text)

    def path(self, n):
        return os.path.join(self.out, "map", "map%d.tmx" % n)

    def write_map(self, n, text):
        with open(self.path(n), "w") as f:
            f.write(text)

    def read_map(self, n):
        with open(self.path(n)) as f:
            return f.read()

    def run_gen(self, *args):
        p = subprocess.run([sys.executable, LEVELGEN, "--plan", self.plan, "--out", self.out] + list(args),
                           capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr

    def every_map(self):
        return {n: self.read_map(n) for n in range(1, 15)}

    def test_makes_every_level_the_same_way_each_time_and_leaves_hand_made_ones(self):
        rc, out = self.run_gen()
        self.assertEqual(rc, 0, out)
        first = self.every_map()
        for n in (1, 6):
            self.assertEqual(first[n], HAND)
        for n in set(range(2, 15)) - {6}:
            self.assertIn("Made by scripts/levelgen", first[n])
            self.assertRegex(first[n], r'<property name="move" value="\d+"/>')
            self.assertRegex(first[n], r'<objectgroup id="2" name="obj">')
        rc, out = self.run_gen("--check")
        self.assertEqual(rc, 0, out)
        shutil.rmtree(os.path.join(self.out, "map"))
        os.makedirs(os.path.join(self.out, "map"))
        for n in (1, 6):
            self.write_map(n, HAND)
        self.run_gen()
        self.assertEqual(self.every_map(), first)
        with open(os.path.join(self.out, "target.xml")) as f:
            target = f.read()
        self.assertIn("<key>maxlevel</key>\n        <string>14</string>", target)
        self.assertIn("<key>hard</key>\n        <string>9,12</string>", target)

    def test_one_level_or_a_band_is_made_again_alone(self):
        self.run_gen()
        before = self.every_map()
        self.write_map(3, before[3].replace('name="obj"', 'name="obj" '))
        self.write_map(9, "")
        self.write_map(12, "")
        rc, out = self.run_gen("--check")
        self.assertEqual(rc, 1)
        self.assertIn("map3.tmx: differs from the plan", out)
        rc, out = self.run_gen("3")
        self.assertEqual(rc, 0, out)
        self.assertEqual(self.read_map(3), before[3])
        self.assertEqual(self.read_map(9), "")
        # an emptied file has no mark either, so it takes --force
        rc, out = self.run_gen("9-12")
        self.assertEqual(rc, 1)
        self.assertIn("map9.tmx was edited by hand", out)
        rc, out = self.run_gen("9-12", "--force")
        self.assertEqual(rc, 0, out)
        self.assertEqual(self.every_map(), before)

    def test_a_map_edited_by_hand_is_not_overwritten(self):
        self.run_gen()
        self.write_map(4, HAND)
        rc, out = self.run_gen()
        self.assertEqual(rc, 1)
        self.assertIn("map4.tmx was edited by hand", out)
        self.assertEqual(self.read_map(4), HAND)
        # a hand-made level that is missing is named
        os.remove(self.path(6))
        rc, out = self.run_gen("--check")
        self.assertIn("hand-made level 6 is missing", out)

    def test_the_plan_sets_moves_families_and_goals(self):
        self.run_gen()
        maps = self.every_map()
        self.assertIn('<property name="move" value="17"/>', maps[11])
        for n in set(range(2, 15)) - {1, 6}:
            text = maps[n]
            # no family before its first level
            if n < 8:
                self.assertNotIn('name="milk_"', text, n)
            if n < 10:
                self.assertNotIn('name="cage_', text, n)
            if n < 4:
                self.assertNotIn('name="floor_', text, n)
            goals = re.search(r'name="condition" value="([^"]*)"', text).group(1).split(",")
            self.assertTrue(1 <= len(goals) <= 4, (n, goals))
            # a floor goal never asks for more floors than the board holds
            for g in goals:
                code, count = (int(v) for v in g.split(":"))
                if code == 32:
                    self.assertGreaterEqual(text.count('name="floor_2'), count, n)
        # the first level of a family shows it
        self.assertIn('name="floor_2', maps[4])
        self.assertIn('name="milk_"', maps[8])

    def test_the_event_route_has_its_variants_and_its_own_bands(self):
        self.write_plan(PLAN + EVENT)
        rc, out = self.run_gen()
        self.assertEqual(rc, 0, out)
        plain = self.every_map()
        maps = {}
        for level in (1, 2, 3):
            for variant in (1, 2):
                path = os.path.join(self.out, "jiannianhua", "map", "map%d_%d.tmx" % (level, variant))
                with open(path) as f:
                    maps[(level, variant)] = f.read()
                self.assertIn("event level %d variant %d" % (level, variant), maps[(level, variant)])
        self.assertFalse(os.path.exists(os.path.join(self.out, "jiannianhua", "map", "map1_3.tmx")))
        # the variants of a level differ; the families are the event band's
        self.assertNotEqual(maps[(1, 1)], maps[(1, 2)])
        for text in (maps[(1, 1)], maps[(1, 2)]):
            self.assertNotIn('name="cage_', text)
        self.assertIn('<property name="move" value="19"/>', maps[(3, 2)])
        # the map levels are what they were without the event
        self.write_plan(PLAN)
        rc, out = self.run_gen("--check")
        self.assertEqual(rc, 0, out)
        self.assertEqual(self.every_map(), plain)
        # the event maps are checked and made again alone
        self.write_plan(PLAN + EVENT)
        os.remove(os.path.join(self.out, "jiannianhua", "map", "map2_1.tmx"))
        rc, out = self.run_gen("--check")
        self.assertEqual(rc, 1)
        self.assertIn("map2_1.tmx: missing", out)
        rc, out = self.run_gen("e2")
        self.assertEqual(rc, 0, out)
        with open(os.path.join(self.out, "jiannianhua", "map", "map2_1.tmx")) as f:
            self.assertEqual(f.read(), maps[(2, 1)])
        rc, out = self.run_gen("--list", "e3")
        self.assertEqual(rc, 0, out)
        self.assertEqual([l.split()[0] for l in out.splitlines()], ["e3_1", "e3_2"])

    def test_each_object_shows_the_tile_of_its_name(self):
        self.write_plan(PLAN + EVENT)
        rc, out = self.run_gen()
        self.assertEqual(rc, 0, out)
        tiles = load_levelgen().Tiles()
        with open(os.path.join(self.out, "jiannianhua", "map", "map1_1.tmx")) as f:
            event = f.read()
        for text, image in ((self.read_map(9), "tiles.png"), (event, "../../map/tiles.png")):
            self.assertIn('<tileset firstgid="1" name="zaffrimoke"', text)
            self.assertIn('<image source="%s"' % image, text)
            objects = re.findall(r'<object id="\d+" name="([^"]*)" gid="(\d+)"', text)
            self.assertTrue(objects)
            for name, gid in objects:
                self.assertEqual(int(gid), tiles.gid(name), name)
        # names and families find their tiles; a name the game does not read gets the question mark
        self.assertEqual(tiles.gid("30"), tiles.gid("3"))
        self.assertEqual(tiles.gid("move_12_40"), tiles.gid("move_1_1"))
        self.assertEqual(tiles.gid("xfloor_12"), tiles.gid("*"))
        self.assertNotEqual(tiles.gid("floor_21"), tiles.gid("floor_22"))

    def test_retile_changes_only_the_tileset_and_the_objects_tiles(self):
        self.run_gen()
        made = self.every_map()
        for n in (1, 6):
            self.write_map(n, OLD_TILES)
        rc, out = self.run_gen("--retile", "--check")
        self.assertEqual(rc, 1, out)
        self.assertIn("map1.tmx: its tiles differ", out)
        rc, out = self.run_gen("--retile")
        self.assertEqual(rc, 0, out)
        self.assertIn("gave 2 of 2 maps their tiles", out)
        tiles = load_levelgen().Tiles()
        new = self.read_map(1)
        old_lines, new_lines = OLD_TILES.splitlines(), new.splitlines()
        self.assertEqual(len(old_lines), len(new_lines))
        changed = [(a, b) for a, b in zip(old_lines, new_lines) if a != b]
        self.assertEqual([b for a, b in changed[:2]], [
            ' <tileset firstgid="1" name="zaffrimoke" tilewidth="78" tileheight="78" tilecount="%d" columns="%d">'
            % (tiles.count, tiles.columns),
            '  <image source="tiles.png" width="%d" height="%d"/>' % tiles.image_size])
        self.assertEqual([b for a, b in changed[2:]], [
            '  <object id="1" name="3" gid="%d" x="78" y="156" width="78" height="78"/>' % tiles.gid("3"),
            '  <object id="2" name="floor_21" gid="%d" x="78" y="156" width="78" height="78"/>' % tiles.gid("floor_21"),
            # the flip bits stay
            '  <object id="3" name="move_1_2" gid="%d" x="156" y="156" width="78" height="78"/>'
            % (0x80000000 | tiles.gid("move_1_2"))])
        self.assertEqual(self.read_map(6), new)
        # the generated levels are left to the generator; a second run has nothing to do
        self.assertEqual({n: t for n, t in self.every_map().items() if n not in (1, 6)},
                         {n: t for n, t in made.items() if n not in (1, 6)})
        rc, out = self.run_gen("--retile", "--check")
        self.assertEqual(rc, 0, out)
        # a map of two tilesets, or none, is named and left alone
        two = OLD_TILES.replace(" <layer", ' <tileset firstgid="2" source="more.tsx"/>\n <layer')
        self.write_map(6, two)
        rc, out = self.run_gen("--retile", self.path(6), self.path(1))
        self.assertEqual(rc, 1)
        self.assertIn("map6.tmx: it has 2 tilesets", out)
        self.assertEqual(self.read_map(6), two)

    def test_plan_errors_name_their_line(self):
        cases = [
            ("levels 5\nband 1-5 a\n  colours 9\n", "line 3: colours are 4 to 6"),
            ("levels 5\nband 1-5 a\n  size 12x4\n", "line 3: size 12x4 is outside"),
            ("levels 5\nband 1-5 a\n  shape blob\n", "line 3: unknown shape 'blob'"),
            ("levels 5\nband 1-5 a\n  families milk\n", "family 'milk' has no 'family milk FIRST-LEVEL' line"),
            ("levels 5\nband 1-3 a\n", "level 4 is in no band"),
            ("levels 5\nhand 2\nhard 2\nband 1-5 a\n", "hard level 2 is a hand-made (tutorial) level"),
            ("levels 5\nflavour 3\n", "line 2: unknown line 'flavour 3'"),
            ("levels 5\n  moves 3-4\n", "line 2: 'moves' is indented but no band is open"),
            ("levels 5\nband 1-5 a\neventband 1-2 e\n", "line 3: an eventband but no 'event"),
            ("levels 5\nband 1-5 a\nevent 3 2 4\neventband 1-2 e\n", "event level 3 is in no eventband"),
            ("levels 5\nfamily milk 5\nband 1-5 a\nevent 1 2 4\neventband 1 e\n  families milk\n",
             "line 5: family 'milk' first appears at level 5, after the event opens at 4"),
        ]
        for text, message in cases:
            self.write_plan(text)
            rc, out = self.run_gen()
            self.assertEqual(rc, 2, text)
            self.assertIn(message, out, text)


if __name__ == "__main__":
    unittest.main()
