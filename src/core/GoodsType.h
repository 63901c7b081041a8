#pragma once

// The ids of the goods the game hands out (through RewardLayer, the card flip
// and the dig game): plain ints everywhere.
class GoodsType {
public:
    // Pre-level boosters 1 to 3.
    static constexpr int OutTool1 = 1;
    static constexpr int OutTool2 = 2;
    static constexpr int OutTool3 = 3;
    // In-level tools 1 to 3.
    static constexpr int Tool1 = 4;
    static constexpr int Tool2 = 5;
    static constexpr int Tool3 = 6;
    static constexpr int Coin = 7;
    // Minutes of unlimited lives.
    static constexpr int UnlimitedLifeMinutes = 8;
    static constexpr int Life = 9;
    // One lucky-wheel ticket, whatever the amount.
    static constexpr int WheelTicket = 10;

    static constexpr bool isKnown(int id) { return id >= OutTool1 && id <= WheelTicket; }
};
