/*
 * Builds named object subtrees and attaches them to a live tree. Both Instantiate overloads follow
 * one path: ResolveParent picks the target, Build runs the builder, and Attach places the root and
 * hands it over. The parent is settled first so that the builder sees the real one and nothing is
 * built when there is nowhere to put it. Build alone leaves ownership of the detached root with
 * the caller.
 */
#include "engine/scene/TemplateFactory.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <exception>

namespace Engine {

void TemplateFactory::Register(std::string name, Builder builder) {
    // An empty builder is ignored, so an earlier registration under that name stays in force.
    if (!builder) {
        return;
    }
    // Wraps the builder in a lambda that drops the parent, so the map holds one kind of builder
    // and Build needs no case for the other.
    builders_[std::move(name)] = [b = std::move(builder)](Object*) { return b(); };
}

void TemplateFactory::Register(std::string name, ParentBuilder builder) {
    if (!builder) {
        return;
    }
    builders_[std::move(name)] = std::move(builder);
}

std::vector<std::string> TemplateFactory::Names() const {
    std::vector<std::string> names;
    names.reserve(builders_.size());
    for (const auto& [name, builder] : builders_) {
        names.push_back(name);
    }
    // The map is unordered; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool TemplateFactory::Has(std::string_view name) const {
    return builders_.count(std::string(name)) > 0;
}

std::unique_ptr<Object> TemplateFactory::Build(std::string_view name, Object* parent) const {
    auto it = builders_.find(std::string(name));
    if (it == builders_.end()) {
        Log::Error("[ERR][TEMPLATES] unknown template '" + std::string(name) + "'");
        return nullptr;
    }
    std::unique_ptr<Object> root;
    try {
        // The parent is passed for information only: the builder returns a detached root, and
        // attaching it is left to Attach.
        root = it->second(parent);
    } catch (const std::exception& e) {
        Log::Error("[ERR][TEMPLATES] template '" + std::string(name) + "' failed to build: " + e.what());
        return nullptr;
    }
    if (!root) {
        Log::Error("[ERR][TEMPLATES] template '" + std::string(name) + "' built nothing");
        return nullptr;
    }
    // Replaces whatever name the builder gave the root.
    root->SetName(std::string(name));
    return root;
}

Object* TemplateFactory::ResolveParent(std::string_view name, Object* parent) const {
    if (parent) {
        return parent;
    }
    Object* scene = runtime_ ? runtime_->ActiveScene() : nullptr;
    if (!scene) {
        Log::Error("[ERR][TEMPLATES] template '" + std::string(name) + "' has no parent and no scene to go to");
    }
    return scene;
}

Object* TemplateFactory::Attach(std::unique_ptr<Object> root, Object* parent, const Vec3* worldPosition,
                                float worldRotation) const {
    // A null position keeps the local placement set by the builder. Placement must come before
    // AddChild, which gives the root away.
    if (worldPosition) {
        PlaceForParent(*root, parent, *worldPosition, worldRotation);
    }
    return parent->AddChild(std::move(root));
}

Object* TemplateFactory::Instantiate(std::string_view name, Object* parent) const {
    Object* target = ResolveParent(name, parent);
    if (!target) {
        return nullptr;
    }
    auto root = Build(name, target);
    return root ? Attach(std::move(root), target, nullptr, 0.0f) : nullptr;
}

Object* TemplateFactory::Instantiate(std::string_view name, Object* parent, Vec3 worldPosition,
                                     float worldRotation) const {
    Object* target = ResolveParent(name, parent);
    if (!target) {
        return nullptr;
    }
    auto root = Build(name, target);
    return root ? Attach(std::move(root), target, &worldPosition, worldRotation) : nullptr;
}

void PlaceForParent(Object& root, const Object* parent, Vec3 worldPosition, float worldRotation) {
    if (!parent) {
        root.SetLocalPosition(worldPosition);
        root.SetLocalRotation(worldRotation);
        return;
    }
    // Expresses the world placement in the parent's space. For rotation that is a difference:
    // world 90 under a parent at 30 gives local 60.
    root.SetLocalPosition(parent->InverseTransformPoint(worldPosition));
    root.SetLocalRotation(worldRotation - parent->Rotation());
}

} // namespace Engine
