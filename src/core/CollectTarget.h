#pragma once

// One goal of a level: a two-digit goal code (the tens name the category, the
// units the subtype) and how many items must be collected.
struct CollectTarget {
    int code = 0;
    int num = 0;
};
