/*
 * Turns art names into textures: Get checks the name, finds its file through the resolver or the
 * art folder, has it decoded and caches the outcome, null included. The resolver and decoder must
 * therefore be set before the first Get, since a cached name is not looked up again. Returned
 * pointers last as long as the library, because cache entries are not removed.
 */
#include "frontend/ArtLibrary.h"

#include "engine/Log.h"
#include "frontend/ArtDecoder.h"

#include <utility>

namespace Frontend {

ArtLibrary::ArtLibrary(SDL_Renderer* renderer, std::filesystem::path artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {}

bool ArtLibrary::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') {
        return false;
    }
    char previous = 0;
    for (char c : name) {
        // With no '.' allowed, ".." cannot occur; "ui//panel" fails at its second slash because
        // previous is already '/'.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  (c == '/' && previous != '/');
        if (!ok) {
            return false;
        }
        previous = c;
    }
    return true;
}

const SpriteTexture* ArtLibrary::Get(std::string_view name) {
    std::string key(name);
    auto it = loaded_.find(key);
    if (it != loaded_.end()) {
        return it->second ? it->second.get() : nullptr;
    }
    std::unique_ptr<SpriteTexture> texture;
    if (!IsValidName(name)) {
        Engine::Log::Error("[ERR][ART] refused art name '" + key + "'");
    } else {
        std::filesystem::path file = artDir_ / (key + ".png");
        if (resolver_) {
            if (auto resolved = resolver_(name)) {
                file = *resolved;
            }
        }
        std::string error;
        SDL_Surface* surface = decoder_ ? decoder_->Take(file, error) : ArtDecoder::Decode(file, error);
        if (!surface) {
            Engine::Log::Error("[ERR][ART] cannot load " + file.string() + ": " + error);
        } else {
            texture = std::make_unique<SpriteTexture>(SpriteTexture::Adopt(renderer_, surface));
            if (!texture->Valid()) {
                Engine::Log::Error("[ERR][ART] cannot make a texture of " + file.string() + ": " + SDL_GetError());
                texture.reset();
            }
        }
    }
    // Read before the move below empties texture.
    const SpriteTexture* result = texture.get();
    loaded_.emplace(std::move(key), std::move(texture));
    return result;
}

} // namespace Frontend
