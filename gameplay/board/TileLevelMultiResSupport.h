#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"

namespace QM::Tiles {
class TileConstants;
class TileList;
} // namespace QM::Tiles

namespace QM::GamePlay {

// Fits a board to the area between two corner markers: the board stays centred on x = 0, the wider side decides
// the horizontal scale, the scale is clamped to the content's range, and the board is moved to the middle of the
// area's height. The scale found is the board scale every tile reads.
class TileLevelMultiResSupport : public Engine::Component {
public:
    Engine::Object* LevelObject = nullptr;
    Engine::Object* TopRight = nullptr;
    Engine::Object* BottomLeft = nullptr;
    Engine::Object* BannerAdjuster = nullptr;
    Tiles::TileList* BoardTiles = nullptr;
    Keel::Variables::Float* LayoutScale = nullptr;
    Keel::Variables::Float* BannerHeight = nullptr;
    Keel::Variables::Bool* BannerStatus = nullptr;
    Tiles::TileConstants* TileConstants = nullptr;

    void AdjustLayout();
    void AdjustForBanner();

    float TopRightX() const { return _topRight.x; }
    float BottomLeftY() const { return _bottomLeft.y; }

protected:
    void Awake() override { AdjustForBanner(); }

private:
    Engine::Vec2 _topRight;
    Engine::Vec2 _bottomLeft;
};

} // namespace QM::GamePlay
