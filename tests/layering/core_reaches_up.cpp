// Must not build on core's include root: core never includes the screens above it.
#include "level/GameScene.h"
