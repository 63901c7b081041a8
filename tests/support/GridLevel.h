#pragma once
#include <initializer_list>
#include <string>

namespace test {

// Writes a small level file from a few lines of text and returns its path (in
// the test's temporary folder, named `prefix`, the test's name and a count).
// Rows top first, one token a cell: "." an empty cell, "#" no part of the
// board (hole -1), else level object names joined by '+' ("3" a gem of type
// 3, "3+cage_11", "13" a type-1 piece made special 3). Nothing else is drawn
// in: cells without a piece stay empty. `properties` are the map's property
// lines as they stand in the file.
std::string writeGridLevel(std::initializer_list<std::string> lines, const std::string& properties,
                           const std::string& prefix);

} // namespace test
