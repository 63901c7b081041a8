/*
 * Draws a weighted random piece type from a ten-entry table, after cleaning the entries and
 * splitting the last into weight and level.
 */
#include "board/FillRules.h"
#include "engine/Random.h"

void FillRules::readWeights(const int table[10], int weights[10], int& level) {
    int entry[10];
    for (int i = 0; i < 10; ++i) entry[i] = (table[i] < 0 || table[i] >= 1000) ? 0 : table[i];
    for (int i = 0; i < 9; ++i) weights[i] = entry[i];
    // An entry of 305 gives weight 5 and level 3; 40 gives weight 40 and level 1.
    weights[9] = entry[9] % 100;
    level = entry[9] >= 100 ? entry[9] / 100 : 1;
}

FillRules::Draw FillRules::drawRandom(const int table[10]) {
    int weights[10];
    Draw d;
    readWeights(table, weights, d.level);
    int total = 0;
    for (int w : weights) total += w;
    if (total <= 0) {
        // Nothing can be drawn from this table: use the default one instead.
        readWeights(kDefaultWeights, weights, d.level);
        total = 0;
        for (int w : weights) total += w;
    }
    // With the default weights, r = 15 passes types 1 and 2 and picks type 3.
    int r = eng::rand() % total;
    int sum = 0;
    for (int t = 0; t < 10; ++t) {
        sum += weights[t];
        if (r < sum) {
            d.type = t + 1;
            break;
        }
    }
    return d;
}
