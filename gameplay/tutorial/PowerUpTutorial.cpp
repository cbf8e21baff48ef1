/*
 * Plays the unlock tutorial of a power-up button and its undo variant. On the unlock level, if not
 * yet seen, Execute lights the spotlight, waits for a press and puts everything back; otherwise it
 * goes straight to PostTutorialSetup. The click listener sets IsButtonPressed, which WaitForPress
 * polls. ShowSpotlight records the button's old parent and the tiles it locks, and EndSpotlight
 * relies on those records, so the two must be called as a pair.
 */
#include "gameplay/tutorial/PowerUpTutorial.h"

#include "gameplay/powerups/PowerUp.h"
#include "gameplay/powerups/PowerUpButton.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tutorial/AutoTypeText.h"

#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"

#include <memory>

namespace QM::Tutorial {

namespace {

void Show(Engine::Object* o, bool on) {
    if (o) {
        o->SetActive(on);
    }
}

} // namespace

int32_t PowerUpTutorial::Level() const { return GameLevel ? GameLevel->GetValue() : 0; }

int32_t PowerUpTutorial::UnlockLevel() const { return PowerUp ? PowerUp->UnlockLevel : 0; }

void PowerUpTutorial::OnEnable() {
    // A non-zero listener id means the click is already hooked up, so enabling twice doesn't add a
    // second listener.
    if (Button && !listener_) {
        listener_ = Button->AddOnClick([this] { IsButtonPressed = true; });
    }
    // When the unlock level is played again after the tutorial was seen, Execute shows no
    // spotlight, so the free use is set up here.
    if (Level() == UnlockLevel() && Seen() && PowerUpButton) {
        PowerUpButton->SetupForFree();
    }
}

// The listener captures this object and must not stay on the button after it. Zeroing the id lets
// the next enable add it again.
void PowerUpTutorial::OnDisable() {
    if (Button && listener_) {
        Button->RemoveOnClick(listener_);
    }
    listener_ = 0;
}

void PowerUpTutorial::EnableButton() {
    if (ButtonAnimator) {
        ButtonAnimator->SetEnabled(true);
    }
    if (Button) {
        Button->SetInteractable(true);
    }
    Show(Overlay, false);
    Show(HandPointer, false);
}

void PowerUpTutorial::PostTutorialSetup() {
    // The HUD's start may come after the tutorial began; the spotlight stays until the press.
    if (showing_) {
        return;
    }
    SetRunning(false);
    if (Seen()) {
        EnableButton();
    }
    if (Button) {
        Button->SetInteractable(false);
    }
    // Beyond the unlock level the tutorial counts as seen even if it never ran: with an unlock
    // level of 5, playing level 8 sets the flag and enables the button.
    if (UnlockLevel() < Level()) {
        if (SeenFlag) {
            SeenFlag->SetValue(true);
        }
        EnableButton();
    }
}

void PowerUpTutorial::ShowSpotlight() {
    // Set first, so a call to PostTutorialSetup while the spotlight is up returns early.
    showing_ = true;
    Show(Overlay, true);
    Show(HandPointer, true);
    if (ButtonAnimator) {
        ButtonAnimator->SetEnabled(true);
    }
    Show(TextBgObject, true);
    if (PowerUpButton) {
        PowerUpButton->UpdatePowerUpState();
    }
    if (DescriptionText && PowerUp) {
        DescriptionText->AutoType(PowerUp->TutorialMessage);
    }
    SetHudLayer(TUTORIALLAYER);
    if (ButtonAnimator) {
        ButtonAnimator->SetTrigger(UnlockTrigger);
    }
    if (PowerUpButton) {
        PowerUpButton->SetupForFree();
    }
    if (Button) {
        Engine::Object* button = Button->GetObject();
        Engine::Object* from = button->Parent();
        // Parent and index are read before the move below changes them. The parent is kept as a
        // handle because it may be destroyed before the button goes back.
        previousParent_ = from ? from->GetHandle() : Engine::Handle<Engine::Object>();
        previousIndex_ = button->SiblingIndex();
        if (Spotlight && from && from->Parent()) {
            // The spotlight takes the place of the button's container, so the button stays where it was.
            Engine::RectTransform rect = from->Parent()->Rect();
            // This changes a copy, so the outer container itself doesn't move. With that container
            // at (0, 100) and the button's own at (0, -30), the spotlight lands at (0, 70).
            rect.anchoredPosition.x += from->Rect().anchoredPosition.x;
            rect.anchoredPosition.y += from->Rect().anchoredPosition.y;
            Spotlight->Rect() = rect;
            Show(Spotlight, true);
            button->SetParent(Spotlight);
            button->SetAsLastSibling();
        }
        // The spotlighted button must take the press that ends the tutorial.
        Button->SetInteractable(true);
    }
    untouchable_.clear();
    if (BoardTiles) {
        for (Tiles::Tile* t : BoardTiles->list) {
            // Tiles whose touch was already off are left out of the list, so EndSpotlight won't
            // switch on a tile that something else had locked.
            if (t->MacroState() == Tiles::TileMacroState::Normal && t->IsTouchEnabled) {
                t->IsTouchEnabled = false;
                untouchable_.push_back(t->HandleAs<Tiles::Tile>());
            }
        }
    }
}

void PowerUpTutorial::EndSpotlight() {
    showing_ = false;
    if (Button) {
        // The button leaves the spotlight before the spotlight is hidden, otherwise it would
        // vanish with it. If the old parent is gone, the button stays where it is.
        if (Engine::Object* parent = previousParent_.Get()) {
            Button->GetObject()->SetParent(parent, previousIndex_);
        }
    }
    Show(Spotlight, false);
    Show(HandPointer, false);
    Show(Overlay, false);
    Show(TextBgObject, false);
    if (DescriptionText) {
        // Typing is stopped before the label is cleared; still running, it would write the message
        // back on its next step.
        DescriptionText->SkipAutoTyping();
        DescriptionText->ResetText();
    }
    SetHudLayer(DEFAULT);
    for (const Engine::Handle<Tiles::Tile>& h : untouchable_) {
        if (Tiles::Tile* t = h.Get()) {
            t->IsTouchEnabled = true;
        }
    }
    untouchable_.clear();
}

// A press during the first wait isn't lost, as the flag stays set, but the routine ends only after
// that wait. It also ends when the tutorial is destroyed, so the caller must check its own handle
// afterwards.
Engine::Routine PowerUpTutorial::WaitForPress(float firstWait) {
    Engine::Handle<PowerUpTutorial> self = HandleAs<PowerUpTutorial>();
    co_await Engine::WaitSeconds(firstWait);
    // Polled by hand: a wait whose predicate captures a handle inside the co_await expression is miscompiled.
    while (self.Get() && !self.Get()->IsButtonPressed) {
        co_await Engine::NextFrame();
    }
}

Engine::Routine PowerUpTutorial::Execute() {
    if (Level() != UnlockLevel() || Seen()) {
        PostTutorialSetup();
        co_return;
    }
    Engine::Handle<PowerUpTutorial> self = HandleAs<PowerUpTutorial>();
    SetRunning(true);
    // Saved at once, so an interrupted tutorial does not come back.
    if (SeenFlag) {
        SeenFlag->SetValue(true);
    }
    // Cleared before the wait, or a press made earlier would end the tutorial without a new one.
    IsButtonPressed = false;
    ShowSpotlight();
    co_await WaitForPress(1.0f);
    if (PowerUpTutorial* t = self.Get()) {
        // EndSpotlight must come first: it clears the showing flag, without which
        // PostTutorialSetup would return at once.
        t->EndSpotlight();
        t->PostTutorialSetup();
    }
}

// Walks the list from the back and considers just the last tile in the normal state, then returns
// whether or not it could be tapped.
void UndoTutorial::TapLastPlainTile() {
    if (!BoardTiles) {
        return;
    }
    for (auto it = BoardTiles->list.rbegin(); it != BoardTiles->list.rend(); ++it) {
        Tiles::Tile* t = *it;
        if (t->MacroState() != Tiles::TileMacroState::Normal) {
            continue;
        }
        // Only a free tile may be sent; a covered last tile leaves the tray empty.
        std::shared_ptr<Tiles::StateMachine::TileState> state = t->StatePtr();
        // The state is held by a shared pointer, so it outlives its own OnClick even if the tile
        // changes state during the call.
        if (state && state->IsOnBoard() && !state->IsInTray() && !t->HasOverLappingTiles()) {
            state->OnClick();
        }
        return;
    }
}

// Unlike the base version, the seen flag is saved after the opening half second, so a tutorial
// destroyed in that time can still show later. The tap comes before the spotlight, which locks the
// normal tiles.
Engine::Routine UndoTutorial::Execute() {
    if (Level() != UnlockLevel() || Seen()) {
        PostTutorialSetup();
        co_return;
    }
    Engine::Handle<UndoTutorial> self = HandleAs<UndoTutorial>();
    SetRunning(true);
    co_await Engine::WaitSeconds(0.5);
    UndoTutorial* t = self.Get();
    if (!t) {
        co_return;
    }
    t->TapLastPlainTile();
    if (t->SeenFlag) {
        t->SeenFlag->SetValue(true);
    }
    t->IsButtonPressed = false;
    t->ShowSpotlight();
    co_await t->WaitForPress(1.0f);
    if (UndoTutorial* u = self.Get()) {
        u->EndSpotlight();
        // PostTutorialSetup isn't run on this path, so the button stays pressable, as
        // ShowSpotlight left it.
        u->SetRunning(false);
    }
}

} // namespace QM::Tutorial
