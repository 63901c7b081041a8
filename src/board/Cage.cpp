/*
 * Builds cages from their level alone; a touch swings one both ways and back in 0.3 s.
 */
#include "board/Cage.h"
#include "engine/Actions.h"

Cage* Cage::create(int, int level) { return eng::makeRef<Cage>(level); }

void Cage::click() {
    runAction(eng::Sequence::create({eng::RotateTo::create(0.1f, 10), eng::RotateTo::create(0.1f, -12),
                                     eng::RotateTo::create(0.1f, 0)}));
}
