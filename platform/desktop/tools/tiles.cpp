// Writes the level maps' tileset: its image (tiles.png) and its tileset file
// (tiles.tsx) into a folder, by default res/map of the source tree. The
// shipped maps embed the same tileset; scripts/make-tiles runs this and then
// gives the maps their tiles again.
#include "desktop/FontBook.h"
#include "desktop/SdlSession.h"
#include "desktop/TileSheet.h"
#include "engine/Files.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage(FILE* to) {
    std::fprintf(to,
                 "usage: zaffrimoke-tiles [FOLDER]   write FOLDER/tiles.png and FOLDER/tiles.tsx (default: res/map)\n"
                 "       zaffrimoke-tiles --list     one line a tile: id, object names, what it shows\n");
    // Help that was asked for counts as success; a wrong command line gives status 2, apart from
    // the 1 that main returns for failed work.
    return to == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    using desktop::TileSheet;
    std::string folder = std::string(ZK_SOURCE_RES) + "/map";
    if (argc > 2) return usage(stderr);
    if (argc == 2) {
        std::string a = argv[1];
        if (a == "--help" || a == "-h") return usage(stdout);
        // Answered before SDL is started, so the list needs neither a session nor a folder.
        if (a == "--list") {
            const auto& tiles = TileSheet::tiles();
            for (size_t id = 0; id < tiles.size(); ++id)
                std::printf("%3zu  %-40s %s\n", id, tiles[id].objects.c_str(), tiles[id].shows.c_str());
            return 0;
        }
        // A misspelt option is refused here instead of becoming the name of a new folder.
        if (!a.empty() && a[0] == '-') return usage(stderr);
        folder = a;
    }
    // Declared before fonts, so the session is destroyed after them on every later return.
    desktop::SdlSession sdl;
    std::string error;
    if (!sdl.start(true, error)) {
        std::fprintf(stderr, "zaffrimoke-tiles: %s\n", error.c_str());
        return 1;
    }
    if (!eng::Files::makeDirs(folder)) {
        std::fprintf(stderr, "zaffrimoke-tiles: cannot make the folder %s\n", folder.c_str());
        return 1;
    }
    desktop::FontBook fonts;
    SDL_Surface* sheet = TileSheet::paint(fonts);
    if (!sheet) {
        std::fprintf(stderr, "zaffrimoke-tiles: cannot draw the tiles: %s\n", SDL_GetError());
        return 1;
    }
    const std::string png = folder + "/tiles.png", tmp = png + ".tmp";
    // The image goes to a temporary name first and replaces tiles.png only once it is complete. A
    // failed save skips the rename, so the old picture stays as it was.
    bool ok = IMG_SavePNG(sheet, tmp.c_str()) == 0 && std::rename(tmp.c_str(), png.c_str()) == 0;
    // Freed before ok is looked at, so the failure path releases it too.
    SDL_FreeSurface(sheet);
    if (!ok) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "zaffrimoke-tiles: cannot write %s: %s\n", png.c_str(), IMG_GetError());
        return 1;
    }
    // Written after the picture, so a failed save leaves the old tileset file alone. It names the
    // image without a folder because the two files lie side by side.
    const std::string tsx = folder + "/tiles.tsx";
    if (!eng::Files::writeAtomically(tsx, TileSheet::tilesetXml("tiles.png"))) {
        std::fprintf(stderr, "zaffrimoke-tiles: cannot write %s\n", tsx.c_str());
        return 1;
    }
    std::printf("zaffrimoke-tiles: %zu tiles in %s and %s\n", TileSheet::tiles().size(), png.c_str(), tsx.c_str());
    return 0;
}
