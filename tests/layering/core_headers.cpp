// Builds on core's include root (with the engine's): core's own headers are there.
#include "bridge/SDKUtil.h"
#include "core/PopupLayer.h"
#include "core/ScreenLayer.h"
#include "core/Screens.h"
