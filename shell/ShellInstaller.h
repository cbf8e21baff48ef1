#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::UI {
class ViewBuilder;
}

namespace QM::Application {

// The lowest game layer every feature stands on: the sound, music and vibration settings, the coin purse, the
// shared press timings of buttons and the panel slide settings, the sound banks of the common screens and the
// one-shot player behind every bank, and the text floaters.
class ShellInstaller final : public IInstaller {
public:
    ShellInstaller();
    ~ShellInstaller() override;

    std::string_view Name() const override { return "shell"; }
    void Create(InstallContext& root) override;
    void Wire(InstallContext& root) override;

private:
    std::unique_ptr<QM::UI::ViewBuilder> views_;
};

} // namespace QM::Application
