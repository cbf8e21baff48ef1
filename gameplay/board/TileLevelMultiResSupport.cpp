/*
 * Makes room for the banner and fits the tile board into a marked world-space area. Awake runs the
 * banner step, while AdjustLayout waits to be called, since it measures tiles already on the
 * board. It turns the two markers into world points, keeps them for the getters, derives one
 * scale, publishes it through LayoutScale and then moves and scales the board object.
 */
#include "gameplay/board/TileLevelMultiResSupport.h"

#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileConstants.h"
#include "gameplay/tiles/TileList.h"

#include "engine/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QM::GamePlay {
namespace {

// A world marker's position, or the pivot of a screen anchor seen through the main camera.
Engine::Vec2 AnchorWorld(const Engine::Object& anchor) {
    Engine::Vec2 canvas;
    if (anchor.IsRect() && anchor.GetRuntime() && Engine::RectLayout::CanvasPivot(&anchor, canvas)) {
        return Engine::MainCameraView(*anchor.GetRuntime()).CanvasToWorld(canvas);
    }
    const Engine::Vec3 p = anchor.Position();
    return {p.x, p.y};
}

} // namespace

// The top edge stays put. With a pivot of 0.5 and a banner of 100, the height drops by 100 and the
// pivot rises by 50. Each call subtracts the height again.
void TileLevelMultiResSupport::AdjustForBanner() {
    if (!BannerAdjuster || !BannerStatus || !BannerStatus->GetValue()) {
        return;
    }
    const float h = BannerHeight ? BannerHeight->GetValue() : 0.0f;
    // Raising the lower edge alone: the rectangle loses h of height and its pivot moves up by its share.
    Engine::RectTransform& rect = BannerAdjuster->Rect();
    rect.sizeDelta.y -= h;
    rect.anchoredPosition.y += h * (1.0f - rect.pivot.y);
}

void TileLevelMultiResSupport::AdjustLayout() {
    Engine::Object* board = LevelObject ? LevelObject : GetObject();
    if (!board || !TopRight || !BottomLeft || !BoardTiles || BoardTiles->Count() == 0) {
        return;
    }
    const Engine::Vec2 tr = AnchorWorld(*TopRight);
    const Engine::Vec2 bl = AnchorWorld(*BottomLeft);
    _topRight = {tr.x, tr.y};
    _bottomLeft = {bl.x, bl.y};

    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    for (const Tiles::Tile* tile : BoardTiles->list) {
        const Engine::Vec3 p = tile->GetObject()->Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Tile positions are centres, so half a unit is added on each side. Centres from -3 to 2 give
    // 3.5, so an area 6.3 wide yields a horizontal scale of 0.9.
    const float halfWidth = std::max(std::fabs(minX - 0.5f), std::fabs(maxX + 0.5f));
    const float height = (maxY + 0.5f) - (minY - 0.5f);
    const float sx = (tr.x - bl.x) / (2.0f * halfWidth);
    const float sy = (tr.y - bl.y) / height;
    static const Tiles::TileConstants fallback;
    const Tiles::TileConstants& c = TileConstants ? *TileConstants : fallback;
    float scale = std::clamp(std::min(sx, sy), c.MinScaleFactor, c.MaxScaleFactor);
    // A NaN passes through clamp unchanged, so it is caught here before it reaches LayoutScale or
    // the board.
    if (!std::isfinite(scale) || scale <= 0.0f) {
        Engine::Log::Error("[ERR][BOARD] The board area gives no usable scale; the board keeps scale 1");
        scale = 1.0f;
    }
    if (LayoutScale) {
        LayoutScale->SetValue(scale);
    }
    const float areaMiddle = tr.y + (bl.y - tr.y) * 0.5f;
    const float boardMiddle = (maxY + 0.5f) + ((minY - 0.5f) - (maxY + 0.5f)) * 0.5f;
    Engine::Vec3 p = board->LocalPosition();
    p.y += areaMiddle - boardMiddle;
    board->SetLocalPosition(p);
    // The factor multiplies the current local scale instead of replacing it.
    board->SetLocalScale(board->LocalScale() * scale);
}

} // namespace QM::GamePlay
