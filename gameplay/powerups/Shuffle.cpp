/*
 * Picks the tiles that may change, shuffles their images and writes them back while the board is
 * between its out and in animations. Deal runs before the use is raised or the base routine
 * starts, so a board with nothing to change ends the routine early. The routine is suspended
 * several times, and tiles may vanish meanwhile, so they are kept as handles and looked up again
 * after a wait.
 */
#include "gameplay/powerups/Shuffle.h"

#include "core/helpers/ListExtensions.h"
#include "gameplay/board/TileShuffleAnimation.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileState.h"

#include <algorithm>

namespace QM::GamePlay::PowerUps {

using Tiles::Tile;

namespace {

constexpr int32_t EventCollection = 2;

bool OnBoard(const Tile* tile) {
    Tiles::StateMachine::TileState* state = tile->State();
    return state && state->IsOnBoard();
}

} // namespace

bool Shuffle::Deal(std::vector<Tile*>& tiles, std::vector<Tiles::TileType*>& images) const {
    tiles.clear();
    images.clear();
    if (!BoardTiles) {
        return false;
    }
    for (Tile* t : BoardTiles->list) {
        if (OnBoard(t) && !t->IsConnectedTile() && t->IndexOfCollection() != EventCollection) {
            tiles.push_back(t);
            images.push_back(t->GetTileType());
        }
    }
    // Looks for a neighbouring pair that differs. Images A A B have one; A A A, a single image and
    // an empty list have none, so a shuffle could change nothing.
    const bool anyDifferent =
        std::adjacent_find(images.begin(), images.end(), std::not_equal_to<>()) != images.end();
    if (!anyDifferent) {
        tiles.clear();
        images.clear();
        return false;
    }
    // Only the images are shuffled: images[i] is the new image of tiles[i], and Execute relies on
    // this pairing.
    Keel::LanguageExtensions::ListExtensions::Shuffle(images);
    return true;
}

Engine::Routine Shuffle::Execute() {
    if (!CanUse()) {
        PowerUpRefillViewShow();
        co_return;
    }
    std::vector<Tile*> tiles;
    std::vector<Tiles::TileType*> images;
    if (!Deal(tiles, images)) {
        co_return;
    }
    RunningScope running(*this);
    RaiseUsed();
    std::vector<Engine::Handle<Tile>> dealt;
    for (Tile* t : tiles) {
        dealt.push_back(t->HandleAs<Tile>());
    }
    co_await PowerUp::Execute();
    std::vector<Engine::Handle<Tile>> held;
    std::vector<Tile*> onBoard;
    // The list is read again after the wait. It takes in joined and event tiles too, so they move
    // with the rest though their images stay.
    for (Tile* t : BoardTiles->list) {
        if (OnBoard(t)) {
            onBoard.push_back(t);
            held.push_back(t->HandleAs<Tile>());
        }
    }
    if (TileShuffleAnimation) {
        co_await TileShuffleAnimation->ShuffleOutRoutine(onBoard);
    }
    for (size_t i = 0; i < dealt.size(); ++i) {
        // A tile that has gone is skipped with its image, which keeps the later pairs aligned.
        if (Tile* t = dealt[i].Get()) {
            t->SetTileImage(images[i]);
        }
    }
    co_await Engine::WaitSeconds(SwapPause);
    onBoard.clear();
    for (const Engine::Handle<Tile>& h : held) {
        if (Tile* t = h.Get()) {
            onBoard.push_back(t);
        }
    }
    if (TileShuffleAnimation) {
        co_await TileShuffleAnimation->ShuffleInRoutine(onBoard);
    }
    if (ShuffleUsed) {
        ShuffleUsed->Invoke();
    }
}

} // namespace QM::GamePlay::PowerUps
