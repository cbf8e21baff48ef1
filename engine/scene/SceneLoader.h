#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Object;
class Runtime;

// A scene load under way. Polled (Progress, IsDone) or awaited in a routine (`co_await operation`). Copies share
// one load.
class SceneLoadOperation {
public:
    struct State {
        std::string name;
        float progress = 0.0f;
        bool done = false;
        bool failed = false;
        Handle<Object> scene;
        std::unique_ptr<Object> building; // the scene root while its steps run, apart from every tree
    };

    SceneLoadOperation() = default;
    explicit SceneLoadOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // 0 to 1: each build step and the final activation count alike; exactly 1 once done.
    float Progress() const { return state_ ? state_->progress : 1.0f; }
    bool IsDone() const { return !state_ || state_->done; }
    // Done without a scene: an unknown name or a failing step (both logged).
    bool Failed() const { return !state_ || state_->failed; }
    // The loaded scene's root once done; null before, on failure, or once the scene is unloaded.
    Object* Scene() const { return state_ ? state_->scene.Get() : nullptr; }
    const std::string& Name() const;

    // Resumes the awaiting routine in the first routine pass after the load is done (at once when it is).
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(Routine::Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

private:
    std::shared_ptr<State> state_;
};

// Scenes by name. A scene is registered as a list of build steps on its root; a load runs one step per frame on
// a root kept apart from the runtime's trees, then activates the whole scene at once at the frame's structural
// point, so that every object wakes with its scene complete. Loads run on the runtime's persistent routine host.
class SceneLoader {
public:
    using Step = std::function<void(Object& sceneRoot)>;

    explicit SceneLoader(Runtime& runtime) : runtime_(runtime) {}

    // A second registration of a name replaces the first.
    void Register(std::string name, std::vector<Step> steps);
    void Register(std::string name, Step build);
    bool Has(std::string_view name) const;

    // Loads the scene beside the loaded ones.
    SceneLoadOperation LoadSceneAdditive(const std::string& name);
    // Loads the scene and, as it activates, unloads every other loaded scene and makes it the active scene; the
    // persistent root and what was moved there survive.
    SceneLoadOperation LoadScene(const std::string& name);
    void UnloadScene(const std::string& name);
    // Keeps the object across scene loads (moves it under the runtime's persistent root).
    void DontDestroyOnLoad(Object* object);

private:
    SceneLoadOperation Load(const std::string& name, bool single);

    Runtime& runtime_;
    std::unordered_map<std::string, std::vector<Step>> scenes_;
};

} // namespace Engine
