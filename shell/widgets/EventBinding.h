#pragma once

#include "engine/Object.h"

#include <functional>

namespace Keel::Events {
class GameEvent;
}

namespace QM::UI {

// Runs an action each time an event is raised, while its object is enabled: how a template connects an event asset
// to a component of its own.
class EventBinding : public Engine::Component {
public:
    Keel::Events::GameEvent* Event = nullptr;
    std::function<void()> Action;

    EventBinding() = default;
    EventBinding(Keel::Events::GameEvent* event, std::function<void()> action)
        : Event(event), Action(std::move(action)) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Runs an action each time its object is enabled.
class ActionOnEnable : public Engine::Component {
public:
    std::function<void()> Action;

    ActionOnEnable() = default;
    explicit ActionOnEnable(std::function<void()> action) : Action(std::move(action)) {}

protected:
    void OnEnable() override {
        if (Action) {
            Action();
        }
    }
};

} // namespace QM::UI
