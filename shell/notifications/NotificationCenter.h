#pragma once

#include "core/Asset.h"

namespace QM::Application {

// Local notifications. Until notifications are built nothing is scheduled.
class NotificationCenter : public Keel::Asset {
public:
    virtual void UpdateNotifications() {}
};

} // namespace QM::Application
