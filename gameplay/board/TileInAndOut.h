#pragma once

#include "engine/Object.h"

namespace QM::Tiles {
class TileConstants;
}

namespace QM::GamePlay {

// A side slide of a group of tiles, for content use: in from a little to the right, out a little to the left.
class TileInAndOut : public Engine::Component {
public:
    Tiles::TileConstants* TileConstants = nullptr;
    float animationInDuration = 0.4f;
    float animationOutDuration = 0.4f;
    // Screen width in pixels the slide distances are taken from.
    float ScreenWidth = 1080.0f;

    void ShowTiles();
    void HideTiles();

protected:
    void OnEnable() override;

private:
    Engine::Vec3 _originalPosition;
};

} // namespace QM::GamePlay
