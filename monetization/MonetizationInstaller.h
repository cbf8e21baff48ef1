#pragma once

#include "app/root/IInstaller.h"

namespace QM::Application {

// The full-screen placement scheduler with its placements. Placements name their popups in the content; a popup
// that is not built yet leaves its placement with nothing to show, so it is never chosen.
class MonetizationInstaller final : public IInstaller {
public:
    std::string_view Name() const override { return "monetization"; }
    void Create(GameRoot& root) override;
    void Wire(GameRoot& root) override;
};

} // namespace QM::Application
