// Every sound the code and the data files name has a file that plays, so no
// action of the player is silent in the window.
#include "EngineTest.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The printf forms of sound names, over the values the game fills in.
struct Form {
    const char* pattern;
    int first, last;
};
const Form kForms[] = {
    {"music/combo%d.mp3", 1, 4},      // the cascade count, capped at 4
    {"music/obstacle_%d.mp3", 1, 3},  // n mod 3 + 1
    {"music/swing%d.mp3", 1, 4},      // a random 1 to 4
};

// The back end a window would have, remembering the file each name found.
class PathLog : public eng::AudioRecorder {
public:
    std::string last;
    void playEffect(int id, const std::string& name, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override {
        last = path;
        AudioRecorder::playEffect(id, name, path, loop, pitch, pan, gain);
    }
    void playMusic(const std::string& name, const std::string& path, bool loop) override {
        last = path;
        AudioRecorder::playMusic(name, path, loop);
    }
};

bool isText(const fs::path& p) {
    static const std::set<std::string> binary{".wav", ".ogg", ".mp3", ".png", ".jpg", ".ttf", ".otf", ".fnt"};
    return !binary.count(p.extension().string());
}

// Each sound name found under `root`, with the first file that names it.
void scan(const fs::path& root, std::map<std::string, std::string>& names) {
    static const std::regex sound(R"(music/[A-Za-z0-9_%]+\.(mp3|ogg|wav))");
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !isText(entry.path())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), sound), end; it != end; ++it)
            names.emplace(it->str(), fs::relative(entry.path(), root.parent_path()).string());
    }
}

class SoundFiles : public test::EngineTest {};

TEST_F(SoundFiles, EverySoundTheGameNamesHasAFileThatLoads) {
    const fs::path res = fs::weakly_canonical(ZK_TEST_RES);
    std::map<std::string, std::string> named;
    scan(res.parent_path() / "src", named);
    scan(res, named);
    // The scan itself works: a plain name and a printf form are both found.
    ASSERT_TRUE(named.count("music/click.mp3"));
    ASSERT_TRUE(named.count("music/combo%d.mp3"));

    std::map<std::string, std::string> sounds;
    for (auto& [name, where] : named) {
        if (name.find('%') == std::string::npos) {
            sounds.emplace(name, where);
            continue;
        }
        bool known = false;
        for (auto& f : kForms) {
            if (name != f.pattern) continue;
            known = true;
            for (int n = f.first; n <= f.last; ++n) {
                char buf[64];
                std::snprintf(buf, sizeof buf, f.pattern, n);
                sounds.emplace(buf, where);
            }
        }
        EXPECT_TRUE(known) << name << " (in " << where << ") is a form this test has no range for; add it";
    }

    auto owned = std::make_unique<PathLog>();
    PathLog* log = owned.get();
    eng::Audio::instance().setBackend(std::move(owned));
    for (auto& [name, where] : sounds) {
        eng::Audio::instance().playEffect(name);
        EXPECT_FALSE(log->last.empty()) << name << " (named in " << where
                                        << ") has no file; add it to scripts/make-sounds and run it";
        if (log->last.empty() || fs::path(log->last).extension() != ".wav") continue;
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 length = 0;
        bool loaded = SDL_LoadWAV(log->last.c_str(), &spec, &data, &length) != nullptr;
        EXPECT_TRUE(loaded && length > 0) << log->last << ": " << SDL_GetError();
        if (data) SDL_FreeWAV(data);
    }
    // Music is found the same way.
    eng::Audio::instance().playMusic("music/level_bg.mp3");
    EXPECT_FALSE(log->last.empty());
    EXPECT_FALSE(logged("cannot find"));
    eng::Audio::instance().setBackend(nullptr);
}

TEST_F(SoundFiles, TheSetStaysSmall) {
    std::uintmax_t total = 0;
    for (auto& entry : fs::recursive_directory_iterator(fs::path(ZK_TEST_RES) / "music"))
        if (entry.is_regular_file()) total += entry.file_size();
    EXPECT_LT(total, 4u << 20) << "the sounds in res/music should stay under 4 MB";
}

} // namespace
