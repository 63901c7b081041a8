#pragma once
#include <string>

// A second keeper of the stock and the progress, in the file "data.dat" of the
// data folder. Nothing in the game relies on it; the store is the real record.
class DataManager {
public:
    static DataManager* getInstance();
    static inline const char* kFileName = "data.dat";

    // Reads "data.dat" when it exists, else the store's keys.
    void init();
    // Writes the fields to "data.dat" as one JSON object, replacing the file.
    bool saveData();
    // The star digit of a level (counted from 1), 0 beyond the end of the text.
    int getStarLv(int level) const;

    // The JSON text saveData writes.
    std::string toJson() const;
    std::string filePath() const;

    int maxLevel = 1;
    int coin = 20;
    int tool1 = -1;
    int tool2 = -1;
    int tool3 = -1;
    int outTool1 = 0;
    int outTool2 = 0;
    int outTool3 = 0;
    // One digit per level.
    std::string stars;

private:
    DataManager() = default;
    void initFromStore();
};
