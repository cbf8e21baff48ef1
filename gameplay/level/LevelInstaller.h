#pragma once

#include "app/root/IInstaller.h"

namespace QM::GamePlay {

// The level's part of building the game: the board's assets (unless another installer made them), then the
// level's own (LevelAssets), reachable as services of the root.
class LevelInstaller final : public Application::IInstaller {
public:
    std::string_view Name() const override { return "level"; }
    void Create(Application::GameRoot& root) override;
    void Wire(Application::GameRoot& root) override;
};

} // namespace QM::GamePlay
