#include "engine/Runtime.h"

#include "engine/Log.h"

#include <algorithm>
#include <exception>

namespace Engine {

Runtime::Runtime() : routines_(time_) {
    persistentRoot_ = std::make_unique<Object>("Persistent");
    persistentRoot_->SetRuntimeRecursive(this);
    persistentRoot_->RefreshActive(true);
    persistentHost_ = persistentRoot_->CreateChild("RoutineHost");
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
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        (*it)->RefreshActive(false);
        (*it)->NotifyDestroyRecursive();
    }
    scenes_.clear();
    persistentRoot_->RefreshActive(false);
    persistentRoot_->NotifyDestroyRecursive();
    routines_.StopAll();
    persistentRoot_.reset();
}

void Runtime::Step(float deltaSeconds) {
    if (deltaSeconds < 0.0f) {
        deltaSeconds = 0.0f;
    }
    time_.frameCount += 1;
    time_.realDeltaTime = deltaSeconds;
    time_.realTime += deltaSeconds;
    time_.deltaTime = time_.paused ? 0.0f : deltaSeconds * time_.timeScale;
    time_.time += time_.deltaTime;

    auto tickPhase = [this](FramePhase phase) {
        auto& list = systems_[static_cast<int>(phase)];
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]) {
                list[i]->Tick(time_);
            }
        }
    };

    tickPhase(FramePhase::Input);
    RunUpdates();
    tickPhase(FramePhase::Update);
    routines_.Tick();
    tickPhase(FramePhase::Routines);
    tickPhase(FramePhase::Tweens);
    tickPhase(FramePhase::Late);
    ApplyDeferred();
    tickPhase(FramePhase::Draw);
    if (drawHook_) {
        drawHook_();
    }
}

void Runtime::RunUpdates() {
    // Start runs before the first Update of a component, in the order the components became live.
    if (!pendingStart_.empty()) {
        startScratch_.swap(pendingStart_);
        for (auto& h : startScratch_) {
            Component* c = h.Get();
            if (c && !c->started_ && c->live_ && !c->destroyed_) {
                c->started_ = true;
                c->Start();
            }
        }
        startScratch_.clear();
    }
    const size_t count = updates_.size();
    for (size_t i = 0; i < count && i < updates_.size(); ++i) {
        Component* c = updates_[i];
        if (c && c->started_ && c->live_) {
            c->Update(time_.deltaTime);
        }
    }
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
    if (c->updateSlot_ >= 0) {
        return;
    }
    c->updateSlot_ = static_cast<int>(updates_.size());
    updates_.push_back(c);
}

void Runtime::UnregisterForUpdate(Component* c) {
    if (c->updateSlot_ < 0) {
        return;
    }
    if (static_cast<size_t>(c->updateSlot_) < updates_.size() && updates_[c->updateSlot_] == c) {
        updates_[c->updateSlot_] = nullptr;
        updatesDirty_ = true;
    }
    c->updateSlot_ = -1;
}

void Runtime::QueueStart(Component* c) { pendingStart_.push_back(c->GetHandle()); }

void Runtime::QueueDestroy(Object* o) { pendingDestroy_.push_back(o->GetHandle()); }

void Runtime::NotifyObjectDestroyed(const Object* o) {
    for (auto& list : systems_) {
        for (IFrameSystem* s : list) {
            if (s) {
                s->OnObjectDestroyed(o);
            }
        }
    }
}

void Runtime::Defer(std::function<void()> action) { deferred_.push_back(std::move(action)); }

void Runtime::ApplyDeferred() {
    // Deferred work may defer more; it runs in the same pass, up to a bound that keeps a loop from hanging a frame.
    for (int round = 0; round < 8 && (!deferred_.empty() || !pendingDestroy_.empty()); ++round) {
        if (!deferred_.empty()) {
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
        if (!pendingDestroy_.empty()) {
            destroyScratch_.swap(pendingDestroy_);
            for (auto& h : destroyScratch_) {
                if (Object* o = h.Get()) {
                    if (o->parent_) {
                        o->DestroyNow();
                    } else {
                        // A scene root.
                        for (auto& scene : scenes_) {
                            if (scene.get() == o) {
                                UnloadScene(scene->Name());
                                break;
                            }
                        }
                    }
                }
            }
            destroyScratch_.clear();
        }
    }
}

Object* Runtime::CreateScene(const std::string& name) {
    auto scene = std::make_unique<Object>(name);
    Object* raw = scene.get();
    scenes_.push_back(std::move(scene));
    raw->SetRuntimeRecursive(this);
    raw->RefreshActive(true);
    return raw;
}

Object* Runtime::FindScene(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->Name() == name && !s->IsDestroyPending()) {
            return s.get();
        }
    }
    return nullptr;
}

void Runtime::UnloadScene(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->Name() == name; });
    if (it == scenes_.end()) {
        return;
    }
    std::unique_ptr<Object> scene = std::move(*it);
    scenes_.erase(it);
    scene->destroyPending_ = true;
    scene->RefreshActive(false);
    scene->NotifyDestroyRecursive();
}

Object* Runtime::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto descend = [&](Object* root) -> Object* { return rest.empty() ? root : root->Find(rest); };
    if (first == persistentRoot_->Name()) {
        return descend(persistentRoot_.get());
    }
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
    systems_[static_cast<int>(phase)].push_back(system);
}

void Runtime::RemoveSystem(IFrameSystem* system) {
    for (auto& list : systems_) {
        // Null the slot rather than erase: a system may remove itself while its phase is being ticked.
        for (auto& s : list) {
            if (s == system) {
                s = nullptr;
            }
        }
    }
}

} // namespace Engine
