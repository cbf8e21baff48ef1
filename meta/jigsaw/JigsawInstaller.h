#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::UI {
class ViewBuilder;
}

namespace QM::Meta {

// The jigsaw collection: its saved lists and picture index, the pictures, the tutorial flags, the tile spawn rule
// and the piece price.
struct JigsawAssets;

class JigsawInstaller final : public QM::Application::IInstaller {
public:
    JigsawInstaller();
    ~JigsawInstaller() override;
    std::string_view Name() const override { return "jigsaw"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;
    void Start(QM::Application::InstallContext& root) override;

private:
    std::unique_ptr<JigsawAssets> assets_;
    std::unique_ptr<QM::UI::ViewBuilder> views_;
};

} // namespace QM::Meta
