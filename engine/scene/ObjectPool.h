#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Object;
class Runtime;
class TemplateFactory;

// A pool of switched-off objects of one kind. Get hands out the oldest idle object (or a new one), placed under
// the parent and switched on; Release switches it off and takes it back. Idle objects belong to the pool, apart
// from every tree, so a scene change does not touch them; objects handed out belong to their parents until
// released (if their parent goes first, they go with it).
class ObjectPool {
public:
    using Builder = std::function<std::unique_ptr<Object>()>;

    ObjectPool(Runtime& runtime, Builder builder);
    // Builds from a template of the factory, which must outlive the pool.
    ObjectPool(Runtime& runtime, const TemplateFactory& templates, std::string templateName);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Under `parent` (null: the runtime's active scene); null when there is nowhere to put it or nothing was built.
    Object* Get(Object* parent = nullptr);
    Object* Get(Object* parent, Vec3 worldPosition, float worldRotation);
    // Takes back an object this pool handed out and that is not being destroyed; anything else is refused (logged)
    // and answers false. Safe from the object's own Update or routine: the object is switched off, not freed.
    bool Release(Object* object);
    // Builds idle objects until at least `count` are idle. They wake on their first Get.
    void Prewarm(size_t count);

    size_t IdleCount() const { return idle_.size(); }
    // Handed out and still alive.
    size_t OutCount() const;

private:
    std::unique_ptr<Object> Make();
    Object* Hand(Object* parent, const Vec3* worldPosition, float worldRotation);

    Runtime& runtime_;
    Builder builder_;
    std::vector<std::unique_ptr<Object>> idle_;
    std::vector<Handle<Object>> out_;
};

} // namespace Engine
