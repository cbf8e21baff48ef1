#pragma once

#include "gameplay/tray/ITileTrayView.h"

#include "engine/render/DrawList.h"
#include "engine/tween/TweenHandle.h"

#include <string>
#include <vector>

namespace Engine {
class SpriteRegistry;
class SpriteRenderer;
class TemplateFactory;
} // namespace Engine

namespace QM::GamePlay {

// A plain on-screen tray of world sprites: a bar with one slot per place and a red glow for the one-free-slot
// alert. It slides up into place and down out of view; the first slot marks where tiles sit.
class BasicTileTrayView : public ITileTrayView {
public:
    float OnScreenY = -5.9f;
    float OffScreenY = -10.5f;
    float AnimationDuration = 0.3f;
    Engine::Object* FirstSlot = nullptr;
    Engine::SpriteRenderer* Glow = nullptr;

    void Show() override;
    void Hide() override;
    void StartTrayAlert() override;
    void StopTrayAlert() override;
    float TrayYForTiles() override;
    bool AlertShown() const;

    // The template: slots every `slotSpacing` from `firstSlotX`, at depth z (behind the tray's tiles).
    struct Look {
        Engine::SpriteId Bar = Engine::NoSprite;
        Engine::SpriteId Slot = Engine::NoSprite;
        Engine::SpriteId Glow = Engine::NoSprite;
        int Slots = 7;
        float FirstSlotX = -3.0f;
        float SlotSpacing = 1.0f;
        float Z = -30.0f;
    };
    static Look DefaultLook(Engine::SpriteRegistry& sprites);
    static void Register(Engine::TemplateFactory& factory, const std::string& name, Look look);

private:
    void Slide(float from, float to);
    Engine::TweenHandle _tween;
};

} // namespace QM::GamePlay
