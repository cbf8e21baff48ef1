#pragma once

#include "core/install/IInstaller.h"

namespace QM::Meta {

// The jigsaw collection: its saved lists and picture index, the pictures, the tutorial flags, the tile spawn rule
// and the piece price.
class JigsawInstaller final : public QM::Application::IInstaller {
public:
    std::string_view Name() const override { return "jigsaw"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;
    void Start(QM::Application::InstallContext& root) override;
};

} // namespace QM::Meta
