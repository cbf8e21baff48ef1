#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

namespace Engine {
class TemplateFactory;
}
namespace QM::Tiles {
class TileRef;
}

namespace QM::GamePlay {

// The merge particle effect. Effects are pooled and never destroyed: an effect shows for `_duration` seconds,
// then switches itself off and waits in the pool shared by all instances for the next merge.
class ParticlePooler : public Engine::Component {
public:
    float _duration = 0.6f;

    // Shows one effect at (x, y, 0) of the position: the first idle one from the pool, else a new one made from
    // the template.
    static ParticlePooler* CreateTile(const Engine::TemplateFactory& factory, const std::string& templateName,
                                      Engine::Vec3 position, float rotation);
    // The effect named by a tile's parts.
    static ParticlePooler* CreateTile(const Tiles::TileRef& ref, Engine::Vec3 position, float rotation);

    Engine::Routine HideParticle();
    void Hide();
    void Init();

    static size_t PoolSize();
    // Forgets every pooled effect (the effects stay where they are); for a runtime that ends.
    static void ClearPool();

private:
    static std::vector<Engine::Handle<ParticlePooler>>& pool();
};

} // namespace QM::GamePlay
