#pragma once

#include <SDL.h>

namespace engine {

// A texture as the renderer draws it: its size, and the largest fully opaque rectangle in
// it (texture pixels from the top left; empty when none), which can be copied unblended, and
// the rectangle outside which every pixel is fully transparent (its ink; a negative width when
// not known), outside which a copy draws nothing.
struct SdlTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    SDL_Rect opaque{0, 0, 0, 0};
    SDL_Rect ink{0, 0, -1, -1};
};

}  // namespace engine
