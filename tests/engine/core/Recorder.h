/*
 * Provides a component that makes the engine's lifecycle calls visible to a test. Hooks are noted
 * before a callback runs, so whatever the callback causes appears after its hook in the journal.
 */
#pragma once

#include "engine/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace EngineTest {

// Writes "<tag>:<hook>" for each lifecycle hook into a shared journal; `onUpdate` lets a test act from inside Update.
class Recorder : public Engine::Component {
public:
    Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onUpdate;
    int updates = 0;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        // Counted before the callback, which therefore sees 1 on the first update.
        ++updates;
        Note("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_->push_back(tag_ + ":" + hook); }

    // Not owned: the journal must outlive the component, whose OnDestroy still writes to it.
    std::vector<std::string>* journal_;
    std::string tag_;
};

} // namespace EngineTest
