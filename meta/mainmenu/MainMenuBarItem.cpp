/*
 * Binds one tab to its type: the sprites and name are looked up by that type, the badge is told
 * it, and clicks report it to the bar controller. Later changes of look only set an integer on the
 * animator.
 */
#include "meta/mainmenu/MainMenuBarItem.h"

#include "engine/Log.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/mainmenu/BarItemData.h"
#include "meta/mainmenu/MainMenuNotificationIcon.h"

#include <string>

namespace QM::Meta {

void MainMenuBarItem::InitializeButton(IBarController* barController) {
    _barController = barController;
    if (NotificationIcon) {
        NotificationIcon->Init(ItemType);
    }
    if (ItemButton) {
        // Clearing first keeps a repeated call from reporting one click twice.
        ItemButton->RemoveAllOnClick();
        const MainMenuTabType type = ItemType;
        // The listener keeps the plain controller pointer, so the controller must live as long as
        // the listener can fire.
        ItemButton->AddOnClick([barController, type] {
            if (barController) {
                barController->OnTabButtonPressed(type);
            }
        });
    }
    SetupItemUI();
}

void MainMenuBarItem::SetupItemUI() {
    const BarItemData::BarItem* item = TabSpriteSo ? TabSpriteSo->GetSpriteData(ItemType) : nullptr;
    // A type without an entry leaves the pictures and the name as they were.
    if (!item) {
        Engine::Log::Error("BAR ITEM SPRITE SO DOESN'T CONTAIN TYPE ::::: " + std::string(MainMenuTabName(ItemType)));
        return;
    }
    if (NormalImg) {
        NormalImg->SetSprite(item->NormalSprite);
    }
    if (SelectedImg) {
        SelectedImg->SetSprite(item->SelectionSprite);
    }
    if (TabNameText) {
        TabNameText->SetText(item->TabName);
    }
}

void MainMenuBarItem::SetAnimationState(AnimationState state) {
    if (ItemAnimator) {
        ItemAnimator->SetInteger(ANIM_KEY, static_cast<int>(state));
    }
}

} // namespace QM::Meta
