#pragma once

#include "core/events/GameEvent.h"

#include <string>
#include <utility>

namespace QM::UI {

// One text-floater request: where the panel starts (vertical anchored position in canvas units, positive up; the
// horizontal position is always 0) and the text it shows.
struct GenericFloaterSpawnData {
    float SpawnPositionY = 0.0f;
    std::string Message;

    GenericFloaterSpawnData() = default;
    GenericFloaterSpawnData(float spawnPositionY, std::string message)
        : SpawnPositionY(spawnPositionY), Message(std::move(message)) {}
    explicit GenericFloaterSpawnData(std::string message) : Message(std::move(message)) {}
};

// The one event every feature raises to show a floater; the view spawner hears it.
class GameEventWithGenericFloaterData : public Keel::Events::GameEventWithParam<GenericFloaterSpawnData> {
public:
    void Raise(const GenericFloaterSpawnData& data) override {
        Keel::Events::GameEventWithParam<GenericFloaterSpawnData>::Raise(data);
    }
};

} // namespace QM::UI
