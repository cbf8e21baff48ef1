#pragma once

#include "core/install/IInstaller.h"

namespace QM::Application {

// The full-screen placement scheduler with its placements. Placements name their popups in the content; a popup
// that is not built yet leaves its placement with nothing to show, so it is never chosen.
class MonetizationInstaller final : public IInstaller {
public:
    std::string_view Name() const override { return "monetization"; }
    void Create(InstallContext& root) override;
    void Wire(InstallContext& root) override;
    void Start(InstallContext& root) override;
};

} // namespace QM::Application
