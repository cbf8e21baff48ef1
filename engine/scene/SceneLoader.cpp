/*
 * Loads scenes over several frames and publishes the outcome through a state shared with the
 * caller's operation. Load creates that state and a detached root, then starts the Build routine,
 * which runs one step per frame and finally defers Activate. Activate hands the finished root to
 * the runtime. Failures go through Fail, so a waiting routine is released whether or not a scene
 * came out.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

#include <exception>

namespace Engine {
namespace {

// Destroys the half-built root and sets `done` along with `failed`, since awaiters and pollers
// watch only `done` to stop waiting.
void Fail(SceneLoadOperation::State& s, const std::string& why) {
    Log::Error("[ERR][SCENES] scene '" + s.name + "' failed to load: " + why);
    s.building.reset();
    s.failed = true;
    s.done = true;
    s.progress = 1.0f;
}

void Activate(Runtime* runtime, std::shared_ptr<SceneLoadOperation::State> s, bool single) {
    if (single) {
        // Unloading changes the runtime's scene list, so the scenes are gathered first instead of
        // unloading while indexing. The new scene isn't among them, as it is added afterwards.
        std::vector<Object*> loaded;
        for (size_t i = 0; i < runtime->SceneCount(); ++i) {
            loaded.push_back(runtime->SceneAt(i));
        }
        for (Object* scene : loaded) {
            runtime->UnloadScene(scene);
        }
    }
    Object* scene = runtime->AddScene(std::move(s->building));
    if (!scene) {
        Fail(*s, "its root could not become a scene");
        return;
    }
    if (single) {
        runtime->SetActiveScene(scene);
    }
    // Kept as a handle, so the operation can answer null after the scene is unloaded.
    s->scene = scene->GetHandle();
    s->progress = 1.0f;
    s->done = true;
}

// Parameters by value: the routine outlives the call that started it.
Routine Build(Runtime* runtime, std::shared_ptr<SceneLoadOperation::State> s, std::vector<SceneLoader::Step> steps,
              bool single) {
    // The extra unit stands for activation: with 3 steps, progress goes 0.25, 0.5, 0.75 and
    // reaches 1 only in Activate or Fail.
    const float units = static_cast<float>(steps.size() + 1);
    for (size_t i = 0; i < steps.size(); ++i) {
        co_await NextFrame{};
        try {
            // An empty step does nothing but still takes its frame and its share of progress.
            if (steps[i]) {
                steps[i](*s->building);
            }
        } catch (const std::exception& e) {
            Fail(*s, std::string("step ") + std::to_string(i + 1) + ": " + e.what());
            co_return;
        }
        s->progress = static_cast<float>(i + 1) / units;
    }
    co_await NextFrame{};
    // The lambda holds its own reference to the state, so the load completes even if the caller
    // dropped its operation.
    runtime->Defer([runtime, s, single] { Activate(runtime, s, single); });
}

} // namespace

const std::string& SceneLoadOperation::Name() const {
    // Gives an operation without state something lasting to return by reference.
    static const std::string none;
    return state_ ? state_->name : none;
}

void SceneLoadOperation::Awaiter::await_suspend(Routine::Handle h) const noexcept {
    // The predicate captures the shared state by value, so it doesn't depend on the awaiter
    // staying alive.
    WaitUntil wait([s = state] { return s->done; });
    wait.await_suspend(h);
}

void SceneLoader::Register(std::string name, std::vector<Step> steps) {
    scenes_[std::move(name)] = std::move(steps);
}

void SceneLoader::Register(std::string name, Step build) {
    std::vector<Step> steps;
    steps.push_back(std::move(build));
    Register(std::move(name), std::move(steps));
}

bool SceneLoader::Has(std::string_view name) const {
    return scenes_.count(std::string(name)) > 0;
}

SceneLoadOperation SceneLoader::LoadSceneAdditive(const std::string& name) {
    return Load(name, false);
}

SceneLoadOperation SceneLoader::LoadScene(const std::string& name) {
    return Load(name, true);
}

SceneLoadOperation SceneLoader::Load(const std::string& name, bool single) {
    auto state = std::make_shared<SceneLoadOperation::State>();
    state->name = name;
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Fail(*state, "no scene of that name");
        return SceneLoadOperation(state);
    }
    state->building = std::make_unique<Object>(name);
    // The steps are copied into the routine, so registering the name again doesn't disturb a load
    // under way.
    RoutineHandle started =
        runtime_.Routines().Start(Build(&runtime_, state, it->second, single), runtime_.PersistentHost());
    if (!started.IsRunning() && !state->done) {
        Fail(*state, "its load could not start");
    }
    return SceneLoadOperation(state);
}

void SceneLoader::UnloadScene(const std::string& name) {
    runtime_.UnloadScene(name);
}

void SceneLoader::DontDestroyOnLoad(Object* object) {
    runtime_.DontDestroyOnLoad(object);
}

} // namespace Engine
