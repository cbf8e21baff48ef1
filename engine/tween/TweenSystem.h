#pragma once

#include "engine/Handle.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenNode.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Engine {

class Object;
struct Time;

// Owns and runs every tween of a runtime, in the runtime's Tweens phase. Tweens and sequences live in a pool
// (a free list over stable storage), so steady play allocates nothing; callbacks allocate only when set.
// The game uses the runtime's shared system, `TweenSystem::Of(runtime)`; a system built with a runtime
// registers itself and leaves in its destructor; one built without is ticked by hand.
// Scaled tweens advance by the frame's scaled delta (nothing while the game is paused); real-time tweens by the
// real delta. A tween advances in the frame it is created when it exists before this phase.
class TweenSystem final : public IFrameSystem {
public:
    TweenSystem();
    explicit TweenSystem(Runtime& runtime);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The runtime's shared system, created on first use and kept on the persistent root until the runtime ends.
    static TweenSystem& Of(Runtime& runtime);

    void Tick(const Time& time) override;
    // Kills the object's tweens without callbacks.
    void OnObjectDestroyed(const Object* object) override;

    // Kills the running top-level tweens whose target is the object (tweens nested in a sequence go with their
    // sequence); with complete, each jumps to its end first. Answers how many were killed.
    int KillAll(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Top-level tweens and sequences alive.
    size_t ActiveCount() const;
    size_t PoolCapacity() const { return nodes_.size(); }

    // For tween factories: a new blank tween or sequence, and the storage behind a live handle.
    TweenHandle Create(TweenChannel channel, TweenMotion motion, Object* target, float duration);
    TweenHandle CreateSequence();
    TweenNode* Edit(const TweenHandle& handle);

private:
    friend class TweenHandle;

    TweenNode* Resolve(uint32_t index, uint32_t generation);
    TweenHandle MakeHandle(uint32_t index);
    uint32_t Allocate();

    // Evaluation.
    void Evaluate(TweenNode& n, double time, bool callbacks);
    bool Startup(TweenNode& n);
    void ApplyAt(TweenNode& n, int loop, float progress);
    void AdvanceSequence(TweenNode& n, int fromLoop, double fromPos, int toLoop, double toPos, bool callbacks);
    void Seek(TweenNode& n, double from, double to, bool callbacks);
    void Rewind(TweenNode& n);
    void RewindChild(TweenNode& c);
    double SequenceTime(const TweenNode& n, int loop, double pos) const;
    bool TargetAlive(const TweenNode& n) const;
    void Invoke(TweenNode& n, std::function<void()> TweenNode::*callback);

    // Control.
    int KillWhere(bool complete, const std::function<bool(const TweenNode&)>& matches);
    void KillNode(TweenNode& n, bool callbacks);
    void CompleteNode(TweenNode& n);
    void Insert(uint32_t seqIndex, uint32_t childIndex, double time, bool updatesLastInsert);
    void Flush();
    void Release(uint32_t index);

    std::deque<TweenNode> nodes_; // stable addresses: callbacks may create tweens mid-evaluation
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_; // top-level tweens in creation order
    std::vector<uint32_t> releasing_;
    Runtime* runtime_ = nullptr;
    int depth_ = 0;
    bool dirty_ = false; // killed or newly nested entries wait in active_ for the flush
    std::shared_ptr<const void> life_;
};

} // namespace Engine
