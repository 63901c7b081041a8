/*
 * Holds progress and stock numbers in one shared object and moves them to and from a JSON file.
 * init fills the fields from the file, or from the store when the file is absent or unusable, and
 * saveData writes them back to the file alone. stars takes no part in either.
 */
#include "core/DataManager.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Store.h"

DataManager* DataManager::getInstance() {
    // Made on the first call with the default field values; nothing is loaded until init is
    // called.
    static DataManager instance;
    return &instance;
}

std::string DataManager::filePath() const {
    return eng::Files::instance().getWritablePath() + kFileName;
}

void DataManager::initFromStore() {
    auto& store = eng::Store::instance();
    maxLevel = store.getInt("maxlevel", 1);
    coin = store.getInt("coin", 20);
    // The store counts these tools from 0 but the out_tool keys from 1, so tool_0 fills tool1
    // while out_tool_1 fills outTool1.
    tool1 = store.getInt("tool_0", -1);
    tool2 = store.getInt("tool_1", -1);
    tool3 = store.getInt("tool_2", -1);
    outTool1 = store.getInt("out_tool_1", 0);
    outTool2 = store.getInt("out_tool_2", 0);
    outTool3 = store.getInt("out_tool_3", 0);
}

void DataManager::init() {
    std::string path = filePath();
    if (!eng::Files::fileExists(path)) {
        initFromStore();
        return;
    }
    auto text = eng::Files::readFile(path);
    rapidjson::Document doc;
    // This text serves when the file cannot be read, since the parser is then never reached to
    // give a reason.
    std::string why = "cannot read it";
    if (!text || !eng::Json::read(*text, doc, why) || !doc.IsObject()) {
        if (why.empty()) why = "not a JSON object";
        // The store holds the same numbers; a broken copy must not cost the player anything.
        eng::log("data file %s is unreadable (%s); using the saved settings", path.c_str(), why.c_str());
        initFromStore();
        return;
    }
    // A missing key or a value that is not an int, such as 20.5, falls back to its own default and
    // leaves the other fields as read.
    auto read = [&doc](const char* key, int def) {
        const rapidjson::Value* v = eng::Json::find(doc, key);
        return v && v->IsInt() ? v->GetInt() : def;
    };
    maxLevel = read("level", 1);
    coin = read("coin", 20);
    outTool1 = read("outprop1", 0);
    outTool2 = read("outprop2", 0);
    outTool3 = read("outprop3", 0);
    tool1 = read("prop1", -1);
    tool2 = read("prop2", -1);
    tool3 = read("prop3", -1);
}

std::string DataManager::toJson() const {
    auto pair = [](const char* key, int v) { return std::string("\"") + key + "\":" + std::to_string(v); };
    // These keys must match the ones init reads, or a saved number comes back as its default.
    return "{" + pair("level", maxLevel) + "," + pair("coin", coin) + "," + pair("outprop1", outTool1) +
           "," + pair("outprop2", outTool2) + "," + pair("outprop3", outTool3) + "," +
           pair("prop1", tool1) + "," + pair("prop2", tool2) + "," + pair("prop3", tool3) + "}";
}

bool DataManager::saveData() {
    std::string text = toJson();
    bool ok = eng::Files::writeAtomically(filePath(), text);
    eng::log("save date : %s", text.c_str());
    return ok;
}

// With stars "302", level 1 gives 3, level 3 gives 2 and level 4 gives 0. A character that is not
// a digit also counts as 0.
int DataManager::getStarLv(int level) const {
    if (level < 1 || size_t(level) > stars.size()) return 0;
    char c = stars[size_t(level) - 1];
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}
