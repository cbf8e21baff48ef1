#pragma once

#include "contracts/MainMenuTabType.h"
#include "engine/Object.h"

namespace QM::Monetization {

// The shop page of the main menu. Until the shop is built the page shows only its closed sign.
class StoreView : public Engine::Component, public QM::Meta::ITab {
public:
    Engine::Object* Content = nullptr;
    bool IsMainMenuShop = false;

    void InitializeTab() override { IsMainMenuShop = true; }
    void OnTabSelected() override {
        if (Content) {
            Content->SetActive(true);
        }
    }
    void OnTabDeSelected() override {
        if (Content) {
            Content->SetActive(false);
        }
    }
};

} // namespace QM::Monetization
