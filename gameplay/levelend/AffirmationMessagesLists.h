#pragma once

#include "core/Asset.h"

#include <string>
#include <vector>

namespace QM::GamePlay {

// The praise lines of the level-complete screen and the consolation lines of the level-fail screen (index 0 for
// the least progress).
class AffirmationMessagesLists : public Keel::Asset {
public:
    std::vector<std::string> LevelCompleteMessages;
    std::vector<std::string> LevelFailMessages;

    bool ExpectsContent() const override { return true; }
    void Configure(const nlohmann::json& fields) override;
};

} // namespace QM::GamePlay
