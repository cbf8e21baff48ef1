#pragma once

#include "core/Asset.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace Engine {
class Canvas;
class Image;
class Runtime;
class TemplateFactory;
class Text;
} // namespace Engine

namespace QM::GamePlay {

// The one praise banner over the board. It lives on across levels and is made again from its template when it
// has been destroyed; while it shows, further requests are ignored.
class AffirmationBanner : public Engine::Component {
public:
    static constexpr const char* SortingLayer = "Tiles";
    static constexpr int SortingOrder = 1000;

    Engine::Text* Text = nullptr;
    bool CanPlay = true;
    Engine::Canvas* Canvas = nullptr;
    Engine::Image* BannerImage = nullptr;

    static Engine::Handle<AffirmationBanner>& AffirmationBannerObject();
    static void PlayAffirmationBanner(const Engine::TemplateFactory& templates, const std::string& bannerTemplate,
                                      const std::string& text, Engine::Color colour);
    void HideBanner();
};

// The praise texts and colours, and the banner's template. Each tile that starts merging asks for a banner; one
// ask in four shows one (unless one is showing already).
class AffirmationBannerData : public Keel::Asset {
public:
    std::vector<std::string> TextList{"GREAT!", "AWESOME!", "NICE!", "SUPERB!", "BRILLIANT!", "WONDERFUL!"};
    std::vector<Engine::Color> ColorList{Engine::Color::FromRgb(0xe8663d), Engine::Color::FromRgb(0x4f9d4a),
                                         Engine::Color::FromRgb(0x3f7fc1), Engine::Color::FromRgb(0xb35fc7)};
    std::string AffirmationBanner = "AffirmationBanner";
    const Engine::TemplateFactory* Templates = nullptr;

    virtual ~AffirmationBannerData() = default;
    void Configure(const nlohmann::json& fields) override;
    virtual void ShowBanner();
};

} // namespace QM::GamePlay
