/*
 * Shows short-lived effects and recycles them through one idle pool. CreateTile takes an idle
 * effect or instantiates a new one, Init starts the timer routine, and Hide switches the object
 * off and appends it to the pool. Taking from the front and returning to the back means the effect
 * that has waited longest is reused first.
 */
#include "gameplay/board/ParticlePooler.h"

#include "engine/RoutineScheduler.h"

#include "gameplay/tiles/TileRef.h"

#include "engine/scene/TemplateFactory.h"

#include <algorithm>

namespace QM::GamePlay {

std::vector<Engine::Handle<ParticlePooler>>& ParticlePooler::pool() {
    static std::vector<Engine::Handle<ParticlePooler>> idle;
    return idle;
}

ParticlePooler* ParticlePooler::CreateTile(const Engine::TemplateFactory& factory, const std::string& templateName,
                                           Engine::Vec3 position, float rotation) {
    const Engine::Vec3 at{position.x, position.y, 0.0f};
    auto& idle = pool();
    // Effects whose scene went away are gone from the pool too.
    idle.erase(std::remove_if(idle.begin(), idle.end(), [](const auto& h) { return !h; }), idle.end());
    ParticlePooler* effect = nullptr;
    // The prune above has dropped the empty handles, so the front one still leads to an effect.
    if (!idle.empty()) {
        effect = idle.front().Get();
        idle.erase(idle.begin());
        Engine::Object* o = effect->GetObject();
        o->SetPosition(at);
        o->SetLocalRotation(rotation);
        o->SetActive(true);
    } else {
        Engine::Object* o = factory.Instantiate(templateName, nullptr, at, rotation);
        effect = o ? o->GetComponentInChildren<ParticlePooler>(true) : nullptr;
        if (!effect) {
            return nullptr;
        }
    }
    // Both paths need a fresh timer: without it the effect would stay visible and not come back to
    // the pool.
    effect->Init();
    return effect;
}

ParticlePooler* ParticlePooler::CreateTile(const Tiles::TileRef& ref, Engine::Vec3 position, float rotation) {
    if (!ref.Templates || ref.Particle.empty()) {
        return nullptr;
    }
    return CreateTile(*ref.Templates, ref.Particle, position, rotation);
}

void ParticlePooler::Init() {
    StartRoutine(HideParticle());
}

Engine::Routine ParticlePooler::HideParticle() {
    co_await Engine::WaitSeconds(_duration);
    Hide();
}

void ParticlePooler::Hide() {
    GetObject()->SetActive(false);
    pool().push_back(HandleAs<ParticlePooler>());
}

// May count effects that are already gone, because empty handles are pruned only in CreateTile.
size_t ParticlePooler::PoolSize() {
    return pool().size();
}

void ParticlePooler::ClearPool() {
    pool().clear();
}

} // namespace QM::GamePlay
