/*
 * Plays a short burst of sprites with tweens each time its component is enabled. Register stores a
 * recipe that builds the object once per instance, with a flash at index 0 of Sparks and the
 * flying pieces after it. OnEnable relies on that order and puts each piece back to its starting
 * state before it animates.
 */
#include "gameplay/board/MergeParticleBurst.h"

#include "gameplay/board/ParticlePooler.h"

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"

#include <cmath>

namespace QM::GamePlay {

void MergeParticleBurst::OnEnable() {
    Engine::Runtime* runtime = GetRuntime();
    if (!runtime) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*runtime);
    const size_t n = Sparks.size();
    for (size_t i = 0; i < n; ++i) {
        Engine::SpriteRenderer* spark = Sparks[i];
        Engine::Object* o = spark->GetObject();
        // A reused effect may still have tweens from its last run, which would fight the reset
        // below and the new ones.
        tweens.KillAll(o);
        o->SetLocalPosition({0.0f, 0.0f, 0.0f});
        o->SetLocalScale({1.0f, 1.0f, 1.0f});
        spark->SetAlpha(1.0f);
        if (i == 0) {
            // The first one is the soft flash in the middle.
            Engine::Tweens::Scale(tweens, o, 2.2f, Duration * 0.6f).SetEase(Engine::Ease::OutQuad);
        } else {
            // Nine sprites leave eight around the circle, 45 degrees apart, and the jitter of 0.2
            // radians (about 11 degrees) is too small for neighbours to swap places. Here i is at
            // least 1, so n - 1 is never zero.
            const float angle = Engine::Pi * 2.0f * static_cast<float>(i) / static_cast<float>(n - 1) +
                                Engine::Random::Range(-0.2f, 0.2f);
            const float r = Radius * Engine::Random::Range(0.7f, 1.0f);
            Engine::Tweens::LocalMove(tweens, o, {std::cos(angle) * r, std::sin(angle) * r, 0.0f}, Duration)
                .SetEase(Engine::Ease::OutCubic);
            Engine::Tweens::Scale(tweens, o, 0.2f, Duration).SetEase(Engine::Ease::InQuad);
        }
        // The tween callbacks hold a handle instead of the raw pointer, so they can tell when the
        // sprite is gone and do nothing.
        Engine::Handle<Engine::SpriteRenderer> h = spark->HandleAs<Engine::SpriteRenderer>();
        Engine::Tweens::To<float>(
            tweens, [h] { return h ? h->Alpha() : 0.0f; },
            [h](float a) {
                if (h) {
                    h->SetAlpha(a);
                }
            },
            0.0f, Duration)
            .SetEase(Engine::Ease::InQuad)
            .SetTarget(o);
    }
}

void MergeParticleBurst::Register(Engine::TemplateFactory& factory, const std::string& name, Engine::SpriteId spark,
                                  Engine::SpriteId glow, float lifetime) {
    factory.Register(name, [spark, glow, lifetime] {
        auto root = std::make_unique<Engine::Object>("MergeParticles");
        root->AddComponent<ParticlePooler>()->_duration = lifetime;
        auto* burst = root->AddComponent<MergeParticleBurst>();
        constexpr int Count = 9;
        for (int i = 0; i < Count; ++i) {
            auto piece = std::make_unique<Engine::Object>(i == 0 ? "Flash" : "Spark");
            // In front of the tray's tiles.
            piece->SetLocalPosition({0.0f, 0.0f, 0.0f});
            auto* sprite = piece->AddComponent<Engine::SpriteRenderer>();
            sprite->SetSprite(i == 0 ? glow : spark);
            sprite->SetSize(i == 0 ? Engine::Vec2{0.9f, 0.9f} : Engine::Vec2{0.32f, 0.32f});
            sprite->SetColor(i == 0 ? Engine::Color(1.0f, 0.95f, 0.7f, 1.0f) : Engine::Color(1.0f, 0.85f, 0.3f, 1.0f));
            sprite->SetSortingOrder(10);
            burst->Sparks.push_back(sprite);
            root->AddChild(std::move(piece));
        }
        // Slightly shorter than the pooler's duration: a lifetime of 0.6 gives 0.54, so the fade
        // ends before that time is up.
        burst->Duration = lifetime * 0.9f;
        return root;
    });
}

} // namespace QM::GamePlay
