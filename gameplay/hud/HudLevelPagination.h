#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace Engine {
class Image;
}

namespace QM::GamePlay {

class LevelCascadeInfo;

// The page dots of a level played on several boards: one dot per board, the board in play large and filled.
// A level of one board shows none.
class HudLevelPagination : public Engine::Component {
public:
    GamePlay::LevelCascadeInfo* LevelCascadeInfo = nullptr;
    std::vector<Engine::Object*> Pages;
    std::vector<Engine::Object*> PageFillImages;
    std::vector<Engine::Image*> GlowImages;
    Keel::Variables::Int* CompletedCascadeIndex = nullptr;

    void SetupUI();
    // A new board has begun: its dot fills and pulses.
    void UpdatePage();

protected:
    void Start() override { SetupUI(); }
    void OnDisable() override;

private:
    size_t Boards() const;
    int Current() const { return CompletedCascadeIndex ? CompletedCascadeIndex->GetValue() : 0; }

    Engine::TweenHandle _pageScaleSequence;
    Engine::TweenHandle _pageFillTween;
};

} // namespace QM::GamePlay
