#pragma once

#include "contracts/MainMenuTabType.h"
#include "engine/Object.h"

namespace QM::Monetization {

// The shop page of the main menu. It hands the tab calls to the shop placed on the page (`Shop`); without one the
// page shows only its closed sign.
class StoreView : public Engine::Component, public QM::Meta::ITab {
public:
    Engine::Object* Content = nullptr;
    QM::Meta::ITab* Shop = nullptr;
    bool IsMainMenuShop = false;

    void InitializeTab() override {
        IsMainMenuShop = true;
        if (Shop) {
            Shop->InitializeTab();
        }
    }
    void OnTabSelected() override {
        if (Shop) {
            Shop->OnTabSelected();
        } else if (Content) {
            Content->SetActive(true);
        }
    }
    void OnTabDeSelected() override {
        if (Shop) {
            Shop->OnTabDeSelected();
        } else if (Content) {
            Content->SetActive(false);
        }
    }
};

} // namespace QM::Monetization
