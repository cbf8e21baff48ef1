#pragma once

#include "engine/render/SpriteRegistry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// Text and image assets by name under one content root (content/ of the source tree unless start-up points it
// elsewhere). An asset is addressed by a folder, a fixed name from code such as "layouts" or "ZoneImages", and a
// name that may come from outside (a save, a remote value): that name is accepted only when it matches
// [A-Za-z0-9_-]+, so it can never climb out of its folder or become a path by itself. A bad name or folder logs an
// error and answers nothing.
class Resources {
public:
    Resources();
    explicit Resources(std::filesystem::path contentRoot);

    static std::filesystem::path DefaultContentRoot();
    static bool IsValidName(std::string_view name);
    // One or more valid names joined by '/', or empty for the root itself.
    static bool IsValidFolder(std::string_view folder);

    void SetContentRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& ContentRoot() const { return root_; }

    // The text of <root>/<folder>/<name> with the first of the text extensions (.json, .csv, .txt) that exists.
    std::optional<std::string> LoadText(std::string_view folder, std::string_view name) const;
    // A text or image asset of that name exists.
    bool Exists(std::string_view folder, std::string_view name) const;
    // The file of an image asset (.png), for the front end to load its pixels.
    std::optional<std::filesystem::path> ImagePath(std::string_view folder, std::string_view name) const;

    // Reads the art catalogue (art/art.json: {"images": [{"name", "file", "width", "height", "nine_slice":
    // {"left", "top", "right", "bottom"}}]}, sizes in pixels) into the registry as sprites "art/<name>", so that
    // headless layout knows their sizes. Bad entries are logged and skipped; answers how many were registered.
    int LoadArtCatalog(SpriteRegistry& sprites);
    // The image file behind a catalogued sprite ("art/<name>").
    std::optional<std::filesystem::path> ArtImagePath(std::string_view spriteName) const;

private:
    std::optional<std::filesystem::path> Locate(std::string_view folder, std::string_view name,
                                                std::initializer_list<const char*> extensions) const;
    bool CheckRequest(std::string_view folder, std::string_view name) const;

    std::filesystem::path root_;
    std::unordered_map<std::string, std::filesystem::path> artFiles_;
};

} // namespace Engine
