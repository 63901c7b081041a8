/*
 * Creates floor tiles of a given kind and level.
 */
#include "board/Floor.h"

Floor* Floor::create(int kind, int level) { return eng::makeRef<Floor>(kind, level); }
