/*
 * Advances the game one frame at a time and owns the scene trees that the frame works on. Step
 * moves the clocks, then runs systems, component updates and routines in a fixed order, applies
 * the queued structural changes and draws last. Code called on the way may add or remove what is
 * being walked, so removed entries become null slots that are compacted later, and each queue is
 * swapped with a scratch vector before it is walked. Queued components and objects are held by
 * handle, because they may be gone when their turn comes.
 */
#include "engine/Runtime.h"

#include "engine/Log.h"

#include <algorithm>
#include <exception>

namespace Engine {

// The persistent root gets its runtime before it is activated, the same order AddScene uses, so
// whatever activation wakes can already reach the runtime.
Runtime::Runtime() : routines_(time_) {
    persistentRoot_ = std::make_unique<Object>("Persistent");
    persistentRoot_->SetRuntimeRecursive(this);
    persistentRoot_->RefreshActive(true);
    persistentHost_ = persistentRoot_->CreateChild("RoutineHost");
    // Both vectors of a pair are reserved because swapping exchanges their storage.
    deferred_.reserve(64);
    deferredScratch_.reserve(64);
    pendingStart_.reserve(256);
    startScratch_.reserve(256);
    pendingDestroy_.reserve(64);
    destroyScratch_.reserve(64);
    updates_.reserve(1024);
}

Runtime::~Runtime() {
    // Tear the trees down while the runtime's lists still exist, so that OnDisable/OnDestroy may use them.
    // One scene at a time from the last: a teardown hook may itself unload or create a scene.
    while (!scenes_.empty()) {
        // UnloadSceneNow takes the scene out of the list before its hooks run, so every pass makes
        // progress even when a hook unloads another scene.
        UnloadSceneNow(scenes_.back().get());
    }
    // The persistent objects go after the scenes, so scene hooks can still reach them. Routines
    // are stopped before the root is freed, since destructors in their frames may refer to its
    // objects.
    persistentRoot_->RefreshActive(false);
    persistentRoot_->NotifyDestroyRecursive();
    routines_.StopAll();
    persistentRoot_.reset();
}

void Runtime::Step(float deltaSeconds) {
    // A negative step would run the clocks backwards.
    if (deltaSeconds < 0.0f) {
        deltaSeconds = 0.0f;
    }
    time_.frameCount += 1;
    time_.realDeltaTime = deltaSeconds;
    time_.realTime += deltaSeconds;
    // With a step of 0.02 and a scale of 0.5, scaled time gains 0.01 and real time 0.02; while
    // paused, scaled time gains 0.
    time_.deltaTime = time_.paused ? 0.0f : deltaSeconds * time_.timeScale;
    time_.time += time_.deltaTime;
    if (systemsDirty_) {
        CompactSystems();
    }

    // A scope object clears the flag even when an exception leaves Step, for instance from the
    // draw hook. Left set, it would make MustDeferStructure hold back unloads between frames.
    struct SteppingScope {
        bool& flag;
        explicit SteppingScope(bool& f) : flag(f) { flag = true; }
        ~SteppingScope() { flag = false; }
    } stepping(stepping_);
    TickPhase(FramePhase::Input);
    RunUpdates();
    TickPhase(FramePhase::Update);
    routines_.Tick();
    TickPhase(FramePhase::Routines);
    TickPhase(FramePhase::Tweens);
    TickPhase(FramePhase::Late);
    // Placed before Draw so that the picture shows the changed trees. Work deferred while drawing
    // waits for the next Step.
    ApplyDeferred();
    TickPhase(FramePhase::Draw);
    if (drawHook_) {
        drawHook_();
    }
}

void Runtime::TickPhase(FramePhase phase) {
    auto& list = systems_[static_cast<int>(phase)];
    // The size is read again on each pass, so a system added to this phase by another system's
    // Tick is ticked in the same frame.
    for (size_t i = 0; i < list.size(); ++i) {
        if (IFrameSystem* system = list[i]) {
            try {
                system->Tick(time_);
            } catch (const std::exception& e) {
                Log::Error(std::string("[ERR][RUNTIME] frame system failed: ") + e.what());
            }
        }
    }
}

void Runtime::CompactSystems() {
    systemsDirty_ = false;
    for (auto& list : systems_) {
        std::erase(list, nullptr);
    }
}

void Runtime::RunUpdates() {
    // Start runs before the first Update of a component, in the order the components became live.
    if (!pendingStart_.empty()) {
        // Components queued by a Start land in the other vector and start next frame. One that is
        // not live at its turn is dropped and needs QueueStart again.
        startScratch_.swap(pendingStart_);
        for (auto& h : startScratch_) {
            Component* c = h.Get();
            if (c && !c->started_ && c->live_ && !c->destroyed_) {
                // Set before the call, so a Start that throws is not retried and the component
                // still gets its updates.
                c->started_ = true;
                try {
                    c->Start();
                } catch (const std::exception& e) {
                    Log::Error("[ERR][RUNTIME] Start on '" + c->GetObject()->Path() + "' failed: " + e.what());
                }
            }
        }
        startScratch_.clear();
    }
    // The count is fixed up front: with 3 entries, a component registered during the walk takes
    // slot 3 and is first visited next frame.
    const size_t count = updates_.size();
    for (size_t i = 0; i < count && i < updates_.size(); ++i) {
        Component* c = updates_[i];
        if (c && c->started_ && c->live_) {
            try {
                c->Update(time_.deltaTime);
            } catch (const std::exception& e) {
                Log::Error("[ERR][RUNTIME] Update on '" + c->GetObject()->Path() + "' failed: " + e.what());
            }
        }
    }
    // Closes the gaps in place, keeping the order: [A, null, B] becomes [A, B], and B's slot
    // changes from 2 to 1. The slot must follow, because UnregisterForUpdate finds the entry by
    // it.
    if (updatesDirty_) {
        updatesDirty_ = false;
        size_t out = 0;
        for (size_t i = 0; i < updates_.size(); ++i) {
            if (Component* c = updates_[i]) {
                c->updateSlot_ = static_cast<int>(out);
                updates_[out++] = c;
            }
        }
        updates_.resize(out);
    }
}

void Runtime::RegisterForUpdate(Component* c) {
    // A slot of 0 or more means registered already, so a repeated call adds no second entry.
    if (c->updateSlot_ >= 0 || c->noUpdate_) {
        return;
    }
    c->updateSlot_ = static_cast<int>(updates_.size());
    updates_.push_back(c);
}

void Runtime::UnregisterForUpdate(Component* c) {
    if (c->updateSlot_ < 0) {
        return;
    }
    // The slot is cleared only if it still holds this component, so a stale index cannot drop
    // another one's entry.
    if (static_cast<size_t>(c->updateSlot_) < updates_.size() && updates_[c->updateSlot_] == c) {
        updates_[c->updateSlot_] = nullptr;
        updatesDirty_ = true;
    }
    c->updateSlot_ = -1;
}

void Runtime::QueueStart(Component* c) {
    // Duplicates are harmless here: RunUpdates skips a component whose started_ is set.
    pendingStart_.push_back(c->GetHandle());
}

void Runtime::QueueDestroy(Object* o) {
    pendingDestroy_.push_back(o->GetHandle());
}

// A system registered in several phases hears of the object once for each of them.
void Runtime::NotifyObjectDestroyed(const Object* o) {
    for (auto& list : systems_) {
        // By index: a system may add another while it hears of the object.
        for (size_t i = 0; i < list.size(); ++i) {
            if (IFrameSystem* s = list[i]) {
                s->OnObjectDestroyed(o);
            }
        }
    }
}

void Runtime::Defer(std::function<void()> action) {
    deferred_.push_back(std::move(action));
}

void Runtime::ApplyDeferred() {
    // While this is set, an unload asked for by an action happens at once, unless a routine is
    // being resumed. An action that defers itself again runs 8 times, and its next run stays
    // queued for the next frame.
    applyingDeferred_ = true;
    // Deferred work may defer more; it runs in the same pass, up to a bound that keeps a loop from hanging a frame.
    for (int round = 0; round < 8 && (!deferred_.empty() || !pendingDestroy_.empty()); ++round) {
        if (!deferred_.empty()) {
            // An action that calls Defer appends to the other vector, so the one being walked does
            // not reallocate under the running function.
            deferredScratch_.swap(deferred_);
            for (auto& action : deferredScratch_) {
                try {
                    action();
                } catch (const std::exception& e) {
                    Log::Error(std::string("[ERR][RUNTIME] deferred action failed: ") + e.what());
                }
            }
            deferredScratch_.clear();
        }
        // Destroys follow the actions of the same round, so objects queued by those actions go in
        // this round too.
        if (!pendingDestroy_.empty()) {
            destroyScratch_.swap(pendingDestroy_);
            for (auto& h : destroyScratch_) {
                if (Object* o = h.Get()) {
                    if (o->parent_) {
                        o->DestroyNow();
                    } else {
                        UnloadSceneNow(o);
                    }
                }
            }
            destroyScratch_.clear();
        }
    }
    applyingDeferred_ = false;
}

Object* Runtime::CreateScene(const std::string& name) {
    return AddScene(std::make_unique<Object>(name));
}

Object* Runtime::AddScene(std::unique_ptr<Object> root) {
    // The root is taken by value, so a refused one is freed on return.
    if (!root || root->parent_ || root->runtime_) {
        Log::Error("[ERR][RUNTIME] a scene must be a root object outside every tree");
        return nullptr;
    }
    Object* raw = root.get();
    // Listed before activation, so hooks that run as the tree wakes can find their scene.
    scenes_.push_back(std::move(root));
    raw->SetRuntimeRecursive(this);
    raw->RefreshActive(true);
    return raw;
}

Object* Runtime::FindScene(const std::string& name) const {
    for (const auto& s : scenes_) {
        // A scene waiting to be destroyed is passed over, so its name can be reused in the same
        // frame.
        if (s->Name() == name && !s->IsDestroyPending()) {
            return s.get();
        }
    }
    return nullptr;
}

void Runtime::UnloadScene(const std::string& name) {
    UnloadScene(FindScene(name));
}

void Runtime::UnloadScene(Object* scene) {
    // Only the address is compared, before anything is read through the pointer.
    bool loaded = std::any_of(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    if (!scene || !loaded || scene->IsDestroyPending()) {
        return;
    }
    if (MustDeferStructure()) {
        // Its objects may be running right now (the caller may be one of them).
        scene->Destroy();
        return;
    }
    UnloadSceneNow(scene);
}

void Runtime::UnloadSceneNow(Object* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) {
        // A root that is no scene (it never was one, or is gone already) has nothing to unload.
        scene->destroyPending_ = false;
        return;
    }
    // The scene leaves the list first, so hooks no longer find it there; the local owner keeps the
    // tree alive until they have run.
    std::unique_ptr<Object> owned = std::move(*it);
    scenes_.erase(it);
    owned->destroyPending_ = true;
    owned->RefreshActive(false);
    owned->NotifyDestroyRecursive();
}

Object* Runtime::ActiveScene() const {
    if (Object* s = activeScene_.Get(); s && !s->IsDestroyPending()) {
        return s;
    }
    for (const auto& s : scenes_) {
        if (!s->IsDestroyPending()) {
            return s.get();
        }
    }
    return nullptr;
}

void Runtime::SetActiveScene(Object* scene) {
    // Null matches no entry and is refused here too.
    bool loaded = std::any_of(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    if (!loaded) {
        Log::Error("[ERR][RUNTIME] only a loaded scene can be the active scene");
        return;
    }
    activeScene_ = scene->GetHandle();
}

void Runtime::DontDestroyOnLoad(Object* object) {
    if (!object || object == persistentRoot_.get()) {
        return;
    }
    for (const Object* o = object->parent_; o; o = o->parent_) {
        if (o == persistentRoot_.get()) {
            return; // kept already
        }
    }
    // A scene root is owned by scenes_ rather than by a parent, so it cannot be moved this way.
    if (!object->parent_) {
        Log::Error("[ERR][RUNTIME] '" + object->Name() + "' has no parent: only an object inside a tree can be kept");
        return;
    }
    object->SetParent(persistentRoot_.get());
}

Object* Runtime::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    // "Main/Panel/Button" splits into "Main" and "Panel/Button"; a path without a slash names the
    // root itself.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto descend = [&](Object* root) -> Object* { return rest.empty() ? root : root->Find(rest); };
    if (first == persistentRoot_->Name()) {
        return descend(persistentRoot_.get());
    }
    // Scenes may share a name, so the search goes on until one of them holds the rest of the path.
    for (const auto& s : scenes_) {
        if (s->Name() == first && !s->IsDestroyPending()) {
            if (Object* found = descend(s.get())) {
                return found;
            }
        }
    }
    return nullptr;
}

void Runtime::AddSystem(FramePhase phase, IFrameSystem* system) {
    auto& list = systems_[static_cast<int>(phase)];
    // Duplicates are checked within this phase alone; one system may be in several phases.
    if (system && std::find(list.begin(), list.end(), system) == list.end()) {
        list.push_back(system);
    }
}

void Runtime::RemoveSystem(IFrameSystem* system) {
    for (auto& list : systems_) {
        // Null the slot rather than erase: a system may remove itself while its phase is being ticked.
        for (auto& s : list) {
            if (s == system) {
                s = nullptr;
                systemsDirty_ = true;
            }
        }
    }
}

} // namespace Engine
