/*
 * Moves a counter one tick toward its target, by a table when rising and by a fixed step when
 * falling.
 */
#include "core/CoinChase.h"
#include <algorithm>

int CoinChase::next(int shown, int count) const {
    if (count < shown) return dropStep > 0 ? std::max(count, shown - dropStep) : count;
    if (count == shown) return shown;
    const int gap = count - shown;
    // A row's step is not clamped to count, so add must be at most over + 1 to avoid overshooting.
    for (const Rise& r : rises)
        if (gap > r.over) return shown + r.add;
    return lastRise > 0 ? std::min(count, shown + lastRise) : count;
}
