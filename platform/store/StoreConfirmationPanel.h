#pragma once

#include "engine/Handle.h"
#include "platform/store/LocalPlatformStore.h"

#include <functional>
#include <string>

namespace Engine {
class Object;
class Runtime;
} // namespace Engine

namespace Platform::Store {

// The desktop stand-in of the phone's purchase sheet: a panel over the game with the product's title and price,
// "Buy", "Cancel" and the failures a real store can answer. Like the sheet it takes the focus: the game hears a
// pause when it opens and a resume when it is answered.
class StoreConfirmationPanel {
public:
    static constexpr int SortingOrder = 32000;

    explicit StoreConfirmationPanel(Engine::Runtime& runtime) : runtime_(runtime) {}
    ~StoreConfirmationPanel();

    // The presenter the desktop store answers its purchases with.
    LocalPlatformStore::Presenter Presenter();
    void Show(const Product& product, std::function<void(PurchaseAnswer)> answer);
    bool IsShowing() const;
    // Answers as a tap on the panel's button of that answer would.
    void Answer(PurchaseAnswer answer);

private:
    void Build(const Product& product);

    Engine::Runtime& runtime_;
    Engine::Handle<Engine::Object> root_;
    std::function<void(PurchaseAnswer)> answer_;
};

} // namespace Platform::Store
