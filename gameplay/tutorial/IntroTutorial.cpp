/*
 * Runs a guided sequence of three taps as a coroutine, and keeps a HUD object over a board point.
 * Execute takes handles to the guided tiles, waits, locks the free tiles, then opens one guided
 * tile at a time and polls each frame until it is no longer free. Text, hand position and overlay
 * reach the HUD through shared variables and events. Handles are asked again after the waits
 * because a tile or the tutorial may be destroyed meanwhile.
 */
#include "gameplay/tutorial/IntroTutorial.h"

#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileStates.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Camera.h"

#include <string>

namespace QM::Tutorial {

namespace {

using Tiles::Tile;

// A null tile counts as neither free nor covered, so the polling loops end when their tile is
// destroyed.
bool IsFree(const Tile* t) { return t && dynamic_cast<Tiles::StateMachine::TileNormal*>(t->State()) != nullptr; }

bool IsCovered(const Tile* t) { return t && dynamic_cast<Tiles::StateMachine::TileBlocked*>(t->State()) != nullptr; }

} // namespace

// Freedom is judged by state, not by the touch flag, so tiles locked by an earlier call are still
// found and collected again.
void IntroTutorial::MakeFreeTilesUntouchable(std::vector<Engine::Handle<Tile>>* collect) {
    if (!BoardTiles) {
        return;
    }
    for (Tile* t : BoardTiles->list) {
        if (IsFree(t)) {
            t->IsTouchEnabled = false;
            if (collect) {
                collect->push_back(t->HandleAs<Tile>());
            }
        }
    }
}

void IntroTutorial::PointAt(const Tile& tile) {
    if (const Engine::Object* o = tile.GetObject()) {
        const Engine::Vec3 p = o->Position();
        if (HandPosition) {
            // The offset is subtracted: with the default (-2.5, 1.5, 0), a tile at (1, 2, 0) puts
            // the point at (3.5, 0.5, 0).
            HandPosition->SetValue({p.x - handOffset.x, p.y - handOffset.y, p.z - handOffset.z});
        }
    }
}

Engine::Routine IntroTutorial::Execute() {
    if (!GameLevel || GameLevel->GetValue() != LevelToShow) {
        co_return;
    }
    // Index 26 must exist, so the board needs at least 27 tiles.
    if (!BoardTiles || BoardTiles->Count() <= static_cast<size_t>(GuidedLast)) {
        Engine::Log::Error("[ERR][TUTORIAL] The intro needs tiles at board positions 24 to 26; this board has " +
                           std::to_string(BoardTiles ? BoardTiles->Count() : 0) + " tiles, so it shows nothing");
        co_return;
    }
    Engine::Handle<IntroTutorial> self = HandleAs<IntroTutorial>();
    // The guided tiles are taken while the board is whole: a tap during the wait moves tiles off the board list.
    Engine::Handle<Tile> guided[3];
    for (int i = 0; i < 3; ++i) {
        if (Tile* t = BoardTiles->list[static_cast<size_t>(GuidedFirst + i)]) {
            guided[i] = t->HandleAs<Tile>();
        }
    }
    co_await Engine::WaitSeconds(1.0);
    // The tutorial may have gone during the wait; its members may be touched again only after this
    // check.
    IntroTutorial* me = self.Get();
    if (!me) {
        co_return;
    }
    // Tile 26 must be free at once, while 25 and 24 need only exist, as they may still be covered.
    if (!guided[0].Get() || !guided[1].Get() || !guided[2].Get() || !IsFree(guided[2].Get())) {
        // The player went ahead of the guide; there is nothing left to point at.
        co_return;
    }
    me->MakeFreeTilesUntouchable(nullptr);
    if (TutorialText) {
        TutorialText->SetValue(Message);
    }
    if (TutorialTextChanged) {
        TutorialTextChanged->Invoke();
    }
    if (EnableOverlay) {
        EnableOverlay->Invoke();
    }
    me->PointAt(*guided[2].Get());
    // Polled by hand: a wait whose predicate captures handles inside the co_await expression is miscompiled.
    while (self.Get() && IsCovered(guided[0].Get())) {
        co_await Engine::NextFrame();
    }

    // Tiles 26, 25, 24 in turn: only the guided one takes the tap.
    std::vector<Engine::Handle<Tile>> collected;
    for (int i = 2; i >= 0; --i) {
        me = self.Get();
        Tile* tile = guided[i].Get();
        // Leaves the loop rather than the routine, so the tiles collected so far are still
        // unlocked below.
        if (!me || !tile) {
            break;
        }
        collected.clear();
        me->MakeFreeTilesUntouchable(&collected);
        // Must follow the locking call, which has just switched this tile off along with the other
        // free ones.
        tile->IsTouchEnabled = true;
        me->PointAt(*tile);
        while (self.Get() && IsFree(guided[i].Get())) {
            co_await Engine::NextFrame();
        }
    }
    // Done before the check on the tutorial itself, so these tiles get their touch back even if it
    // has been destroyed.
    for (const Engine::Handle<Tile>& h : collected) {
        if (Tile* t = h.Get()) {
            t->IsTouchEnabled = true;
        }
    }
    if (!self.Get()) {
        co_return;
    }
    if (DisableOverlay) {
        DisableOverlay->Invoke();
    }
    if (TutorialText) {
        // Emptied before the event is raised, so listeners read the cleared text.
        TutorialText->SetValue("");
    }
    if (TutorialTextChanged) {
        TutorialTextChanged->Invoke();
    }
}

void BoardPointFollower::Update(float /*deltaTime*/) {
    // Without a point or a runtime, and so no camera to ask, the object stays where it was.
    if (!Point || !GetObject()->GetRuntime()) {
        return;
    }
    const Engine::Vec3 p = Point->GetValue();
    const Engine::Vec2 canvas = Engine::MainCameraView(*GetObject()->GetRuntime()).WorldToCanvas({p.x, p.y});
    GetObject()->Rect().anchoredPosition = canvas;
}

} // namespace QM::Tutorial
