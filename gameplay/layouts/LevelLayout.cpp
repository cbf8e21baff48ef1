/*
 * Turns layout JSON into a LevelLayout and counts its tiles. CreateLevelLayoutFromFile fetches the
 * text through LayoutText and hands it to Parse, which walks root, layers and tiles with the Read
 * helpers. A helper that meets bad data throws ParseError, and Parse catches it and returns null
 * with the reason, so that exception never leaves Parse. The `where` strings build up the path
 * shown in the reason, such as layers[0].tiles[2].index.x.
 */
#include "gameplay/layouts/LevelLayout.h"

#include "gameplay/layouts/LayoutText.h"

#include "engine/Log.h"

#include <cmath>
#include <limits>

namespace QM::Layouts {
namespace {

using nlohmann::json;

// Reading stops at the first member of the wrong kind: a layout is used whole or not at all.
struct ParseError {
    std::string what;
};

void Fail(const std::string& what) {
    throw ParseError{what};
}

// Null means the member is absent, and the readers then keep the default. A member that is present
// but JSON null is returned like any other and fails the caller's type check. The pointer leads
// into `object` and lives no longer than it.
const json* Member(const json& object, const char* name, const std::string& where) {
    if (!object.is_object()) {
        Fail(where + " is not an object");
    }
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void ReadFloat(const json& object, const char* name, float& out, const std::string& where) {
    const json* v = Member(object, name, where);
    if (!v) {
        return;
    }
    if (!v->is_number()) {
        Fail(where + "." + name + " is not a number");
    }
    double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1.0e6) {
        Fail(where + "." + name + " is out of range");
    }
    out = static_cast<float>(d);
}

void ReadInt(const json& object, const char* name, int32_t& out, const std::string& where) {
    const json* v = Member(object, name, where);
    if (!v) {
        return;
    }
    // A number written as 3.0 is floating point to the JSON library and is refused.
    if (!v->is_number_integer()) {
        Fail(where + "." + name + " is not an integer");
    }
    int64_t i = v->get<int64_t>();
    // Tested in 64 bits before narrowing, so 3000000000 is reported instead of wrapping.
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
        Fail(where + "." + name + " is out of range");
    }
    out = static_cast<int32_t>(i);
}

void ReadPair(const json& object, const char* name, Engine::Vec2& out, const std::string& where) {
    const json* v = Member(object, name, where);
    if (!v) {
        return;
    }
    std::string here = where + "." + name;
    if (!v->is_object()) {
        Fail(here + " is not a pair");
    }
    ReadFloat(*v, "x", out.x, here);
    ReadFloat(*v, "y", out.y, here);
}

LayoutTile ReadTile(const json& j, const std::string& where) {
    LayoutTile t;
    ReadPair(j, "index", t.index, where);
    ReadInt(j, "stack", t.stack, where);
    ReadInt(j, "stackDirection", t.stackDirection, where);
    // Only real piles are limited: 33 with stackDirection 1 fails, but 33 with stackDirection 0
    // counts as one tile and passes.
    if (t.IsStack() && t.stack > LevelLayout::MaxStack) {
        Fail(where + ".stack is larger than " + std::to_string(LevelLayout::MaxStack));
    }
    return t;
}

LayoutLayer ReadLayer(const json& j, const std::string& where) {
    LayoutLayer layer;
    // A layer without tiles still takes its place in the list, which keeps the index of the layers
    // above it.
    if (const json* tiles = Member(j, "tiles", where)) {
        if (!tiles->is_array()) {
            Fail(where + ".tiles is not an array");
        }
        layer.tiles.reserve(tiles->size());
        for (size_t i = 0; i < tiles->size(); ++i) {
            layer.tiles.push_back(ReadTile((*tiles)[i], where + ".tiles[" + std::to_string(i) + "]"));
        }
    }
    ReadPair(j, "gridSize", layer.gridSize, where);
    return layer;
}

} // namespace

std::unique_ptr<LevelLayout> LevelLayout::Parse(const std::string& text, std::string* error) {
    // The false turns off the library's parse exceptions; malformed text comes back as a discarded
    // value instead.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        if (error) {
            *error = "not valid JSON";
        }
        return nullptr;
    }
    auto layout = std::make_unique<LevelLayout>();
    try {
        // A root that is not an object fails in this first lookup. An object without layers parses
        // well and is turned down only later, by LayoutTileGeneration::Unplayable, for having no
        // tiles.
        if (const json* layers = Member(root, "layers", "layout")) {
            if (!layers->is_array()) {
                Fail("layout.layers is not an array");
            }
            layout->layers.reserve(layers->size());
            for (size_t i = 0; i < layers->size(); ++i) {
                layout->layers.push_back(ReadLayer((*layers)[i], "layers[" + std::to_string(i) + "]"));
            }
        }
        ReadFloat(root, "difficulty", layout->difficulty, "layout");
        if (const json* name = Member(root, "fileName", "layout"); name && !name->is_string()) {
            Fail("layout.fileName is not a text");
        } else if (name) {
            layout->fileName = name->get<std::string>();
        }
        ReadPair(root, "gridSize", layout->gridSize, "layout");
        if (layout->BoardTileCount() > MaxBoardTiles) {
            Fail("the layout has more than " + std::to_string(MaxBoardTiles) + " tiles");
        }
    } catch (const ParseError& e) {
        if (error) {
            *error = e.what;
        }
        return nullptr;
    }
    return layout;
}

std::unique_ptr<LevelLayout> LevelLayout::CreateLevelLayoutFromFile(const std::string& layoutFile) {
    // Load makes the same check, but testing here lets the log tell a refused name from a missing
    // resource.
    if (!LayoutText::IsSafeName(layoutFile)) {
        Engine::Log::Error("[ERR][LAYOUT] Refused the layout name \"" + layoutFile + "\": not a resource name");
        return nullptr;
    }
    std::optional<std::string> text = LayoutText::Load(layoutFile);
    if (!text) {
        Engine::Log::Error("[ERR][LAYOUT] No layout resource named \"" + layoutFile + "\"");
        return nullptr;
    }
    std::string error;
    auto layout = Parse(*text, &error);
    if (!layout) {
        Engine::Log::Error("[ERR][LAYOUT] Layout \"" + layoutFile + "\" cannot be read: " + error);
    }
    return layout;
}

int32_t LevelLayout::BoardTileCount() const {
    int64_t n = 0;
    for (const auto& layer : layers) {
        for (const auto& t : layer.tiles) {
            n += t.CopyCount();
        }
    }
    // Clamped rather than wrapped, so a huge total still exceeds MaxBoardTiles in Parse.
    return n > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(n);
}

int32_t LevelLayout::EntryCount() const {
    size_t n = 0;
    for (const auto& layer : layers) {
        n += layer.tiles.size();
    }
    return static_cast<int32_t>(n);
}

} // namespace QM::Layouts
