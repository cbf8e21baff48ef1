#pragma once

#include "core/Asset.h"
#include "gameplay/layouts/LevelLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Object;
class TemplateFactory;
} // namespace Engine
namespace QM::Tiles {
class Tile;
class TileList;
} // namespace QM::Tiles

namespace QM::Layouts {

class TileLayer;

// Turns a layout into the objects of a board: one layer object per board layer, one tile object per board tile
// with its place, layer and board index, and the cover links between tiles. It knows nothing of images or play.
class LayoutTileGeneration : public Keel::Asset {
public:
    static constexpr const char* FallbackLayout = "layout101";

    // The tile template, by name in the factory.
    std::string TileTemplate = "BoardTile";
    const Engine::TemplateFactory* Templates = nullptr;
    Tiles::TileList* BoardTiles = nullptr;
    float MaxLayerZ = 0.0f;
    float LayerDepthZ = 1.5f;
    std::unique_ptr<LevelLayout> _levelLayout;

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    // The layer list, bottom layer first. A layout that is missing, damaged, empty or not a multiple of three
    // tiles is logged and the fallback layout is used; when that fails too the list is empty and no board is made.
    std::vector<TileLayer*> Generate(Engine::Object* levelObject, const std::string& layoutFileName);
    // Loads the layout (or the fallback); false when neither can be used.
    bool SetupLayout(const std::string& layoutFileName);
    std::vector<TileLayer*> GenerateTiles(Engine::Object* levelObject);
    TileLayer* CreateNewTileLayer(int32_t index, Engine::Object* parent);
    Tiles::Tile* CreateNewTile(const LayoutTile& layoutTile, int32_t copyIndex, float gridWidth, float gridHeight,
                               Engine::Object* parentLayer);
    void SetUpOverLappingTiles();

    // Why a layout cannot make a board, or empty when it can.
    static std::string Unplayable(const LevelLayout& layout);
    // The local position of a copy of a layout entry within its layer.
    static Engine::Vec3 TilePosition(const LayoutTile& tile, int32_t copyIndex, float gridWidth, float gridHeight);
    // The object name of an entry's tiles ("Tile:3,2", "Tile:3.5,2").
    static std::string TileName(const LayoutTile& tile);
};

} // namespace QM::Layouts
