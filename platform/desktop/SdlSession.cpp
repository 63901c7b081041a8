#include "SdlSession.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace desktop {

bool SdlSession::start(bool dummyVideo, std::string& error) {
    // Inside a running window (a picture taken while it plays) SDL is already
    // there: use it, and leave it to its owner.
    if (SDL_WasInit(SDL_INIT_VIDEO) && TTF_WasInit() > 0) return true;
    if (dummyVideo) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The game keeps running when the window loses the focus or is covered.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL's video: ") + SDL_GetError();
        return false;
    }
    video_ = true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    fonts_ = true;
    int want = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(want) & IMG_INIT_PNG) == 0) {
        error = std::string("cannot start SDL_image: ") + IMG_GetError();
        return false;
    }
    images_ = true;
    return true;
}

SdlSession::~SdlSession() {
    if (images_) IMG_Quit();
    if (fonts_) TTF_Quit();
    if (video_) SDL_Quit();
}

} // namespace desktop
