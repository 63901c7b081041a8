#pragma once

// The player's coins and the counts of the six boosters, mirrored in the store.
// Callers change the fields directly and then call SaveData(), the only path by
// which the stock reaches the store.
class PropSystem {
public:
    static PropSystem* getInstance();

    // Writes the seven fields to their keys and flushes the store.
    void SaveData();

    // Add n to a count; a count at -1 (never had) is taken as 0 first. They do not save.
    void addTool1(int n) { add(tool1, n); }
    void addTool2(int n) { add(tool2, n); }
    void addTool3(int n) { add(tool3, n); }
    void addOutTool1(int n) { add(outTool1, n); }
    void addOutTool2(int n) { add(outTool2, n); }
    void addOutTool3(int n) { add(outTool3, n); }

    int coin = 20;
    // In-level tools; -1 means not unlocked yet.
    int tool1 = -1;
    int tool2 = -1;
    int tool3 = -1;
    // Pre-level boosters.
    int outTool1 = 0;
    int outTool2 = 0;
    int outTool3 = 0;

private:
    PropSystem();
    static void add(int& field, int n) { field = (field == -1 ? 0 : field) + n; }
};
