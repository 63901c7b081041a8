#include "Host.h"
#include "host/JavaHalf.h"

namespace host {

Host& Host::instance() {
    static Host h;
    return h;
}

void Host::install(const HostSettings& settings, const std::string& dataDir) {
    if (installed_) uninstall();
    settings_ = settings;
    auto& java = JavaHalf::instance();
    sdk_.install(java, &settings_, dataDir);
    social_.install(java, &settings_, dataDir);
    installed_ = true;
}

void Host::uninstall() {
    auto& java = JavaHalf::instance();
    sdk_.uninstall(java);
    social_.uninstall(java);
    installed_ = false;
}

} // namespace host
