/*
 * Recycles objects by moving their ownership between the pool's idle list and the trees they are
 * used in. Hand takes an idle object or builds one, places it, attaches it and switches it on;
 * Release undoes this in reverse. Handed-out objects are tracked by handle only, so those
 * destroyed with their parent simply expire.
 */
#include "engine/scene/ObjectPool.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"

#include <algorithm>

namespace Engine {

ObjectPool::ObjectPool(Runtime& runtime, Builder builder) : runtime_(runtime), builder_(std::move(builder)) {}

ObjectPool::ObjectPool(Runtime& runtime, const TemplateFactory& templates, std::string templateName)
    : runtime_(runtime), builder_([&templates, name = std::move(templateName)] { return templates.Build(name); }) {}

// Defined here because destroying the idle list needs the full Object type, which the header only
// declares.
ObjectPool::~ObjectPool() = default;

std::unique_ptr<Object> ObjectPool::Make() {
    std::unique_ptr<Object> made = builder_ ? builder_() : nullptr;
    if (!made) {
        Log::Error("[ERR][POOL] the pool's builder made nothing");
    }
    return made;
}

Object* ObjectPool::Get(Object* parent) {
    return Hand(parent, nullptr, 0.0f);
}

Object* ObjectPool::Get(Object* parent, Vec3 worldPosition, float worldRotation) {
    return Hand(parent, &worldPosition, worldRotation);
}

Object* ObjectPool::Hand(Object* parent, const Vec3* worldPosition, float worldRotation) {
    Object* target = parent ? parent : runtime_.ActiveScene();
    if (!target) {
        Log::Error("[ERR][POOL] no parent and no scene to put a pooled object in");
        return nullptr;
    }
    std::unique_ptr<Object> object;
    if (!idle_.empty()) {
        object = std::move(idle_.front());
        idle_.erase(idle_.begin());
    } else {
        object = Make();
        if (!object) {
            return nullptr;
        }
        // A new object must be off like an idle one, or attaching it could wake it before the
        // switch-on below.
        object->SetActive(false);
    }
    // Without a position no placement is done.
    if (worldPosition) {
        PlaceForParent(*object, target, *worldPosition, worldRotation);
    }
    // Attached while off, then switched on: OnEnable sees its new place.
    Object* raw = target->AddChild(std::move(object));
    // Drops entries of objects that died outside the pool, which would otherwise pile up.
    std::erase_if(out_, [](const Handle<Object>& h) { return h.Expired(); });
    out_.push_back(raw->GetHandle());
    raw->SetActive(true);
    return raw;
}

bool ObjectPool::Release(Object* object) {
    // The null test matters: an expired handle also yields null and would match a null argument.
    auto it = std::find_if(out_.begin(), out_.end(),
                           [object](const Handle<Object>& h) { return object && h.Get() == object; });
    if (it == out_.end()) {
        Log::Error("[ERR][POOL] released an object that this pool did not hand out (or took back already)");
        return false;
    }
    // Forgotten even if the checks below refuse it, so a second Release reports it as not handed
    // out.
    out_.erase(it);
    if (object->IsDestroyPending()) {
        Log::Error("[ERR][POOL] '" + object->Name() + "' is being destroyed and cannot be taken back");
        return false;
    }
    object->SetActive(false);
    Object* parent = object->Parent();
    std::unique_ptr<Object> owned = parent ? parent->DetachChild(object) : nullptr;
    if (!owned) {
        Log::Error("[ERR][POOL] '" + object->Name() + "' is no longer in a tree and cannot be taken back");
        return false;
    }
    idle_.push_back(std::move(owned));
    return true;
}

void ObjectPool::Prewarm(size_t count) {
    // Idle objects count: with 3 idle and a count of 5, two are built. A failed build ends the
    // loop, which could otherwise run forever.
    while (idle_.size() < count) {
        std::unique_ptr<Object> object = Make();
        if (!object) {
            return;
        }
        object->SetActive(false);
        idle_.push_back(std::move(object));
    }
}

size_t ObjectPool::OutCount() const {
    // Expired entries linger until the next Hand, so they are left out of the count.
    return static_cast<size_t>(std::count_if(out_.begin(), out_.end(), [](const auto& h) { return !h.Expired(); }));
}

} // namespace Engine
