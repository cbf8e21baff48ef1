/*
 * Moves a tray of plain world sprites between a resting height and one out of view, and builds the
 * object tree such trays are made from. Showing and hiding both go through one slide helper, which
 * owns the single tween. The builder stores the glow and the first slot in the view, and the alert
 * and height methods later read those pointers and accept null for either.
 */
#include "gameplay/tray/BasicTileTrayView.h"

#include "engine/Runtime.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"

namespace QM::GamePlay {

void BasicTileTrayView::Slide(float from, float to) {
    // The old tween goes first, so two slides never drive the same object. The tray then jumps to
    // `from` wherever it was: a Hide during a Show starts at OnScreenY, not at the height reached
    // so far.
    _tween.Kill();
    Engine::Object* o = GetObject();
    Engine::Vec3 p = o->Position();
    o->SetPosition({p.x, from, p.z});
    // Without a runtime there is no tween system, so the tray lands on its destination at once.
    if (!GetRuntime()) {
        o->SetPosition({p.x, to, p.z});
        return;
    }
    _tween = Engine::Tweens::MoveY(Engine::TweenSystem::Of(*GetRuntime()), o, to, AnimationDuration);
}

void BasicTileTrayView::Show() {
    Slide(OffScreenY, OnScreenY);
}

void BasicTileTrayView::Hide() {
    Slide(OnScreenY, OffScreenY);
    StopTrayAlert();
}

void BasicTileTrayView::StartTrayAlert() {
    if (Glow) {
        Glow->GetObject()->SetActive(true);
    }
}

void BasicTileTrayView::StopTrayAlert() {
    if (Glow) {
        Glow->GetObject()->SetActive(false);
    }
}

bool BasicTileTrayView::AlertShown() const {
    return Glow && Glow->GetObject()->ActiveSelf();
}

// Built on the resting height, not the current one, so the answer is the same in mid-slide. A slot
// at local y 0 gives -5.9.
float BasicTileTrayView::TrayYForTiles() {
    // Tiles sit where the slots are once the tray is in place.
    return FirstSlot ? OnScreenY + FirstSlot->LocalPosition().y : OnScreenY;
}

BasicTileTrayView::Look BasicTileTrayView::DefaultLook(Engine::SpriteRegistry& sprites) {
    Look look;
    look.Bar = sprites.Intern("art/tray_bar");
    look.Slot = sprites.Intern("art/tray_slot");
    look.Glow = sprites.Intern("art/white");
    return look;
}

void BasicTileTrayView::Register(Engine::TemplateFactory& factory, const std::string& name, Look look) {
    // The look is captured by value because the factory may run this after Register has returned.
    factory.Register(name, [look] {
        auto root = std::make_unique<Engine::Object>("TileTrayView");
        auto* view = root->AddComponent<BasicTileTrayView>();
        root->SetLocalPosition({0.0f, view->OnScreenY, look.Z});
        // With the default look the width is 1.0 * 7 + 0.5 = 7.5 and the centre is -3 + 1.0 * 6 *
        // 0.5 = 0.
        const float width = look.SlotSpacing * static_cast<float>(look.Slots) + 0.5f;
        const float centre = look.FirstSlotX + look.SlotSpacing * static_cast<float>(look.Slots - 1) * 0.5f;

        auto glow = std::make_unique<Engine::Object>("Glow");
        // A larger z lies further back: glow at 0.02, bar at 0.01, slots at 0. The glow is also
        // 0.2 wider and 0.15 taller than the bar, so a rim of it shows around the edge.
        glow->SetLocalPosition({centre, 0.0f, 0.02f});
        glow->SetActive(false);
        view->Glow = glow->AddComponent<Engine::SpriteRenderer>();
        view->Glow->SetSprite(look.Glow);
        view->Glow->SetSize({width + 0.2f, 1.55f});
        view->Glow->SetColor(Engine::Color(0.9f, 0.15f, 0.12f, 0.55f));
        root->AddChild(std::move(glow));

        auto bar = std::make_unique<Engine::Object>("Bar");
        bar->SetLocalPosition({centre, 0.0f, 0.01f});
        auto* barSprite = bar->AddComponent<Engine::SpriteRenderer>();
        barSprite->SetSprite(look.Bar);
        barSprite->SetSize({width, 1.4f});
        root->AddChild(std::move(bar));

        for (int i = 0; i < look.Slots; ++i) {
            auto slot = std::make_unique<Engine::Object>("Slot_" + std::to_string(i));
            slot->SetLocalPosition({look.FirstSlotX + look.SlotSpacing * static_cast<float>(i), 0.0f, 0.0f});
            auto* sprite = slot->AddComponent<Engine::SpriteRenderer>();
            sprite->SetSprite(look.Slot);
            sprite->SetSize({0.96f, 1.05f});
            Engine::Object* placed = root->AddChild(std::move(slot));
            // With zero slots this never runs, and TrayYForTiles falls back to OnScreenY.
            if (i == 0) {
                view->FirstSlot = placed;
            }
        }
        return root;
    });
}

} // namespace QM::GamePlay
