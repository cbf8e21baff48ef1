#pragma once

#include "core/Asset.h"
#include "core/ui/UIViewState.h"

#include <functional>

namespace QM::Application {

// Whether the terms-update popup may show in this run. Until the terms popup is built it never does.
class TOSUpdateConfig : public Keel::Asset {
public:
    virtual void Init() {}
    virtual bool CanShowTOSView() const { return false; }
    virtual void ViewShown() {}
};

// The terms-update popup state; its close runs OnClose.
class TOSUpdateState : public UIViewState {
public:
    std::function<void()> OnClose;
};

// The record of the installed version. Until the version record is built there is nothing to record.
class AppVersionInfo : public Keel::Asset {
public:
    virtual void UpdateCurrentVersion() {}
};

} // namespace QM::Application
