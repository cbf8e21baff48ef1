#pragma once

namespace Engine {
class TemplateFactory;
}

namespace QM::Meta {

struct MetaAssets;

// The main-menu panel template: the garden backdrop, the five pages in a pager, the coin and lives bar at the top
// and the tab bar at the bottom.
class MainMenuTemplate {
public:
    static constexpr const char* Name = "MainMenuView";
    // `assets` must outlive the factory's use of the template.
    static void Register(Engine::TemplateFactory& templates, const MetaAssets& assets);
};

} // namespace QM::Meta
