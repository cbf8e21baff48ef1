/*
 * Builds a board of scene objects from a layout file. Generate first has SetupLayout put a
 * playable layout in _levelLayout, then GenerateTiles makes layer objects with tile objects under
 * them and fills BoardTiles, and last SetUpOverLappingTiles links the tiles found in that list.
 * The order matters, since each step reads what the one before it stored. The scene objects own
 * the tiles; BoardTiles and the returned layers hold plain pointers.
 */
#include "gameplay/layouts/LayoutTileGeneration.h"

#include "gameplay/layouts/TileLayer.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"

#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"

#include <cstdio>

namespace QM::Layouts {

void LayoutTileGeneration::Configure(const nlohmann::json& fields) {
    const std::string asset = name().empty() ? std::string("LayoutTileGeneration") : name();
    Keel::Variables::ReadField(fields, "TileTemplate", TileTemplate, asset);
    Keel::Variables::ReadField(fields, "MaxLayerZ", MaxLayerZ, asset);
    Keel::Variables::ReadField(fields, "LayerDepthZ", LayerDepthZ, asset);
}

std::string LayoutTileGeneration::Unplayable(const LevelLayout& layout) {
    // Piles count with all their copies here: a single entry with stack 3 and stackDirection 1
    // makes 3 tiles and passes, while two plain entries make 2 and are refused.
    const int32_t tiles = layout.BoardTileCount();
    if (tiles == 0) {
        return "it has no tiles";
    }
    if (tiles % 3 != 0) {
        return "its " + std::to_string(tiles) + " tiles are not a multiple of 3";
    }
    return {};
}

bool LayoutTileGeneration::SetupLayout(const std::string& layoutFileName) {
    _levelLayout = LevelLayout::CreateLevelLayoutFromFile(layoutFileName);
    std::string name = layoutFileName;
    if (_levelLayout) {
        std::string why = Unplayable(*_levelLayout);
        if (!why.empty()) {
            Engine::Log::Error("[ERR][LAYOUT] Layout \"" + layoutFileName + "\" cannot be played: " + why);
            _levelLayout.reset();
        }
    }
    // When the fallback was itself the request, loading it again would only fail the same way.
    if (!_levelLayout && layoutFileName != FallbackLayout) {
        Engine::Log::Error(std::string("[ERR][LAYOUT] Falling back to \"") + FallbackLayout + "\"");
        _levelLayout = LevelLayout::CreateLevelLayoutFromFile(FallbackLayout);
        name = FallbackLayout;
        if (_levelLayout && !Unplayable(*_levelLayout).empty()) {
            Engine::Log::Error(std::string("[ERR][LAYOUT] Layout \"") + FallbackLayout +
                               "\" cannot be played: " + Unplayable(*_levelLayout));
            _levelLayout.reset();
        }
    }
    if (!_levelLayout) {
        Engine::Log::Error("[ERR][LAYOUT] No playable layout for \"" + layoutFileName + "\"");
        return false;
    }
    // Overwrites any fileName read from the file, so the field names the resource really in use,
    // which may be the fallback.
    _levelLayout->fileName = name;
    return true;
}

std::vector<TileLayer*> LayoutTileGeneration::Generate(Engine::Object* levelObject, const std::string& layoutFileName) {
    if (!SetupLayout(layoutFileName)) {
        // GenerateTiles, which normally empties the list, is not reached on this path, so tiles of
        // an earlier board are dropped here.
        if (BoardTiles) {
            BoardTiles->Clear();
        }
        return {};
    }
    std::vector<TileLayer*> layers = GenerateTiles(levelObject);
    SetUpOverLappingTiles();
    return layers;
}

std::string LayoutTileGeneration::TileName(const LayoutTile& tile) {
    auto plain = [](float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(v));
        return std::string(buffer);
    };
    return "Tile:" + plain(tile.index.x) + "," + plain(tile.index.y);
}

// Centres the grid on the layer's origin, with y falling as rows go down and z falling by 0.01 per
// column and by w * 0.01 per row. On an 8 by 10 grid, index (3, 2) gives x = 3.5 - 4 = -0.5, y = 5
// - 2.5 = 2.5 and z = (8 - 16 - 3) * 0.01 = -0.11. Copy 2 of a pile with stackDirection 1 moves to
// x = -0.3.
Engine::Vec3 LayoutTileGeneration::TilePosition(const LayoutTile& tile, int32_t k, float w, float h) {
    const float c = tile.index.x;
    const float r = tile.index.y;
    float dx = 0.0f;
    float dy = 0.0f;
    if (k >= 1) {
        const float shift = 0.1f * static_cast<float>(k);
        switch (tile.stackDirection) {
        case 1:
            dx = shift;
            break;
        case 2:
            dx = -shift;
            break;
        case 3:
            dy = shift;
            break;
        case 4:
            dy = -shift;
            break;
        default:
            break;
        }
    }
    return {c + 0.5f - w * 0.5f + dx, h * 0.5f - (r + 0.5f) + dy, (w - w * r - c) * 0.01f};
}

std::vector<TileLayer*> LayoutTileGeneration::GenerateTiles(Engine::Object* levelObject) {
    if (BoardTiles) {
        BoardTiles->Clear();
    }
    std::vector<TileLayer*> layers;
    if (!_levelLayout || !levelObject) {
        return layers;
    }
    if (BoardTiles) {
        BoardTiles->list.reserve(static_cast<size_t>(_levelLayout->BoardTileCount()));
    }
    std::vector<const LayoutTile*> sorted;
    for (size_t i = 0; i < _levelLayout->layers.size(); ++i) {
        const LayoutLayer& fileLayer = _levelLayout->layers[i];
        sorted.clear();
        for (const LayoutTile& t : fileLayer.tiles) {
            sorted.push_back(&t);
        }
        // Sorts by row, then column: (3, 2) has the key 203 and (0, 3) has 300. The stable sort
        // leaves entries with equal keys in file order, so tiles are made in the same order for
        // the same file.
        std::stable_sort(sorted.begin(), sorted.end(), [](const LayoutTile* a, const LayoutTile* b) {
            return a->index.y * 100.0f + a->index.x < b->index.y * 100.0f + b->index.x;
        });
        for (const LayoutTile* entry : sorted) {
            const int32_t copies = entry->CopyCount();
            for (int32_t k = 0; k < copies; ++k) {
                // Each copy of a pile sits one board layer higher: a pile of 3 in file layer 1
                // fills board layers 1, 2 and 3, so the board can have more layers than the file.
                const size_t layerIndex = i + static_cast<size_t>(k);
                // Every missing layer up to this one is made, so a layer's position is always its index.
                while (layers.size() <= layerIndex) {
                    layers.push_back(CreateNewTileLayer(static_cast<int32_t>(layers.size()), levelObject));
                }
                Tiles::Tile* tile = CreateNewTile(*entry, k, fileLayer.gridSize.x, fileLayer.gridSize.y,
                                                  layers[layerIndex]->GetObject());
                if (!tile) {
                    continue;
                }
                const int32_t boardIndex = BoardTiles ? static_cast<int32_t>(BoardTiles->Count()) : 0;
                tile->Init(*entry, static_cast<int32_t>(layerIndex), boardIndex);
                if (BoardTiles) {
                    BoardTiles->list.push_back(tile);
                }
            }
        }
    }
    return layers;
}

TileLayer* LayoutTileGeneration::CreateNewTileLayer(int32_t index, Engine::Object* parent) {
    auto object = std::make_unique<Engine::Object>("Layer_" + std::to_string(index));
    object->SetLocalPosition({0.0f, 0.0f, MaxLayerZ - LayerDepthZ * static_cast<float>(index)});
    TileLayer* layer = object->AddComponent<TileLayer>();
    layer->index = index;
    parent->AddChild(std::move(object));
    return layer;
}

Tiles::Tile* LayoutTileGeneration::CreateNewTile(const LayoutTile& layoutTile, int32_t copyIndex, float gridWidth,
                                                 float gridHeight, Engine::Object* parentLayer) {
    if (!Templates) {
        Engine::Log::Error("[ERR][LAYOUT] No template factory to make tiles from");
        return nullptr;
    }
    std::unique_ptr<Engine::Object> object = Templates->Build(TileTemplate, parentLayer);
    if (!object) {
        return nullptr;
    }
    object->SetName(TileName(layoutTile));
    object->SetLocalPosition(TilePosition(layoutTile, copyIndex, gridWidth, gridHeight));
    object->SetLocalScale({1.0f, 1.0f, 1.0f});
    object->SetLocalRotation(0.0f);
    // Fetched before the move below empties the unique_ptr; the object itself stays put, so the
    // pointer remains good under its new owner.
    Tiles::Tile* tile = object->GetComponent<Tiles::Tile>();
    if (tile) {
        tile->IsGatcha = layoutTile.IsStack();
    }
    parentLayer->AddChild(std::move(object));
    return tile;
}

void LayoutTileGeneration::SetUpOverLappingTiles() {
    if (!BoardTiles) {
        return;
    }
    std::vector<Tiles::Tile*>& tiles = BoardTiles->list;
    // Every ordered pair is offered, a tile with itself included, so AddIfOverlappingTile has to
    // decide what counts. The cost grows with the square: 90 tiles make 8100 calls.
    for (Tiles::Tile* a : tiles) {
        for (Tiles::Tile* b : tiles) {
            a->AddIfOverlappingTile(*b);
        }
    }
}

} // namespace QM::Layouts
