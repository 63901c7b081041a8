#pragma once
#include "EngineTest.h"
#include "desktop/SdlSession.h"
#include <SDL.h>
#include <cstdint>
#include <string>

namespace test {

// A stage on the engine clock with SDL started on its dummy video driver: the
// window and the renderer work with no display.
class DesktopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(sdl.start(true, error)) << error;
    }

public:
    struct Rgb {
        int r, g, b;
        bool operator==(const Rgb&) const = default;
    };
    // A pixel of an ARGB8888 surface.
    static Rgb pixel(SDL_Surface* s, int x, int y) {
        auto* row = reinterpret_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }
    static bool near(Rgb a, Rgb b, int slack = 3) {
        return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
    }

protected:
    desktop::SdlSession sdl;
};

} // namespace test
