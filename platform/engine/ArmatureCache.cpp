/*
 * Turns export files into a table of armatures by name. addFileSet first collects a whole file
 * into a local map, merging its two lists by armature name, and only then moves the result into
 * the shared table, so a file that fails to parse changes nothing there. find() then serves
 * lookups from that table.
 */
#include "ArmatureCache.h"
#include "Files.h"
#include "Json.h"
#include "Log.h"
#include <cmath>

namespace eng {

ArmatureCache& ArmatureCache::instance() {
    static ArmatureCache c;
    return c;
}

void ArmatureCache::addFileSet(const std::string& image, const std::string& /*plist*/, const std::string& exportFile) {
    auto text = Files::instance().readText(exportFile);
    if (!text) {
        log("armature: cannot find %s", exportFile.c_str());
        return;
    }
    rapidjson::Document doc;
    if (!Json::parse(*text, doc, exportFile)) return;

    // Names from the armature list; animations from the animation list, by armature name.
    std::unordered_map<std::string, Armature> found;
    std::vector<std::string> order;
    // Finds or creates the armature. The returned reference stays valid while more are added,
    // since an unordered_map does not move its elements.
    auto entry = [&](const std::string& name) -> Armature& {
        auto it = found.find(name);
        if (it == found.end()) {
            order.push_back(name);
            it = found.emplace(name, Armature{name, image, {}}).first;
        }
        return it->second;
    };
    if (const rapidjson::Value* list = Json::find(doc, "armature_data"); list && list->IsArray()) {
        for (auto& a : list->GetArray()) {
            std::string name = Json::getString(a, "name");
            if (!name.empty()) entry(name);
        }
    }
    if (const rapidjson::Value* list = Json::find(doc, "animation_data"); list && list->IsArray()) {
        for (auto& a : list->GetArray()) {
            std::string name = Json::getString(a, "name");
            if (name.empty()) continue;
            // Comes before the check of mov_data, so an armature named only in this list is
            // registered even without animations.
            Armature& arm = entry(name);
            const rapidjson::Value* moves = Json::find(a, "mov_data");
            if (!moves || !moves->IsArray()) continue;
            for (auto& m : moves->GetArray()) {
                Animation anim;
                anim.name = Json::getString(m, "name");
                double frames = Json::getDouble(m, "dr", 0);
                // 90 frames at 60 per second give 1.5 s. A missing, negative or non-finite count
                // gives 0, which Armature plays as a single immediate completion.
                anim.length = std::isfinite(frames) && frames > 0 ? float(frames / kFrameRate) : 0.f;
                // Accepts true or any non-zero number; another type means no loop, and without the
                // field the default false stays.
                if (const rapidjson::Value* lp = Json::find(m, "lp"))
                    anim.loop = lp->IsBool() ? lp->GetBool() : (lp->IsNumber() && lp->GetDouble() != 0);
                if (!anim.name.empty()) arm.animations.push_back(std::move(anim));
            }
        }
    }
    if (found.empty()) {
        log("armature: %s names no armature", exportFile.c_str());
        return;
    }
    // The first file set that names an armature keeps it.
    for (auto& name : order) armatures_.emplace(name, std::move(found[name]));
}

// The pointer leads into the table, so it must not be used after clear().
const ArmatureCache::Armature* ArmatureCache::find(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : &it->second;
}

} // namespace eng
