/*
 * Creates listeners through makeRef, with callbacks unset and flags at their defaults.
 */
#include "TouchListener.h"

namespace eng {

TouchListener* TouchListener::create() { return makeRef<TouchListener>(); }

} // namespace eng
