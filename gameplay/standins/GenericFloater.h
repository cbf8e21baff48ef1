#pragma once

#include "core/events/GameEvent.h"

#include <string>

namespace QM::Application {

// A text floater request: where it rises from (canvas units from the centre) and what it says.
struct GenericFloaterSpawnData {
    float VerticalPosition = 0.0f;
    std::string Message;
};

class GameEventWithGenericFloaterSpawnData : public Keel::Events::GameEventWithParam<GenericFloaterSpawnData> {
public:
    void Raise(const GenericFloaterSpawnData& data) override {
        Keel::Events::GameEventWithParam<GenericFloaterSpawnData>::Raise(data);
    }
};

} // namespace QM::Application
