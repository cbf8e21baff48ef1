/*
 * Turns a folder and an asset name into a file under the content root, and fills a sprite registry
 * with sizes and borders from a JSON catalogue. Text, image and existence requests go through the
 * same two steps: CheckRequest validates both strings, then Locate probes the disk for one
 * extension after another. LoadArtCatalog reads its catalogue through LoadText, hands each good
 * entry to the registry and records its image path in artFiles_. ArtImagePath answers from that
 * map alone, so it finds nothing until a catalogue has been loaded.
 */
#include "engine/scene/Resources.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {
namespace {

constexpr const char* kTag = "[ERR][RESOURCES] ";

// Compares explicit ASCII ranges, so the result doesn't depend on the locale. Dots, slashes,
// backslashes and colons all fail, which is what keeps "..", drive prefixes and nested paths out
// of a name.
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsRegularFile(const std::filesystem::path& p) {
    // The error_code overload doesn't throw: a missing or unreadable path simply counts as no
    // file. Directories fail too, even when one is named like an asset.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// A catalogue number: a JSON number, or absent (then `fallback`).
bool ReadNumber(const nlohmann::json& object, const char* key, float fallback, float& out) {
    // False means the key is there with a value that isn't a number, null and "12" in quotes
    // included. An absent key succeeds with the fallback, so callers must range-check `out`
    // themselves.
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_number()) {
        return false;
    }
    out = it->get<float>();
    return true;
}

} // namespace

#ifndef QM_DEFAULT_CONTENT_DIR
// Used only when the build doesn't define the macro. The path is relative, so it resolves against
// the working directory of the process.
#define QM_DEFAULT_CONTENT_DIR "content"
#endif

Resources::Resources() : root_(DefaultContentRoot()) {}

Resources::Resources(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

std::filesystem::path Resources::DefaultContentRoot() {
    return std::filesystem::path(QM_DEFAULT_CONTENT_DIR);
}

bool Resources::IsValidName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (!IsNameChar(c)) {
            return false;
        }
    }
    return true;
}

bool Resources::IsValidFolder(std::string_view folder) {
    // Consumes one segment per turn. "a/b" checks "a", then "b" and stops; "/a" and "a//b" fail
    // because an empty segment is no valid name. The empty folder skips the loop and is accepted.
    while (!folder.empty()) {
        size_t slash = folder.find('/');
        // With no slash left, `slash` is npos and substr takes the whole remainder, so the last
        // segment is checked before the break.
        if (!IsValidName(folder.substr(0, slash))) {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        folder.remove_prefix(slash + 1);
        if (folder.empty()) {
            return false; // a trailing '/'
        }
    }
    return true;
}

// Must run before Locate, which joins its arguments into a path without checking them.
bool Resources::CheckRequest(std::string_view folder, std::string_view name) const {
    if (!IsValidFolder(folder)) {
        Log::Error(std::string(kTag) + "bad folder '" + std::string(folder) + "'");
        return false;
    }
    if (!IsValidName(name)) {
        Log::Error(std::string(kTag) + "bad asset name '" + std::string(name) + "' in '" + std::string(folder) + "'");
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view folder, std::string_view name,
                                                       std::initializer_list<const char*> extensions) const {
    std::filesystem::path dir = folder.empty() ? root_ : root_ / std::filesystem::path(folder);
    // The order of the list is the priority: with both x.json and x.csv present, a list starting
    // with ".json" answers x.json. A miss isn't logged here, so callers decide whether it matters.
    for (const char* ext : extensions) {
        std::filesystem::path candidate = dir / (std::string(name) + ext);
        if (IsRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view folder, std::string_view name) const {
    if (!CheckRequest(folder, name)) {
        return std::nullopt;
    }
    auto path = Locate(folder, name, {".json", ".csv", ".txt"});
    if (!path) {
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are on disk, without line-ending translation.
    std::ifstream in(*path, std::ios::binary);
    std::string text;
    if (in) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An empty file is a success and gives an empty string; nullopt is left for a bad request, a
    // missing file or a failed read.
    if (!in.is_open() || in.bad()) {
        Log::Error(std::string(kTag) + "cannot read '" + path->string() + "'");
        return std::nullopt;
    }
    return text;
}

bool Resources::Exists(std::string_view folder, std::string_view name) const {
    return CheckRequest(folder, name) && Locate(folder, name, {".json", ".csv", ".txt", ".png"}).has_value();
}

std::optional<std::filesystem::path> Resources::ImagePath(std::string_view folder, std::string_view name) const {
    if (!CheckRequest(folder, name)) {
        return std::nullopt;
    }
    return Locate(folder, name, {".png"});
}

int Resources::LoadArtCatalog(SpriteRegistry& sprites) {
    auto text = LoadText("art", "art");
    if (!text) {
        Log::Warning("[WARN][RESOURCES] no art catalogue in '" + (root_ / "art").string() + "': sprites have no sizes");
        return 0;
    }
    // With exceptions turned off, a syntax error yields a discarded value. That is neither an
    // object nor an array, so broken JSON ends in the "not a list of images" branch below.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const nlohmann::json* images = nullptr;
    if (doc.is_object() && doc.contains("images") && doc["images"].is_array()) {
        // Points into `doc`, which must outlive the loop. A bare top-level array is accepted as
        // well as the {"images": [...]} form.
        images = &doc["images"];
    } else if (doc.is_array()) {
        images = &doc;
    }
    if (!images) {
        Log::Error(std::string(kTag) + "art catalogue is not a list of images: ignored");
        return 0;
    }
    int registered = 0;
    for (size_t i = 0; i < images->size(); ++i) {
        const nlohmann::json& e = (*images)[i];
        // Logs the index in the array, counted from 0, because a rejected entry may have no usable
        // name. It doesn't leave the loop body, so each use is followed by `continue`.
        auto skip = [i](const std::string& why) {
            Log::Error(std::string(kTag) + "art catalogue entry " + std::to_string(i) + " skipped: " + why);
        };
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            skip("no name");
            continue;
        }
        std::string name = e["name"].get<std::string>();
        if (!IsValidName(name)) {
            skip("bad name '" + name + "'");
            continue;
        }
        // The file is a bare name (with an image extension or none) inside art/.
        std::string file = name + ".png";
        if (auto f = e.find("file"); f != e.end()) {
            if (!f->is_string()) {
                skip("file is not a text");
                continue;
            }
            file = f->get<std::string>();
            std::string stem = file;
            // "box.png" gives stem "box" and keeps its file name; "box" becomes "box.png". A bare
            // ".png" isn't longer than 4, so it stays whole as the stem and is refused for its
            // dot.
            if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) {
                stem.resize(stem.size() - 4);
            } else {
                file += ".png";
            }
            if (!IsValidName(stem)) {
                skip("bad file '" + f->get<std::string>() + "'");
                continue;
            }
        }
        float width = 0.0f;
        float height = 0.0f;
        // The fallback of 0 makes a missing size fail the same test as a zero or negative one.
        if (!ReadNumber(e, "width", 0.0f, width) || !ReadNumber(e, "height", 0.0f, height) || width <= 0.0f ||
            height <= 0.0f) {
            skip("'" + name + "' has no positive width and height");
            continue;
        }
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        // "nine_slice" wins when both keys exist; "border" is the alternative spelling. With
        // neither, all four borders stay 0.
        auto b = e.find("nine_slice");
        if (b == e.end()) {
            b = e.find("border");
        }
        if (b != e.end()) {
            // Opposite borders may meet but not overlap: on a width of 64, 32 + 32 passes and 40 +
            // 30 is refused. An omitted side counts as 0.
            bool ok = b->is_object() && ReadNumber(*b, "left", 0.0f, left) && ReadNumber(*b, "top", 0.0f, top) &&
                      ReadNumber(*b, "right", 0.0f, right) && ReadNumber(*b, "bottom", 0.0f, bottom) && left >= 0.0f &&
                      top >= 0.0f && right >= 0.0f && bottom >= 0.0f && left + right <= width && top + bottom <= height;
            if (!ok) {
                skip("'" + name + "' has a bad border");
                continue;
            }
        }
        std::string spriteName = "art/" + name;
        SpriteInfo* info = sprites.MutableInfo(sprites.Intern(spriteName));
        info->pixelSize = {width, height};
        info->borderLeft = left;
        info->borderTop = top;
        info->borderRight = right;
        info->borderBottom = bottom;
        // A repeated name overwrites the earlier path, yet both entries are counted. The path is
        // built from the current root, so a later SetContentRoot doesn't move it.
        artFiles_[spriteName] = root_ / "art" / file;
        ++registered;
    }
    return registered;
}

std::optional<std::filesystem::path> Resources::ArtImagePath(std::string_view spriteName) const {
    auto it = artFiles_.find(std::string(spriteName));
    if (it == artFiles_.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace Engine
