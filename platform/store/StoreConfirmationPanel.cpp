/*
 * Shows a purchase as a sheet over the game and turns the tapped button into the store's answer.
 * The store calls the function from Presenter, which leads to Show; that keeps the reply callback,
 * builds the objects and reports the app as unfocused and paused. A tap leads to Answer, which
 * takes the sheet down, reports the app as running again and then calls the reply. The kept
 * callback doubles as the busy mark, so one sheet at most is up.
 */
#include "platform/store/StoreConfirmationPanel.h"

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Platform::Store {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;

// Anchors and pivot sit in the middle, so `at` runs from the parent's centre to the child's. On
// the 820-high sheet, children must therefore stay within 410 either way.
Object* Box(Object* parent, const std::string& name, Vec2 at, Vec2 size) {
    Object* o = parent->CreateChild(name);
    o->SetIsRect(true);
    auto& r = o->Rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
}

Engine::Image* Solid(Object* o, Color color, float radius) {
    auto* image = o->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
}

Engine::Text* Label(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                    Color color, bool bold) {
    Object* o = Box(parent, name, at, size);
    auto* label = o->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(font);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetAlignment(Engine::TextAlignH::Center, Engine::TextAlignV::Middle);
    label->SetBestFit(true, font * 0.5f);
    // Captions lie on top of their buttons, so they must let the tap through.
    label->SetRaycastTarget(false);
    return label;
}

constexpr Color Sheet = Color::FromRgb(0xf7f7f7);
constexpr Color Ink = Color::FromRgb(0x202124);
constexpr Color Grey = Color::FromRgb(0x5f6368);
constexpr Color Green = Color::FromRgb(0x01875f);
constexpr Color Light = Color::FromRgb(0xe8eaed);

} // namespace

// A sheet that is still up goes with the panel, and its reply is dropped without being called.
StoreConfirmationPanel::~StoreConfirmationPanel() {
    if (Object* root = root_.Get()) {
        root->Destroy();
    }
}

// The returned function holds this panel's address, so the panel must outlive its use by the
// store.
LocalPlatformStore::Presenter StoreConfirmationPanel::Presenter() {
    return [this](const Product& product, std::function<void(PurchaseAnswer)> answer) {
        Show(product, std::move(answer));
    };
}

bool StoreConfirmationPanel::IsShowing() const { return static_cast<bool>(root_); }

void StoreConfirmationPanel::Show(const Product& product, std::function<void(PurchaseAnswer)> answer) {
    if (answer_) {
        // One sheet at a time: a second request while one shows is refused like a busy store.
        answer(PurchaseAnswer::Unknown);
        return;
    }
    answer_ = std::move(answer);
    Build(product);
    runtime_.App().RaiseFocus(false);
    runtime_.App().RaisePause(true);
}

void StoreConfirmationPanel::Answer(PurchaseAnswer answer) {
    // A second click after the first finds no callback and does nothing, so each purchase is
    // answered at most once.
    if (!answer_) {
        return;
    }
    // The reply runs last, from a local copy, with the panel already free: it may call Show again
    // at once. The member is cleared by hand because a moved-from std::function need not be empty.
    auto reply = std::move(answer_);
    answer_ = nullptr;
    if (Object* root = root_.Get()) {
        root->Destroy();
    }
    root_.Reset();
    // Mirrors Show in reverse order: pause ends first, then focus returns.
    runtime_.App().RaisePause(false);
    runtime_.App().RaiseFocus(true);
    reply(answer);
}

void StoreConfirmationPanel::Build(const Product& product) {
    Object* root = runtime_.PersistentRoot()->CreateChild("StoreConfirmationPanel");
    root->SetIsRect(true);
    auto& r = root->Rect();
    // Anchors from corner to corner with no size difference stretch the root over its whole
    // parent.
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.sizeDelta = {0.0f, 0.0f};
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(SortingOrder);
    root_ = root->GetHandle();

    Object* dim = Box(root, "Dim", {0.0f, 0.0f}, {4000.0f, 4000.0f});
    Solid(dim, Color(0.0f, 0.0f, 0.0f, 0.6f), 0.0f); // takes every tap beneath the sheet

    Object* sheet = Box(root, "Sheet", {0.0f, -560.0f}, {1040.0f, 820.0f});
    Solid(sheet, Sheet, 36.0f);
    Label(sheet, "Store", {0.0f, 340.0f}, {900.0f, 60.0f}, "Desktop Store", 40.0f, Grey, false);
    // Falls back to the product id when there is no title to show. The store presents only
    // products with metadata, so the dash used as price below is for other callers.
    const std::string title = product.metadata && !product.metadata->localizedTitle.empty()
                                  ? product.metadata->localizedTitle
                                  : product.definition.id;
    Label(sheet, "Title", {0.0f, 250.0f}, {940.0f, 90.0f}, title, 60.0f, Ink, true);
    const std::string price = product.metadata
                                  ? product.metadata->isoCurrencyCode + " " + product.metadata->localizedPrice
                                  : std::string("-");
    Label(sheet, "Price", {0.0f, 150.0f}, {940.0f, 80.0f}, price, 56.0f, Ink, false);

    // Each button passes its fixed answer to Answer. The caption is kept 30 narrower and 20 lower
    // than the button, so Buy at 900 by 130 gets 870 by 110 for its text.
    auto button = [&](const std::string& name, Vec2 at, Vec2 size, Color fill, Color ink, const std::string& text,
                      PurchaseAnswer answer) {
        Object* o = Box(sheet, name, at, size);
        Solid(o, fill, 24.0f);
        auto* b = o->AddComponent<Engine::Button>();
        b->AddOnClick([this, answer]() { Answer(answer); });
        Label(o, "Caption", {0.0f, 0.0f}, {size.x - 30.0f, size.y - 20.0f}, text, 48.0f, ink, true);
    };
    button("Buy", {0.0f, 20.0f}, {900.0f, 130.0f}, Green, Color::White(), "Buy", PurchaseAnswer::Complete);
    button("Cancel", {0.0f, -130.0f}, {900.0f, 110.0f}, Light, Ink, "Cancel", PurchaseAnswer::Cancel);
    Label(sheet, "FailuresCaption", {0.0f, -240.0f}, {900.0f, 50.0f}, "Answer with a failure:", 34.0f, Grey, false);
    // Centres 230 apart with a width of 220 leave gaps of 10. The row spans -455 to 455, inside
    // the sheet's 520 on either side.
    const float w = 220.0f;
    button("Declined", {-345.0f, -320.0f}, {w, 90.0f}, Light, Ink, "Declined", PurchaseAnswer::Decline);
    button("Unavailable", {-115.0f, -320.0f}, {w, 90.0f}, Light, Ink, "Unavailable", PurchaseAnswer::Unavailable);
    button("Error", {115.0f, -320.0f}, {w, 90.0f}, Light, Ink, "Error", PurchaseAnswer::Unknown);
    // This closes the sheet and resumes the app like the others, but the store then tells the game
    // nothing, which shows how it copes with a purchase that never ends.
    button("NoAnswer", {345.0f, -320.0f}, {w, 90.0f}, Light, Ink, "No answer", PurchaseAnswer::NoAnswer);
}

} // namespace Platform::Store
