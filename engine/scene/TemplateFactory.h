#pragma once

#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Object;
class Runtime;

// Named builders of object templates (views, controllers, pooled effects), registered once at start-up.
// A builder makes a fresh subtree apart from every tree; Instantiate names its root after the template, places it
// and only then attaches it, so that Awake and OnEnable see every field the builder set.
class TemplateFactory {
public:
    using Builder = std::function<std::unique_ptr<Object>()>;
    // Told the parent it will be attached under (may be null), for templates that size themselves to it.
    using ParentBuilder = std::function<std::unique_ptr<Object>(Object* parent)>;

    // `runtime` gives the active scene to objects instantiated with no parent; without one they need a parent.
    explicit TemplateFactory(Runtime* runtime = nullptr) : runtime_(runtime) {}

    // A second registration of a name replaces the first.
    void Register(std::string name, Builder builder);
    void Register(std::string name, ParentBuilder builder);
    bool Has(std::string_view name) const;
    // Every registered name, sorted.
    std::vector<std::string> Names() const;

    // The template's subtree, not attached anywhere; null (logged) for an unknown name or a failing builder.
    std::unique_ptr<Object> Build(std::string_view name, Object* parent = nullptr) const;
    // Builds and attaches under `parent` (null: the runtime's active scene); null when that fails.
    Object* Instantiate(std::string_view name, Object* parent = nullptr) const;
    // As above, with the root placed at a world position and z-rotation (degrees).
    Object* Instantiate(std::string_view name, Object* parent, Vec3 worldPosition, float worldRotation) const;

private:
    Object* ResolveParent(std::string_view name, Object* parent) const;
    Object* Attach(std::unique_ptr<Object> root, Object* parent, const Vec3* worldPosition, float worldRotation) const;

    Runtime* runtime_;
    std::unordered_map<std::string, ParentBuilder> builders_;
};

// Places a detached root so that, once attached under `parent`, it sits at the world position and rotation.
void PlaceForParent(Object& root, const Object* parent, Vec3 worldPosition, float worldRotation);

} // namespace Engine
