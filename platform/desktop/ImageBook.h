#pragma once
#include "StandInPainter.h"
#include "engine/Geometry.h"
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace desktop {

class FontBook;

// The window's images: files from res/ (through the engine's Files), and for
// images the game does not ship, a stand-in drawn by the kind its name tells
// (ImageKinds, StandInPainter); one of no known kind is a rounded rectangle
// coloured after its name, with its short name written on it.
class ImageBook {
public:
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    ImageBook(SDL_Renderer* renderer, FontBook& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~ImageBook();
    ImageBook(const ImageBook&) = delete;
    ImageBook& operator=(const ImageBook&) = delete;

    // The image file's pixels; null when there is no such file or it cannot be read.
    const Image* file(const std::string& name);
    // The stand-in at about this many pixels.
    const Image* placeholder(const std::string& name, int width, int height);
    void clear();

    // The stand-in's colour: the same name always gives the same colour.
    static eng::Color3B colourFor(const std::string& name);
    // "game/gem_red.png" -> "gem_red".
    static std::string shortName(const std::string& name);
    // The stand-in's pixels (the caller frees them).
    static SDL_Surface* drawPlaceholder(const std::string& name, int width, int height, FontBook& fonts,
                                        const StandInHints& hints = {});
    // What this frame tells of its pictures (the words drawn over them); the
    // ones not named get no hints.
    void setHints(std::map<std::string, StandInHints> hints);

private:
    SDL_Renderer* renderer_;
    FontBook& fonts_;
    std::map<std::string, Image> files_;
    std::map<std::tuple<std::string, int, int, StandInHints>, Image> placeholders_;
    std::map<std::string, StandInHints> hints_;
};

} // namespace desktop
