/*
 * Starts SDL, SDL2_ttf and SDL2_image for an instance and counts the instances that started, so
 * that the last of them to go shuts SDL down.
 */
#include "engine/backends/sdl/sdl_library.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine {

namespace {
int users = 0;
}

SdlLibrary::SdlLibrary() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL could not start its video system: ") + SDL_GetError();
        return;
    }
    if (TTF_Init() != 0) {
        error_ = std::string("SDL2_ttf could not start: ") + TTF_GetError();
        SDL_Quit();
        return;
    }
    // PNG is what the cards are; SVG needs no flag.
    IMG_Init(IMG_INIT_PNG);
    ++users;
    ok_ = true;
}

SdlLibrary::~SdlLibrary() {
    if (!ok_) return;
    // SDL2_ttf counts its own starts, so each successful TTF_Init is paired here.
    TTF_Quit();
    if (--users == 0) {
        IMG_Quit();
        SDL_Quit();
    }
}

}  // namespace engine
