#pragma once
#include <string>
#include <vector>

// The level configuration shipped with the game ("target.xml"): the number of
// playable levels, the test-mode switch and the hard levels.
class TargetUtils {
public:
    static TargetUtils* getInstance();
    static inline const char* kFileName = "target.xml";

    // Reads "target.xml". When it is missing or unusable the level count falls
    // back to the level files that are present (at least 1), with a log line.
    void initXml();
    // 1 when the level is one of the hard levels, else 0.
    int getHard(int level) const;
    const std::vector<std::string>& getHardList() const { return hard_; }

    // Number of playable levels; 0 until the configuration is read.
    static int Max_Levels;
    // 1 switches the test mode on; 0 until read.
    static int debug;

private:
    TargetUtils() = default;
    static int countLevelFiles();
    std::vector<std::string> hard_;
};
