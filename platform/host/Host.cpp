#include "Host.h"

namespace host {

Host& Host::instance() {
    static Host h;
    return h;
}

} // namespace host
