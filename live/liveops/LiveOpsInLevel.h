/*
 * Declares the two components that show event-tile merges in a level: one owns a pool of flying
 * items and listens for merges, the other is a side panel that it restarts after each accepted
 * merge. They share the animation asset, and the public pointers are wired from outside and mostly
 * may be null.
 */
#pragma once

#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine
namespace QM::GamePlay {
class GameEventWithTileCollect;
struct TileCollectData;
} // namespace QM::GamePlay

namespace QM::LiveOps {

class LiveOpsCalendar;
class LiveOpsRewardAnimationSO;
class LiveOpsSounds;
class MicroBattlePassConfig;

// The states follow one another in this order and return to None. None also means that the next
// slide starts from _spawnX.
enum class FloaterState : int32_t { None = 0, SlidingIn = 1, Idle = 2, SlidingOut = 3 };

// The small panel that slides in from the side with the level's event-tile count after each event merge.
class LiveOpsInGameFloater : public Engine::Component {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    Engine::Image* floaterImg = nullptr;
    Engine::Object* floaterRect = nullptr;
    std::array<Engine::Text*, 3> NotificationText{};
    // Anchored x positions at rest and in view. The slide-out returns to the first.
    float _spawnX = -250.0f;
    float _finalX = 160.0f;

    // Restarts the show from any state; a null asset selects the built-in defaults.
    void ShowFloater(const LiveOpsRewardAnimationSO* asset);
    // Stops at once, with no slide-out.
    void HideFloater();
    FloaterState State() const { return _currentState; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SlideIn();
    void Idle();
    void SlideOut();
    void KillTweens();

    // Not owned. The tween callbacks read it later, so it must outlive the show.
    const LiveOpsRewardAnimationSO* _configSo = nullptr;
    FloaterState _currentState = FloaterState::None;
    Engine::TweenHandle slideIn_;
    Engine::TweenHandle slideOut_;
    Engine::TweenHandle delay_;
};

// In a level: three copies of each merged event tile fly from the merge to the floater.
class LiveOpsRewardVisualization : public Engine::Component {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    Engine::Object* targetRect = nullptr;
    LiveOpsRewardAnimationSO* animationSo = nullptr;
    LiveOpsInGameFloater* floater = nullptr;
    GamePlay::GameEventWithTileCollect* OnTileCollect = nullptr;
    LiveOpsSounds* Sounds = nullptr;

    void OnMerge(const GamePlay::TileCollectData& data);
    // Counts idle items only; those in flight are missing from it until they land.
    size_t PoolSize() const { return _rewardItems.size(); }
    size_t ItemsMade() const { return all_.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeItems(size_t n, std::vector<Engine::Object*>& out);
    void Fly(Engine::Object* item, Engine::Vec2 from, float delay);

    // Idle items, ready for the next merge.
    std::vector<Engine::Object*> _rewardItems;
    // Every item ever made, idle or flying; its size also numbers the names of new ones.
    std::vector<Engine::Object*> all_;
    // Scratch list, kept as a member so that its storage is reused from merge to merge.
    std::vector<Engine::Object*> taken_;
    Engine::Vec2 _lastMergedTilePos{};
};

} // namespace QM::LiveOps
