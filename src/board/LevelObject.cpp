/*
 * Turns an object name from a level map into a rule plus up to two integers or a text. The name is
 * tested as the literal "0", then as a leading number, then against the key table, whose index
 * selects the rule. A switch then reads that rule's fields at fixed offsets through the shared
 * integer reader. Failures are reported in the result's problem string, while rule and numbers may
 * still be filled in, so callers must look at problem first.
 */
#include "board/LevelObject.h"
#include "board/SpreadRules.h"
#include <cctype>
#include <algorithm>
#include <climits>

namespace {

// The order must match the enum from Floor on, since an index here converts directly to a Rule. It
// also settles overlaps: "sugar_bottle_3" contains "bottle_" too, but the earlier "sugar_bottle"
// wins.
const char* const kKeys[LevelObject::kKeyCount] = {
    "floor_",  "obstacle_", "cage_",     "move_",        "task_",   "pk_",       "grade_",
    "tp_up_",  "tp_down_",  "bigobj_",   "luobo_",       "sugar_bg", "paopao_",  "ranse_",
    "sugar_box", "popcorn_", "sugar_bottle", "bottle_",  "gift_box_", "pp_bg",   "only_",
    "nut_",    "milk_",     "jelly_",    "double_bg",    "car_",    "coin_1",    "first_",
};

using Rule = LevelObject::Rule;

// A field of at least one character must start at `pos`.
bool hasField(const std::string& name, size_t pos) { return name.size() > pos; }

} // namespace

const char* LevelObject::keyOf(Rule rule) {
    // Ignored, Empty and Number come before Floor, so their index is negative and they get the
    // empty string.
    int i = int(rule) - int(Rule::Floor);
    return i >= 0 && i < kKeyCount ? kKeys[i] : "";
}

int LevelObject::leadingInt(const std::string& text, size_t pos, size_t count) {
    if (pos >= text.size()) return 0;
    size_t end = count == std::string::npos ? text.size() : std::min(text.size(), pos + count);
    size_t i = pos;
    while (i < end && std::isspace((unsigned char)text[i])) ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < end && std::isdigit((unsigned char)text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping one above INT_MAX keeps long digit strings from overflowing v, yet still lets
        // "-2147483648" come out exactly.
        if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return int(v);
}

LevelObject LevelObject::parse(const std::string& name) {
    LevelObject o;
    // Tested apart because leadingInt gives 0 both for "0" and for a name with no number.
    if (name == "0") {
        o.rule = Rule::Empty;
        return o;
    }
    if (int n = leadingInt(name); n != 0) {
        o.rule = Rule::Number;
        o.a = n;
        // 100 to 109 remain numbers; 95 or 110 is ignored, though a still holds the value.
        if ((n >= 90 && n <= 99) || n >= 110) o.rule = Rule::Ignored;
        return o;
    }
    int found = -1;
    for (int i = 0; i < kKeyCount && found < 0; ++i)
        if (name.find(kKeys[i]) != std::string::npos) found = i;
    if (found < 0) return o;
    o.rule = keyRule(found);

    // Keeps only the first problem. Callers that read on regardless get 0, as leadingInt accepts a
    // position past the end.
    auto needField = [&](size_t pos) {
        if (!hasField(name, pos) && o.problem.empty()) o.problem = "the name is too short for its fields";
        return hasField(name, pos);
    };
    auto split = [&](size_t pos) {  // K = n / 10, L = n mod 10 of the number from pos
        needField(pos);
        int n = leadingInt(name, pos);
        o.a = n / 10;
        o.b = n % 10;
    };

    switch (o.rule) {
    case Rule::Floor: split(6); break;
    case Rule::Obstacle: split(9); break;
    case Rule::Cage: split(5); break;
    case Rule::Luobo: split(6); break;
    case Rule::Move: {
        size_t last = name.rfind('_');
        // A last underscore at 5 or before leaves no room for a path: "move_3" fails, "move_12_7"
        // gives 12 and 7.
        if (last == std::string::npos || last <= 5 || !hasField(name, last + 1)) {
            o.problem = "the name is too short for its fields";
            break;
        }
        o.a = leadingInt(name, 5, last - 5);
        o.b = leadingInt(name, last + 1);
        if (o.a < 1 || o.a > 20) o.problem = "conveyor path out of range 1..20";
        else if (o.b < 1 || o.b > 81) o.problem = "conveyor step out of range 1..81";
        break;
    }
    case Rule::Task:
        // The picture takes exactly two characters, so "task_03_1" is read but "task_3_1" ends
        // before position 8 and is refused.
        if (needField(5) && needField(6) && needField(8)) {
            o.a = leadingInt(name, 5, 2);
            o.b = leadingInt(name, 8);
            if (o.b < 0 || o.b > 20) o.problem = "task group out of range 0..20";
        }
        break;
    case Rule::Pk: needField(3); o.a = leadingInt(name, 3); break;
    case Rule::Grade:
        if (needField(6) && needField(8)) {
            o.a = leadingInt(name, 6, 1);
            o.b = leadingInt(name, 8);
            // A single character is read, so 9 is the only value this can refuse.
            if (o.a > 8) o.problem = "tutorial step out of range 0..8";
        }
        break;
    case Rule::TpUp:
    case Rule::TpDown: {
        size_t pos = o.rule == Rule::TpUp ? 6 : 8;
        needField(pos);
        o.a = leadingInt(name, pos);
        // Checking problem first keeps the missing-field message, since a missing number reads as
        // 0 and would also fail the range.
        if (o.problem.empty() && (o.a < 1 || o.a > 19)) o.problem = "portal number out of range 1..19";
        break;
    }
    case Rule::BigObj:
        if (needField(7) && needField(8)) o.a = leadingInt(name, 7, 2);
        break;
    case Rule::Paopao: {
        needField(7);
        int n = leadingInt(name, 7);
        // A single digit is a level with kind 1: "paopao_3" gives 1 and 3, "paopao_23" gives 2 and
        // 3.
        o.a = (n >= -9 && n <= 9) ? 1 : n / 10;
        o.b = n % 10;
        break;
    }
    case Rule::Ranse:
        needField(6);
        o.a = leadingInt(name, 6);
        if (o.problem.empty() && !SpreadRules::validDye(o.a))
            o.problem = "dye colour " + std::to_string(o.a) + " makes no piece (1..14)";
        break;
    case Rule::Popcorn: needField(8); o.a = leadingInt(name, 8) % 10; break;
    case Rule::Bottle: needField(7); o.a = leadingInt(name, 7) % 10; break;
    case Rule::GiftBox:
        // Position 10 is the separator, so the group is one digit while the covers may have
        // several.
        if (needField(9) && needField(11)) {
            o.a = leadingInt(name, 9, 1);
            o.b = leadingInt(name, 11);
        }
        break;
    case Rule::Only: needField(5); o.a = leadingInt(name, 5); break;
    case Rule::Nut: needField(4); o.a = leadingInt(name, 4); break;
    case Rule::Jelly: needField(6); o.a = leadingInt(name, 6); break;
    case Rule::First:
        if (needField(6)) o.text = name.substr(6);
        break;
    default: break;  // keys without fields
    }
    return o;
}
