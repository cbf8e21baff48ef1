/*
 * Declares one tab's component, whose parts are filled in from outside before InitializeButton
 * wires them.
 */
#pragma once

#include "contracts/MainMenuTabType.h"
#include "engine/Object.h"

namespace Engine {
class Animator;
class Button;
class Image;
class Text;
} // namespace Engine

namespace QM::Meta {

class BarItemData;
class MainMenuNotificationIcon;

// One tab of the menu's tab bar; its animation controller shows it selected or not by the integer
// "AnimationState".
class MainMenuBarItem : public Engine::Component {
public:
    // The numbers are what the tab's animation transitions compare with, so a change here needs
    // the same change there. 0 takes the selected look at once, 1 animates to it and 2 animates
    // back.
    enum class AnimationState : int32_t { Selected = 0, Highlight = 1, UnHighlight = 2 };
    static constexpr const char* ANIM_KEY = "AnimationState";

    // The pointers below may be null, since the methods test them before use, though a null
    // TabSpriteSo logs an error.
    Engine::Button* ItemButton = nullptr;
    Engine::Animator* ItemAnimator = nullptr;
    // Set this before InitializeButton, which copies it into the click listener.
    MainMenuTabType ItemType = MainMenuTabType::Home;
    QM::Meta::BarItemData* TabSpriteSo = nullptr;
    MainMenuNotificationIcon* NotificationIcon = nullptr;
    Engine::Image* NormalImg = nullptr;
    Engine::Image* SelectedImg = nullptr;
    Engine::Text* TabNameText = nullptr;

    void InitializeButton(IBarController* barController);
    void SetupItemUI();
    void SetAnimationState(AnimationState state);
    void HighlightTabButton() { SetAnimationState(AnimationState::Highlight); }
    void UnHighlightTabButton() { SetAnimationState(AnimationState::UnHighlight); }
    void Highlight() { HighlightTabButton(); }
    void UnHighlight() { UnHighlightTabButton(); }

private:
    IBarController* _barController = nullptr;
};

} // namespace QM::Meta
