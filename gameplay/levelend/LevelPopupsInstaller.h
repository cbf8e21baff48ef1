#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::UI {
class ViewBuilder;
}

namespace QM::GamePlay {

struct LevelPopupAssets;

// The three small popups around a level: quit level, resume game and tile unlock, with their states and templates.
class LevelPopupsInstaller final : public QM::Application::IInstaller {
public:
    static constexpr const char* QuitLevelTemplate = "QuitLevelView";
    static constexpr const char* ResumeGameTemplate = "ResumeGameView";
    static constexpr const char* TileUnlockTemplate = "TileUnlockView";

    LevelPopupsInstaller();
    ~LevelPopupsInstaller() override;

    std::string_view Name() const override { return "level popups"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;

private:
    std::unique_ptr<LevelPopupAssets> assets_;
    std::unique_ptr<QM::UI::ViewBuilder> views_;
};

} // namespace QM::GamePlay
