#pragma once
#include <optional>
#include <string>

// The cloud copy of the player's progress. Going up it is the maximum level,
// the coins and the booster text; coming back (social event 10086) it is a
// JSON object {"level", "coin", "proplist": {"outprop1".."outprop3",
// "prop1".."prop3"}}. What comes back is outside input: only a well-formed
// copy with values in range is taken.
class CloudSave {
public:
    // "outprop1:%d,outprop2:%d,outprop3:%d,prop1:%d,prop2:%d,prop3:%d".
    static std::string boosterText(int out1, int out2, int out3, int tool1, int tool2, int tool3);
    // The text made from the player's stock now.
    static std::string boosterTextOfStock();

    struct Copy {
        int level = 1;
        int coin = 0;
        // Whether the copy carried the booster counts.
        bool hasProps = false;
        // Pre-level boosters 1 to 3, in-level tools 1 to 3 (-1: locked).
        int outProps[3] = {0, 0, 0};
        int props[3] = {0, 0, 0};
    };

    // The copy, when the text is a JSON object whose fields, where present, are
    // integers in range: a level from 1 (up to one past the last level when the
    // level count is known), coins and booster counts from 0, in-level tools
    // from -1. Missing fields take their defaults (level 1, 0 coins, boosters
    // as they are). Anything else gives nothing, with a log line saying why.
    static std::optional<Copy> parse(const char* text);
};
