#pragma once

#include "core/install/IInstaller.h"

namespace QM::GamePlay {

// The level's part of building the game: the board's assets (unless another installer made them), then the
// level's own (LevelAssets), reachable as services of the root.
class LevelInstaller final : public Application::IInstaller {
public:
    ~LevelInstaller() override;
    std::string_view Name() const override { return "level"; }
    void Create(Application::InstallContext& root) override;
    void Wire(Application::InstallContext& root) override;
};

} // namespace QM::GamePlay
