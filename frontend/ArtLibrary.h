#pragma once

#include "frontend/SpriteTexture.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Frontend {

// The UI art of content/art/, loaded on first use. Names are checked (letters,
// digits, '_' and '-', in segments separated by '/') and never leave the art folder; a missing or broken file is
// logged once and draws nothing.
class ArtDecoder;

class ArtLibrary {
public:
    ArtLibrary(SDL_Renderer* renderer, std::filesystem::path artDir);

    // Where the file of an art name is, when a catalogue says so; names it does not know fall back to
    // "<name>.png" in the art folder.
    using FileResolver = std::function<std::optional<std::filesystem::path>(std::string_view name)>;
    void SetResolver(FileResolver resolver) { resolver_ = std::move(resolver); }
    // Where decoded pictures are taken from when one decodes ahead; without it each file is decoded on first use.
    void SetDecoder(ArtDecoder* decoder) { decoder_ = decoder; }

    const SpriteTexture* Get(std::string_view name);
    const std::filesystem::path& Folder() const { return artDir_; }

    static bool IsValidName(std::string_view name);

private:
    SDL_Renderer* renderer_;
    std::filesystem::path artDir_;
    FileResolver resolver_;
    ArtDecoder* decoder_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SpriteTexture>> loaded_;
};

} // namespace Frontend
