/*
 * Builds a key listener through makeRef, not yet registered with Input.
 */
#include "KeyListener.h"

namespace eng {

KeyListener* KeyListener::create() { return makeRef<KeyListener>(); }

} // namespace eng
