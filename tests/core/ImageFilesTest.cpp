// Every image the code and the layouts name has a size, from its file or from
// res/images.manifest, so that no screen lays itself out around a 78 x 78
// stand-in by mistake. A new screen keeps this green by adding a manifest line
// for each image it names (a printf form either gets a row in kForms below or
// a line of its own in the manifest, "78 78 box/floor_%d%d.png").
#include "EngineTest.h"
#include "engine/Files.h"
#include "engine/ImageSizes.h"
#include <rapidjson/document.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The printf forms of image names, over the values the game fills in: one
// range per placeholder.
struct Form {
    const char* pattern;
    std::vector<std::pair<int, int>> ranges;
};
const Form kForms[] = {
    {"box/box%d.png", {{1, 9}}},                    // gem colours and jam, goal icons 10..19
    {"box/box%d%d.png", {{10, 10}, {0, 9}}},        // levelled boxes: type 10, level 0..9
    {"box/sugar_%d.png", {{1, 8}}},
    {"box/yingzi%d.png", {{1, 8}}},                 // the swap's shadow of a gem
    {"box/floor_%d%d.png", {{0, 9}, {0, 9}}},       // floor_KL: single digits
    {"box/floor_%d1.png", {{0, 9}}},                // goal icons 30..39
    {"box/obstacle_%d%d.png", {{0, 9}, {0, 9}}},
    {"box/obstacle_%d1.png", {{0, 9}}},             // goal icons 40..49
    {"box/obstacle_3%d.png", {{0, 9}}},             // gift box covers
    {"box/cage_%d%d.png", {{1, 1}, {0, 9}}},
    {"box/paopao_%d%d.png", {{1, 2}, {0, 9}}},
    {"box/bottle_%d%d.png", {{1, 9}, {1, 4}}},      // colour (9: jam) and charge
    {"box/bottle_%d1.png", {{1, 9}}},
    {"box/bottle_%d4.png", {{1, 9}}},
    {"box/sugar_bottle_%d.png", {{1, 4}}},
    {"box/gift_box%d.png", {{1, 9}}},               // the group's picture
    {"box/cookie%d.png", {{0, 9}}},                 // goal icons 90..99
    {"box/dan%d.png", {{1, 4}}},                    // egg: 4 - level
    {"box/task_%d.png", {{0, 99}}},                 // task pictures TT and their reveals
    {"box/task_%d0.png", {{0, 9}}},                 // goal icons 50..59
    {"game/game_top_bg%d.png", {{1, 4}}},           // the art changes every 12 levels
    {"game/gamebg%d.png", {{1, 4}}},
    {"game/out_tool_%d.png", {{1, 3}}},
    {"game/tool_%d.png", {{1, 3}}},                 // in-level tools 1..3, selected
    {"game/tool_a_%d.png", {{1, 3}}},               // and plain
    {"jiannianhua/tickets%d.png", {{0, 3}}},        // the event icon's tickets, count mod 4
    {"jiannianhua/shouye/guanka_clear_%d.png", {{1, 8}}},  // the route's eight levels, cleared
    {"jiannianhua/shouye/lihekai_%d.png", {{1, 3}}},       // its three gift boxes, open
    {"jiannianhua/shouye/tip_%d_%d.png", {{0, 4}, {1, 3}}},  // the gift tips by ticket number and box
    {"ui/play/out_tool%d.png", {{1, 3}}},
    {"ui/play/tool_select%d.png", {{1, 3}}},
    {"daoju/daoju%d.png", {{1, 10}}},               // goods 1..10
    {"facebook/share%02d.png", {{1, 2}}},
    {"facebook/tx_%02d.png", {{1, 3}}},
    {"level/%d.png", {{1, 16}}},                    // the road's chapter pictures
    {"lizi/%d.png", {{1, 11}}},                     // sparks of a colour; 11 for every colour above
};

// Literals that are the tail of a name built in code, not an image name.
const std::set<std::string> kTails = {
    "0.png",  // an armature's picture, base + "0.png": drawn at the armature's own size
    ".jpg",   // a friend's picture, "<id>.jpg", downloaded
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Image names in string literals of the code.
void scanCode(const fs::path& root, std::map<std::string, std::string>& names) {
    static const std::regex literal(R"lit("([^"\n]*\.(png|jpg))")lit");
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string s = readAll(entry.path());
        for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it)
            names.emplace((*it)[1].str(), fs::relative(entry.path(), root.parent_path()).string());
    }
}

// Image names of the layouts' widgets (atlas frames have their size in their atlas).
void scanLayouts(const fs::path& res, std::map<std::string, std::string>& names, int& layouts) {
    std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& v,
                                                                              const std::string& where) {
        if (v.IsArray()) {
            for (auto& x : v.GetArray()) walk(x, where);
            return;
        }
        if (!v.IsObject()) return;
        bool frame = v.HasMember("imageType") && v["imageType"].IsString() &&
                     std::string(v["imageType"].GetString()) == "frame";
        for (auto& m : v.GetObject()) {
            std::string key = m.name.GetString();
            bool image = key == "image" || key == "pressed" || key == "disabled" || key == "backgroundImage";
            if (image && m.value.IsString() && !frame && m.value.GetStringLength() > 0)
                names.emplace(m.value.GetString(), where);
            else walk(m.value, where);
        }
    };
    for (auto& entry : fs::recursive_directory_iterator(res)) {
        std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.size() < 12 || file.substr(file.size() - 12) != ".layout.json") continue;
        rapidjson::Document doc;
        doc.Parse(readAll(entry.path()).c_str());
        EXPECT_FALSE(doc.HasParseError()) << entry.path();
        if (doc.HasParseError()) continue;
        ++layouts;
        walk(doc, fs::relative(entry.path(), res.parent_path()).string());
    }
}

// Every value of the form over its ranges.
std::vector<std::string> expand(const Form& f) {
    std::vector<std::string> out{f.pattern};
    for (auto range : f.ranges) {
        std::vector<std::string> next;
        for (const std::string& partial : out) {
            size_t at = partial.find('%');
            size_t end = partial.find('d', at);
            if (at == std::string::npos || end == std::string::npos) continue;
            std::string spec = partial.substr(at, end - at + 1);
            for (int n = range.first; n <= range.second; ++n) {
                char buf[16];
                std::snprintf(buf, sizeof buf, spec.c_str(), n);
                next.push_back(partial.substr(0, at) + buf + partial.substr(end + 1));
            }
        }
        out = next;
    }
    return out;
}

class ImageFiles : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::ImageSizes::instance().forget();
    }
};

TEST_F(ImageFiles, EveryImageTheGameNamesHasASize) {
    const fs::path res = fs::weakly_canonical(ZK_TEST_RES);
    std::map<std::string, std::string> named;
    scanCode(res.parent_path() / "src", named);
    int layouts = 0;
    scanLayouts(res, named, layouts);
    // The scan itself works: a plain name, a printf form and a layout's image are all found.
    ASSERT_TRUE(named.count("game/movebg.png"));
    ASSERT_TRUE(named.count("box/floor_%d%d.png"));
    ASSERT_TRUE(named.count("ui/play/btn_play.png"));
    ASSERT_GT(layouts, 5);

    auto& sizes = eng::ImageSizes::instance();
    std::map<std::string, std::string> images;
    for (auto& [name, where] : named) {
        if (kTails.count(name)) continue;
        if (name.find('%') == std::string::npos) {
            images.emplace(name, where);
            continue;
        }
        const Form* form = nullptr;
        for (auto& f : kForms)
            if (name == f.pattern) form = &f;
        if (form) {
            for (const std::string& n : expand(*form)) images.emplace(n, where);
            continue;
        }
        // A form without a range here is covered by a line of the same form in the manifest.
        EXPECT_TRUE(sizes.find(name).has_value())
            << name << " (in " << where
            << ") is a printf form with no range in this test and no line of its own in res/images.manifest";
    }
    for (auto& [name, where] : images)
        EXPECT_TRUE(sizes.find(name).has_value())
            << name << " (named in " << where << ") has no file and no line in res/images.manifest";
}

TEST_F(ImageFiles, TheManifestNamesEachImageOnce) {
    std::ifstream in(fs::path(ZK_TEST_RES) / "images.manifest");
    ASSERT_TRUE(in);
    std::map<std::string, int> first;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::istringstream words(line);
        std::string w, h, name;
        if (!(words >> w) || w[0] == '#' || !(words >> h)) continue;
        std::getline(words >> std::ws, name);
        auto [it, fresh] = first.emplace(name, lineNo);
        EXPECT_TRUE(fresh) << name << " is on lines " << it->second << " and " << lineNo
                           << " of res/images.manifest; keep one (the later one wins)";
    }
}

} // namespace
