/*
 * Shows a random praise text in a random colour on a single shared banner. ShowBanner draws the
 * text, the colour and the chance, then PlayAffirmationBanner reuses the banner or makes it from
 * its template. CanPlay is the lock between the two ends of a showing: it is cleared when the
 * banner appears and set again by HideBanner.
 */
#include "gameplay/hud/AffirmationBannerData.h"

#include "core/variables/Variables.h"
#include "engine/Random.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace QM::GamePlay {

Engine::Handle<AffirmationBanner>& AffirmationBanner::AffirmationBannerObject() {
    // The static handle is shared by all callers and outlasts any one banner, so users must check
    // what Get returns.
    static Engine::Handle<AffirmationBanner> banner;
    return banner;
}

void AffirmationBanner::PlayAffirmationBanner(const Engine::TemplateFactory& templates,
                                              const std::string& bannerTemplate, const std::string& text,
                                              Engine::Color colour) {
    Engine::Handle<AffirmationBanner>& handle = AffirmationBannerObject();
    AffirmationBanner* banner = handle.Get();
    // A banner already marked for destruction can still be reached through the handle, so it
    // counts as gone.
    if (!banner || banner->GetObject()->IsDestroyPending()) {
        Engine::Object* made = templates.Instantiate(bannerTemplate, nullptr);
        // The true argument includes inactive objects, which matters because the template's root
        // starts inactive.
        banner = made ? made->GetComponentInChildren<AffirmationBanner>(true) : nullptr;
        if (!banner) {
            handle.Reset();
            return;
        }
        handle = banner->HandleAs<AffirmationBanner>();
        if (banner->Canvas && banner->GetRuntime()) {
            banner->Canvas->SetWorldCamera(Engine::FindMainCamera(*banner->GetRuntime()));
        }
        banner->CanPlay = true;
    }
    if (!banner->CanPlay) {
        return;
    }
    if (banner->Text) {
        banner->Text->SetText(text);
    }
    if (banner->BannerImage) {
        // Only the hue is replaced; the image keeps the alpha it has.
        banner->BannerImage->SetColor(colour.WithAlpha(banner->BannerImage->Alpha()));
    }
    // Activated after the text and colour are set, so it does not appear with those of the
    // previous showing.
    banner->GetObject()->SetActive(true);
    banner->CanPlay = false;
    if (banner->Canvas) {
        banner->Canvas->SetSortingLayerName(SortingLayer);
        banner->Canvas->SetSortingOrder(SortingOrder);
    }
}

void AffirmationBanner::HideBanner() {
    GetObject()->SetActive(false);
    CanPlay = true;
}

void AffirmationBannerData::Configure(const nlohmann::json& fields) {
    if (auto it = fields.find("TextList"); it != fields.end() && it->is_array()) {
        std::vector<std::string> texts;
        for (const auto& t : *it) {
            if (t.is_string()) {
                texts.push_back(t.get<std::string>());
            }
        }
        // The list is replaced, not extended. If no entry is a string it ends up empty, and
        // ShowBanner then shows nothing.
        TextList = std::move(texts);
    }
    if (auto it = fields.find("ColorList"); it != fields.end() && it->is_array()) {
        std::vector<Engine::Color> colours;
        for (const auto& c : *it) {
            if (!c.is_string()) {
                continue;
            }
            std::string hex = c.get<std::string>();
            if (!hex.empty() && hex[0] == '#') {
                hex.erase(0, 1);
            }
            uint32_t rgb = 0;
            // Accepts exactly six hex digits after an optional '#', so "#4f9d4a" and "4f9d4a" give
            // the same colour. A shorter form such as "#fff" is dropped without affecting the
            // other entries.
            if (hex.size() == 6 && std::from_chars(hex.data(), hex.data() + 6, rgb, 16).ptr == hex.data() + 6) {
                colours.push_back(Engine::Color::FromRgb(rgb));
            }
        }
        ColorList = std::move(colours);
    }
    Keel::Variables::ReadField(fields, "AffirmationBanner", AffirmationBanner, name());
}

void AffirmationBannerData::ShowBanner() {
    if (TextList.empty() || ColorList.empty() || !Templates) {
        return;
    }
    // The upper bound is exclusive, so the size itself is never drawn; the check above rules out
    // an empty range.
    const int text = Engine::Random::Range(0, static_cast<int>(TextList.size()));
    const int colour = Engine::Random::Range(0, static_cast<int>(ColorList.size()));
    if (Engine::Random::Range(0, 4) != 1) {
        return;
    }
    AffirmationBanner::PlayAffirmationBanner(*Templates, AffirmationBanner, TextList[static_cast<size_t>(text)],
                                             ColorList[static_cast<size_t>(colour)]);
}

} // namespace QM::GamePlay
