/*
 * Registers a factory recipe that builds the tray's object tree and wires it to a TileTrayView.
 * Registering builds nothing: it stores a lambda, and a run of that lambda makes a new canvas
 * root, under it the banner adjuster, and under that the inner container holding the glow, bar,
 * slots and button. The widgets and the shared variables from the assets are then copied into the
 * view as plain pointers, and the finished root is handed to the caller.
 */
#include "gameplay/trayview/TileTrayViewTemplate.h"

#include "gameplay/trayview/TileTrayRedBarIndicator.h"
#include "gameplay/trayview/TileTrayView.h"
#include "shell/widgets/ViewBuilder.h"

#include "engine/scene/TemplateFactory.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace QM::GamePlay {

namespace {

using UI::ViewBuilder;

// With raycasts off, the picture doesn't catch taps meant for a button. The image is returned so
// the caller can go on to tint it, as the eighth slot does.
Engine::Image* Decor(const ViewBuilder& b, Engine::Object* o, const std::string& art, bool sliced = false) {
    Engine::Image* image = b.Art(o, art, sliced);
    image->SetRaycastTarget(false);
    return image;
}

} // namespace

void TileTrayViewTemplate::Register(Engine::TemplateFactory& factory, const std::string& name,
                                    const UI::ViewBuilder& builder, TileTrayViewAssets a) {
    const UI::ViewBuilder* b = &builder;
    // The assets are captured by value, which keeps both animator controllers alive through their
    // shared pointers. The builder and the variables inside the assets are held as plain pointers,
    // so they must outlive the registration.
    factory.Register(name, [b, a] {
        std::unique_ptr<Engine::Object> root = b->CanvasRoot("TileTrayView", SortingOrder);
        auto* view = root->AddComponent<TileTrayView>();

        // The adjuster has no height and is anchored and pivoted at the bottom centre, so the
        // inner container's y counts up from the screen's bottom edge: the default 252 puts the
        // tray's middle 252 units above it.
        Engine::Object* adjuster =
            ViewBuilder::Box(root.get(), "BannerAdjuster", {0.0f, 0.0f}, {1080.0f, 0.0f}, {0.5f, 0.0f});
        adjuster->Rect().pivot = {0.5f, 0.0f};
        Engine::Object* inner =
            ViewBuilder::Box(adjuster, "InnerContainer", {0.0f, a.OnScreenY}, {1080.0f, 200.0f}, {0.5f, 0.0f});

        Engine::Object* glow = ViewBuilder::Box(inner, "Glow", {0.0f, 0.0f}, {1000.0f, 190.0f});
        Engine::Image* glowImage = ViewBuilder::Solid(glow, Engine::Color(0.92f, 0.16f, 0.12f, 0.35f), 36.0f);
        glowImage->SetRaycastTarget(false);
        // The glow starts hidden. The indicator and the view both receive this same object.
        glow->SetActive(false);

        Engine::Object* bar = ViewBuilder::Box(inner, "Bar", {0.0f, 0.0f}, {1000.0f, 170.0f});
        Decor(*b, bar, "tray_bar", true);

        // Every slot is made at the container's origin. The view's Start calls LayoutSlots, which
        // moves them under the tray's tile places.
        std::vector<Engine::Object*> slots;
        for (int i = 0; i < 8; ++i) {
            Engine::Object* slot = ViewBuilder::Box(inner, "Slot_" + std::to_string(i), {0.0f, 0.0f}, {118.0f, 127.0f});
            Engine::Image* face = Decor(*b, slot, "tray_slot");
            if (i == 7) {
                // The eighth slot, once given, keeps a warm tint so the player sees the tray has grown.
                face->SetColor(Engine::Color::FromRgb(0xffe6a8));
            }
            slots.push_back(slot);
        }
        // The last slot is also the extra one: Slots[7] and ExtraSlot are one object. Hidden here,
        // it leaves seven open slots showing. The index 7 in the loop and the count of 8 must
        // change together.
        Engine::Object* extra = slots.back();
        extra->SetActive(false);

        Engine::Object* buttonObject = ViewBuilder::Box(inner, "ExtraSlotButton", {0.0f, 0.0f}, {118.0f, 127.0f});
        auto* button = buttonObject->AddComponent<Engine::Button>();
        // The button's own face takes the taps; the lock look over it only shows.
        ViewBuilder::Solid(buttonObject, Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        Engine::Object* lock = ViewBuilder::Fill(buttonObject, "Lock");
        // The badge is a child of the lock, so this one group's alpha covers both.
        lock->AddComponent<Engine::CanvasGroup>();
        Decor(*b, lock, "tray_slot_locked");
        Engine::Object* badge = ViewBuilder::Box(lock, "Badge", {36.0f, 42.0f}, {46.0f, 46.0f});
        Decor(*b, badge, "icon_plus");
        auto* extraAnimator = buttonObject->AddComponent<Engine::Animator>();
        if (a.ExtraSlotAnimation) {
            extraAnimator->SetController(a.ExtraSlotAnimation);
        }
        // Off until something enables it, so no lock animation plays on a newly built tray, with
        // or without a controller.
        extraAnimator->SetEnabled(false);

        // The alert animator sits on the container while the extra slot's sits on the button, so
        // each can be switched on and off without touching the other.
        auto* red = inner->AddComponent<TileTrayRedBarIndicator>();
        auto* redAnimator = inner->AddComponent<Engine::Animator>();
        if (a.RedAlertAnimation) {
            redAnimator->SetController(a.RedAlertAnimation);
        }
        redAnimator->SetEnabled(false);
        red->TileTrayAnimator = redAnimator;
        red->Glow = glow;
        red->ApplicationPause = a.ApplicationPause;

        // The view was added before its children existed, so its pointers are null up to here and
        // nothing running inside AddComponent can use them.
        view->InnerContainer = inner;
        view->BannerAdjuster = adjuster;
        view->FirstSlot = slots.front();
        view->Slots = slots;
        view->ExtraSlot = extra;
        view->TrayBar = bar;
        view->AlertGlow = glow;
        view->BannerStatus = a.BannerStatus;
        view->BannerHeight = a.BannerHeight;
        view->OnScreenY = a.OnScreenY;
        view->OffScreenY = a.OffScreenY;
        view->AnimationDuration = a.AnimationDuration;
        view->ExtraSlotAnimator = extraAnimator;
        view->Gamelevel = a.GameLevel;
        view->ExtraTileUnlockLevel = a.ExtraTileUnlockLevel;
        view->TotalSlotsAvailable = a.TotalSlotsAvailable;
        view->HasUnlockedExtraSlotRV = a.HasUnlockedExtraSlotRV;
        view->HasSeenExtraSlotRv = a.HasSeenExtraSlotRv;
        view->HasBoughtExtraSlot = a.HasBoughtExtraSlot;
        view->HasGottenFreeSlot = a.HasGottenFreeSlot;
        view->AnimationSeen = a.AnimationSeen;
        view->ExtraSlotAdButton = button;
        view->PlacementKey = a.PlacementKey;
        view->RewardedAd = a.RewardedAd;
        view->ShowGenericFloater = a.ShowGenericFloater;
        view->TileTrayRedBarIndicator = red;
        view->AnalyticsSystem = a.Analytics;
        view->Tray = a.Tray;
        view->SlotSpacing = a.SlotSpacing;
        return root;
    });
}

} // namespace QM::GamePlay
