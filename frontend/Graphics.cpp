/*
 * Builds the art, emoji and text sources first, because the Renderer built last is handed all
 * three.
 */
#include "frontend/Graphics.h"

namespace Frontend {

Graphics::Graphics(SDL_Renderer* renderer, Engine::SpriteRegistry& sprites, const std::filesystem::path& artDir,
                   const std::string& emojiFont)
    : art_(renderer, artDir), emoji_(renderer, emojiFont), text_(renderer),
      renderer_(renderer, sprites, art_, emoji_, text_) {}

} // namespace Frontend
