#pragma once

#include "engine/Object.h"
#include "engine/render/DrawList.h"

#include <string>
#include <vector>

namespace Engine {
class SpriteRenderer;
class TemplateFactory;
} // namespace Engine

namespace QM::GamePlay {

// The look of the merge particle effect: a ring of sparkles that fly out, shrink and fade each time the effect is
// switched on.
class MergeParticleBurst : public Engine::Component {
public:
    std::vector<Engine::SpriteRenderer*> Sparks;
    float Radius = 0.9f;
    float Duration = 0.55f;

    // Registers the pooled effect template (ParticlePooler with this look) under the name.
    static void Register(Engine::TemplateFactory& factory, const std::string& name, Engine::SpriteId spark,
                         Engine::SpriteId glow, float lifetime);

protected:
    void OnEnable() override;
};

} // namespace QM::GamePlay
