#include "FramePainter.h"
#include "SdlRenderer.h"
#include "VideoPanel.h"
#include "engine/Stage.h"
#include "host/Host.h"

namespace desktop {

void FramePainter::paint(SdlRenderer& r) {
    auto& stage = eng::Stage::instance();
    r.begin();
    stage.visit(r);
    r.end();
    auto& host = host::Host::instance();
    if (host.installed()) VideoPanel::draw(r, stage.getWinSize(), host.sdk());
    r.end();
}

} // namespace desktop
