#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace Frontend {

class CachedPicture;

// Blending straight into an ARGB8888 surface with the very arithmetic of SDL's software renderer, so that what is
// drawn here is, pixel for pixel, what SDL_RenderCopy and SDL_RenderFillRect would draw there, only without their
// per-pixel tests: a cached picture's empty runs are skipped and its opaque runs copied.
namespace SoftwareBlend {

// Draws the `source` rectangle of the picture with its top-left at (x, y) of the target, cut to `clip`, faded by
// `alpha` (255: as it is).
void Picture(const CachedPicture& picture, const SDL_Rect& source, SDL_Surface* target, int x, int y,
             const SDL_Rect& clip, uint8_t alpha);

// Fills the rectangle (cut to `clip`) with a colour of alpha below 255 blended over what is there.
void Fill(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color color);

} // namespace SoftwareBlend
} // namespace Frontend
