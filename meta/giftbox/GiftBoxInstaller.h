#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::UI {
class ViewBuilder;
}

namespace QM::Meta {

struct GiftBoxAssets;

// The gift boxes after every fifth level: their reward tables and the popup.
class GiftBoxInstaller final : public QM::Application::IInstaller {
public:
    GiftBoxInstaller();
    ~GiftBoxInstaller() override;
    std::string_view Name() const override { return "giftbox"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;

private:
    std::unique_ptr<GiftBoxAssets> assets_;
    std::unique_ptr<QM::UI::ViewBuilder> views_;
};

} // namespace QM::Meta
