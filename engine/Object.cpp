/*
 * Runs the life of a tree of objects and their components, and computes where each object sits in
 * the world. Parents own their children, and every change of activity goes through RefreshActive,
 * which calls the component hooks and then descends. The runtime pointer must be set before a
 * subtree is activated and still be set while it is deactivated, because update registration and
 * routines are reached through it. Destroy inside a runtime only marks and queues an object;
 * DestroyNow does the teardown. Hooks can change the tree while it is being walked, so flags are
 * set before each hook and checked again after it.
 */
#include "engine/Object.h"

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"

#include <algorithm>

namespace Engine {

// ---- Component ----

Component::Component() : life_(std::make_shared<char>(0)) {}

// The tag is narrowed to eight signed bits, so it must lie within -128..127.
Component::Component(int uiKindTag) : uiKind_(static_cast<int8_t>(uiKindTag)), life_(std::make_shared<char>(0)) {}

// Reached only when a subclass does not override Update or calls this base version. The component
// then takes itself off the update list, so an empty update costs one call rather than one per
// frame.
void Component::Update(float /*deltaTime*/) {
    noUpdate_ = true;
    if (object_ && object_->runtime_) {
        object_->runtime_->UnregisterForUpdate(this);
    }
}

Component::~Component() {
    // Covers a component freed while still registered; otherwise the runtime would keep a pointer
    // to freed memory.
    if (updateSlot_ >= 0 && object_ && object_->runtime_) {
        object_->runtime_->UnregisterForUpdate(this);
    }
}

Runtime* Component::GetRuntime() const {
    return object_ ? object_->runtime_ : nullptr;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy_;
}

// On an inactive object only the flag changes; ActivateComponents reads it when the object becomes
// active. `live_` records that OnEnable is due or done, which keeps OnEnable and OnDisable in
// pairs.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy_ || destroyed_) {
        return;
    }
    Runtime* rt = object_->runtime_;
    if (enabled) {
        if (!awoken_) {
            // Set before the call, so that a hook which toggles the component again cannot run
            // Awake twice.
            awoken_ = true;
            Awake();
        }
        // Awake may have disabled the component, deactivated the object or already made the
        // component live, so all three are checked again.
        if (!live_ && enabled_ && object_->activeInHierarchy_) {
            live_ = true;
            if (rt) {
                rt->RegisterForUpdate(this);
                if (!started_) {
                    rt->QueueStart(this);
                }
            }
            OnEnable();
        }
    } else if (live_) {
        live_ = false;
        if (rt) {
            rt->UnregisterForUpdate(this);
        }
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Runtime* rt = GetRuntime();
    if (!rt) {
        // Outside a runtime's tree the object is inactive: nothing runs.
        return {};
    }
    // The routine belongs to the object, not to this component. Disabling the component therefore
    // does not stop it, but deactivating the object does.
    return rt->Routines().Start(std::move(routine), object_);
}

// Works on the whole object, so it also reaches routines started by other components on it.
void Component::StopAllRoutines() {
    if (Runtime* rt = GetRuntime()) {
        rt->Routines().StopAllOf(object_);
    }
}

// ---- Object ----

Object::Object(std::string name) : name_(std::move(name)), life_(std::make_shared<char>(0)) {}

Object::~Object() {
    // Handles to this object expire first, so code running during the teardown below gets null
    // from them.
    life_.reset();
    // Children go before components so that a child's teardown can still reach its parent's components.
    children_.clear();
    // An object freed outside a runtime's tree (a pooled or detached one) still owes OnDestroy to the components
    // that woke.
    NotifyComponentsDestroyed();
    // Components go while the object's members still exist, since their destructors read its
    // runtime pointer.
    components_.clear();
}

// Takes ownership and returns a plain pointer to the child, or null for a null child. A negative
// index, or one at or past the end, appends.
Object* Object::AddChild(std::unique_ptr<Object> child, int index) {
    if (!child) {
        return nullptr;
    }
    Object* raw = child.get();
    raw->parent_ = this;
    if (index < 0 || static_cast<size_t>(index) >= children_.size()) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
    // The runtime comes first: RefreshActive treats an object without one as inactive, so the
    // reverse order would never wake the subtree.
    raw->SetRuntimeRecursive(runtime_);
    raw->RefreshActive(activeInHierarchy_);
    return raw;
}

Object* Object::CreateChild(std::string name) {
    return AddChild(std::make_unique<Object>(std::move(name)));
}

// Hands ownership to the caller, or returns null if the object is not a direct child.
std::unique_ptr<Object> Object::DetachChild(Object* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<Object> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    // Deactivation comes before the runtime is cleared, because it still has to unregister updates
    // and stop routines there.
    owned->RefreshActive(false);
    owned->SetRuntimeRecursive(nullptr);
    return owned;
}

// Does nothing for an object without a parent, whose owner is outside the tree, or for a null
// target. With the current parent, a non-negative index just reorders the siblings.
void Object::SetParent(Object* newParent, int index) {
    if (!parent_ || !newParent || newParent == parent_) {
        if (newParent == parent_ && parent_ && index >= 0) {
            SetSiblingIndex(index);
        }
        return;
    }
    // Walks from the new parent up to the root. Meeting this object there means the move would
    // close a loop and cut the subtree off from the tree.
    for (const Object* o = newParent; o; o = o->parent_) {
        if (o == this) {
            Log::Error("[ERR][OBJECT] '" + Path() + "' cannot become a child of its own subtree");
            return;
        }
    }
    // Keep the lifecycle quiet when the move stays inside one active tree.
    Object* oldParent = parent_;
    auto it = std::find_if(oldParent->children_.begin(), oldParent->children_.end(),
                           [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<Object> owned = std::move(*it);
    oldParent->children_.erase(it);
    parent_ = newParent;
    if (index < 0 || static_cast<size_t>(index) >= newParent->children_.size()) {
        newParent->children_.push_back(std::move(owned));
    } else {
        newParent->children_.insert(newParent->children_.begin() + index, std::move(owned));
    }
    if (runtime_ != newParent->runtime_) {
        if (!newParent->runtime_) {
            // When the subtree leaves a runtime, it must go inactive while it can still reach that
            // runtime.
            RefreshActive(false);
        }
        SetRuntimeRecursive(newParent->runtime_);
    }
    // If both parents are active in the same runtime, the state does not change and no hook runs.
    RefreshActive(newParent->activeInHierarchy_);
}

int Object::SiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Object::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    int from = SiblingIndex();
    // `to` is the final position, and removing first makes it fit directly. In A B C D, moving A
    // to 2 leaves B C D and then gives B C A D. The upper limit of size - 1 is the end of the
    // shortened list.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    std::unique_ptr<Object> owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Object::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) - 1 : 0);
}
void Object::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Follows a slash-separated path from this object, which is not part of the path itself. An empty
// path returns this object. At each level the first match in sibling order is taken, with no
// return to a later sibling of the same name if the rest of the path fails.
Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(current);
}

// All direct children are tried before any of their subtrees, so a near match wins over a deeper
// one. Below that the search finishes one child's subtree before starting the next.
Object* Object::FindDeep(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name && !c->destroyPending_) {
            return c.get();
        }
    }
    for (const auto& c : children_) {
        if (Object* found = c->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

std::string Object::Path() const {
    if (!parent_) {
        return name_;
    }
    return parent_->Path() + "/" + name_;
}

// Sets the object's own wish; whether it is really active also depends on its ancestors. A root
// inside a runtime counts as having an active parent.
void Object::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    if (parent_) {
        RefreshActive(parent_->activeInHierarchy_);
    } else if (runtime_) {
        RefreshActive(true);
    }
}

void Object::Destroy() {
    if (destroyPending_) {
        return;
    }
    if (runtime_ && this == runtime_->PersistentRoot()) {
        Log::Error("[ERR][OBJECT] the persistent root cannot be destroyed");
        return;
    }
    if (runtime_) {
        // Inside a runtime the object stays allocated for now, so a hook may destroy its own
        // object and still return. Find already skips it from here on.
        destroyPending_ = true;
        runtime_->QueueDestroy(this);
    } else if (parent_) {
        // Without a runtime there is no queue, so the object is freed before this call returns and
        // must not be used afterwards. An object with neither runtime nor parent is left to
        // whoever holds it.
        DestroyNow();
    }
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    // Stored before any hook runs, so Awake can already find the component on its object. On an
    // inactive object the hooks wait for ActivateComponents.
    components_.push_back(std::move(c));
    if (!activeInHierarchy_) {
        return;
    }
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy_ && !raw->live_ && !raw->destroyed_) {
        raw->live_ = true;
        if (runtime_) {
            runtime_->RegisterForUpdate(raw);
            runtime_->QueueStart(raw);
        }
        raw->OnEnable();
    }
}

void Object::SetRuntimeRecursive(Runtime* runtime) {
    runtime_ = runtime;
    for (auto& c : children_) {
        c->SetRuntimeRecursive(runtime);
    }
}

void Object::RefreshActive(bool parentActive) {
    // Active means that the parent is active, the own flag is set, a runtime is present and no
    // destruction is pending. If the result is unchanged, the walk stops here, as the children
    // already match.
    bool now = parentActive && activeSelf_ && runtime_ != nullptr && !destroyPending_;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
        if (runtime_) {
            // Runs after OnDisable, so routines started inside that hook are stopped too.
            runtime_->Routines().StopAllOf(this);
        }
    }
    // A hook may move a child away (DontDestroyOnLoad in Awake) or add one: step past a child only once it is
    // still in its slot, so that the sibling sliding into the slot is not skipped. Refreshing is idempotent.
    for (size_t i = 0; i < children_.size();) {
        Object* child = children_[i].get();
        child->RefreshActive(activeInHierarchy_);
        if (i < children_.size() && children_[i].get() == child) {
            ++i;
        }
    }
}

void Object::ActivateComponents() {
    // Goes by index because a hook may add components and move the array. One added to an active
    // object has already been woken by AttachComponent, so the flags make this loop pass over it.
    // The loop ends early if a hook deactivates the object.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) {
            continue;
        }
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->live_ && activeInHierarchy_) {
            c->live_ = true;
            if (runtime_) {
                runtime_->RegisterForUpdate(c);
                // Re-enabling does not queue Start again once it has run.
                if (!c->started_) {
                    runtime_->QueueStart(c);
                }
            }
            c->OnEnable();
        }
    }
}

void Object::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->live_) {
            c->live_ = false;
            if (runtime_) {
                runtime_->UnregisterForUpdate(c);
            }
            c->OnDisable();
        }
    }
}

void Object::NotifyDestroyRecursive() {
    for (size_t i = 0; i < children_.size(); ++i) {
        // Children are told before their parent, so their OnDestroy still finds the parent's
        // components in working order.
        children_[i]->NotifyDestroyRecursive();
    }
    NotifyComponentsDestroyed();
    if (runtime_) {
        runtime_->Routines().StopAllOf(this);
        runtime_->NotifyObjectDestroyed(this);
    }
}

void Object::NotifyComponentsDestroyed() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_) {
            // Makes OnDestroy run at most once, though both DestroyNow and the destructor come
            // through here. A component that never woke gets no OnDestroy.
            c->destroyed_ = true;
            if (c->awoken_) {
                c->OnDestroy();
            }
        }
    }
}

void Object::DestroyNow() {
    destroyPending_ = true;
    // OnDisable thus comes before OnDestroy throughout the subtree.
    RefreshActive(false);
    NotifyDestroyRecursive();
    if (parent_) {
        // Nothing after this block may touch a member, because the object no longer exists.
        auto owned = parent_->DetachChild(this);
        // `owned` frees this object and its subtree here.
    }
}

// Applies scale, then rotation, then offset, and repeats this in each ancestor. With scale 2,
// rotation 90 and position (10, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 Object::TransformPoint(Vec3 local) const {
    Vec3 scaled = Vec3::Scale(local, localScale_);
    Vec2 rotated = Rotate(scaled.XY(), localRotation_);
    Vec3 inParent{rotated.x + localPosition_.x, rotated.y + localPosition_.y, scaled.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root downwards, with the steps reversed: (10, 2) in that example
// becomes (0, 2), then (2, 0), then (1, 0).
Vec3 Object::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 d = inParent - localPosition_;
    Vec2 unrotated = Rotate(d.XY(), -localRotation_);
    // An axis scaled to zero has no inverse; it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vec3 Object::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Object::SetPosition(Vec3 worldPosition) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

// Multiplies the scales axis by axis and leaves rotation out, so it is exact only while no rotated
// object sits under an unevenly scaled one.
Vec3 Object::LossyScale() const {
    Vec3 s = localScale_;
    for (const Object* p = parent_; p; p = p->parent_) {
        s = Vec3::Scale(s, p->localScale_);
    }
    return s;
}

// The sum is not wrapped: 270 under a parent at 180 gives 450.
float Object::Rotation() const {
    float r = localRotation_;
    for (const Object* p = parent_; p; p = p->parent_) {
        r += p->localRotation_;
    }
    return r;
}

} // namespace Engine
