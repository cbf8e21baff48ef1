#pragma once

namespace Engine {
class TemplateFactory;
}

namespace QM::Chest {

struct ChestAssets;

// The chest reveal popup: the chest with its count of cards left, the card places and the tap-anywhere control.
class StarChestTemplate {
public:
    static constexpr const char* Name = "StarChestView";
    // Six card places: the longest reward list content may give.
    static constexpr int CardCount = 6;
    static void Register(Engine::TemplateFactory& templates, const ChestAssets& assets);
};

} // namespace QM::Chest
