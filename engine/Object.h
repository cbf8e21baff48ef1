#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Object;
class Runtime;
class RoutineScheduler;
struct RoutineHandle;
class Routine;

// A behaviour attached to an object. Hooks follow the usual order: Awake once when the object is first active in
// the runtime's tree, OnEnable each time it becomes enabled and active, Start before its first Update, Update once
// a frame while enabled and active, OnDisable when it stops being so, OnDestroy once when it is removed.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* GetObject() const { return object_; }
    Runtime* GetRuntime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the runtime's tree.
    bool IsActiveAndEnabled() const;

    // Starts a routine hosted by this component's object: it stops when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    Handle<Component> GetHandle() const { return Handle<Component>(const_cast<Component*>(this), life_); }
    template <typename T> Handle<T> HandleAs() const {
        return Handle<T>(static_cast<T*>(const_cast<Component*>(this)), life_);
    }

    // The `UIKind` of a UI component as a number, -1 for every other component: the frame's scene walks read it
    // instead of casting each component they pass.
    int UIKindTag() const { return uiKind_; }

protected:
    explicit Component(int uiKindTag);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class Runtime;

    // Overridden by the components that do something each frame. This default takes its component off the frame's
    // update walk the first time it runs, so the walk visits only components with an Update of their own; it is
    // private so that no override can call it.
    virtual void Update(float deltaTime);

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
    bool noUpdate_ = false; // has no Update of its own: never listed again
    int8_t uiKind_ = -1;
    int updateSlot_ = -1; // index in the runtime's update list, -1 when not listed
    std::shared_ptr<const void> life_;
};

// UI placement of an object under a canvas, in canvas units (the reference canvas is 1080 x 1920, y up).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
};

// A named node of the retained tree. A parent owns its children; every object carries a world transform
// (local position, scale, z-rotation in degrees) and, for UI objects, a rectangle transform.
class Object {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Tree. AddChild takes ownership and applies the lifecycle of the new place; DetachChild hands ownership back.
    Object* Parent() const { return parent_; }
    Object* AddChild(std::unique_ptr<Object> child, int index = -1);
    Object* CreateChild(std::string name);
    std::unique_ptr<Object> DetachChild(Object* child);
    void SetParent(Object* newParent, int index = -1);
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t i) const { return children_[i].get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Path of child names separated by '/', relative to this object ("Panel/Buttons/Play").
    Object* Find(std::string_view path) const;
    // Depth-first search of the whole subtree for the first object with this name.
    Object* FindDeep(std::string_view name) const;
    std::string Path() const;

    // Activity.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Removed at the frame's structural point (or at once when not in a runtime's tree).
    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }

    // Components.
    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <typename T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) {
                continue;
            }
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                out.push_back(t);
            }
        }
        for (const auto& child : children_) {
            if (includeInactive || child->activeSelf_) {
                child->GetComponentsInChildren<T>(out, includeInactive);
            }
        }
    }
    template <typename T> T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_) {
            if (auto* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t i) const { return components_[i].get(); }

    // World transform (local values relative to the parent).
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 Position() const;
    void SetPosition(Vec3 worldPosition);
    Vec3 LossyScale() const;
    float Rotation() const;
    // Maps a point given in this object's local space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // UI rectangle transform; `IsRect` marks objects laid out by rectangles rather than positions.
    bool IsRect() const { return isRect_; }
    void SetIsRect(bool isRect) { isRect_ = isRect; }
    RectTransform& Rect() {
        isRect_ = true;
        return rect_;
    }
    const RectTransform& Rect() const { return rect_; }

    // The runtime this object belongs to (set while it sits in one of the runtime's scene trees).
    Runtime* GetRuntime() const { return runtime_; }

    Handle<Object> GetHandle() const { return Handle<Object>(const_cast<Object*>(this), life_); }

    // Free integer tag for the owner's use (pools, tests).
    int tag = 0;

private:
    friend class Runtime;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> c);
    void SetRuntimeRecursive(Runtime* runtime);
    void RefreshActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void DestroyNow();
    void NotifyDestroyRecursive();
    void NotifyComponentsDestroyed();

    std::string name_;
    Object* parent_ = nullptr;
    Runtime* runtime_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool isRect_ = false;
    Vec3 localPosition_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    float localRotation_ = 0.0f;
    RectTransform rect_{};
    std::shared_ptr<const void> life_;
};

} // namespace Engine
