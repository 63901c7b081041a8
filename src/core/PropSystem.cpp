/*
 * Loads the stock from the store once, when the instance is first asked for. A later change to a
 * field stays in memory until SaveData writes the whole set back.
 */
#include "core/PropSystem.h"
#include "engine/Store.h"

PropSystem* PropSystem::getInstance() {
    static PropSystem instance;
    return &instance;
}

PropSystem::PropSystem() {
    auto& store = eng::Store::instance();
    coin = store.getInt("coin", 20);
    // These keys count from 0 and the fields from 1: tool1 is kept under tool_0, here and in
    // SaveData.
    tool1 = store.getInt("tool_0", -1);
    tool2 = store.getInt("tool_1", -1);
    tool3 = store.getInt("tool_2", -1);
    outTool1 = store.getInt("out_tool_1", 0);
    outTool2 = store.getInt("out_tool_2", 0);
    outTool3 = store.getInt("out_tool_3", 0);
}

void PropSystem::SaveData() {
    auto& store = eng::Store::instance();
    store.setInt("coin", coin);
    store.setInt("tool_0", tool1);
    store.setInt("tool_1", tool2);
    store.setInt("tool_2", tool3);
    store.setInt("out_tool_1", outTool1);
    store.setInt("out_tool_2", outTool2);
    store.setInt("out_tool_3", outTool3);
    store.flush();
}
