/*
 * Deals images to a level's tiles and brings the board on screen. Init supplies layers and
 * difficulty, then SetUpTiles builds an image list in sets of three, assigns it plainly or by
 * depth, and marks the special tiles. The depth deal first works out how many layers lie over each
 * tile and frees that cover data when done. Start later fits the layout, boots the tiles' state
 * machines and runs one of the entry slides, which report their end through IsAnimationDone.
 */
#include "gameplay/board/TileLevel.h"

#include "contracts/JigsawTileAnimation.h"
#include "core/helpers/ListExtensions.h"
#include "gameplay/board/TileLevelMultiResSupport.h"
#include "gameplay/layouts/TileLayer.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileConstants.h"
#include "gameplay/tiles/TileList.h"
#include "shell/sound/SoundBanks.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace QM::GamePlay {

using Tiles::Tile;
using Tiles::TileType;

namespace {

const Tiles::TileConstants& ConstantsOr(const Tiles::TileConstants* c) {
    // Static, so the returned reference stays valid after the call.
    static const Tiles::TileConstants fallback;
    return c ? *c : fallback;
}

// One image's remaining sets during the shuffled deal.
struct ImageCount {
    TileType* type;
    // Counted in tiles, not sets: dealing one set lowers it by 3.
    int32_t count;
};

} // namespace

void TileLevel::Init(std::vector<Layouts::TileLayer*> tileLayers, const Meta::AlgoDifficultyData& algoDifficultyData,
                     int32_t tileVariance) {
    _tileLayers = std::move(tileLayers);
    _algoDifficultyData = algoDifficultyData;
    _tileVariance = tileVariance;
}

// Leaves the difficulty data and the variance as they were.
void TileLevel::Init(std::vector<Layouts::TileLayer*> tileLayers) {
    _tileLayers = std::move(tileLayers);
}

std::vector<Tile*> TileLevel::BoardList() const {
    return BoardTiles ? BoardTiles->list : std::vector<Tile*>{};
}

bool TileLevel::IsCovered(const Tile* tile) const {
    return tile->HasOverLappingTiles();
}

void TileLevel::SetUpTiles() {
    SetTileImagesWithDifficulty();
    // Without GameLevel the level counts as 1, so no piggy tiles are set up.
    if (Level() >= 3) {
        SetupPiggyTiles();
    }
    if (JigsawSpawnData && JigsawSpawnData->CanSpawnJigsaw()) {
        SetUpSpecialTiles(Tiles::TileMacroState::Jigsaw, 1);
    }
    SetUnlockedTiles();
    SetHiddenTilesForNormalGame();
    SetConnectedTilesForNormalGame();
    SetGatchaTilesAsHidden();
    SetLiveOpsEventTiles(false, false);
}

// The number of images meant to stay at a single set. In the default rounding mode halves go to
// the even number: 0.25 of 10 is 2.5 and gives 2.
int32_t TileLevel::GetOneSetCount() const {
    return static_cast<int32_t>(
        std::nearbyint(static_cast<double>(_algoDifficultyData.SetCountOneProbability) * _tileVariance));
}

std::vector<TileType*> TileLevel::BuildImageList() {
    const int32_t n = BoardTiles ? static_cast<int32_t>(BoardTiles->Count()) : 0;
    _shortListedType =
        TileCollectionsHub ? TileCollectionsHub->GetTilesForVariance(_tileVariance) : std::vector<TileType*>{};
    const int32_t shortSize = static_cast<int32_t>(_shortListedType.size());
    std::vector<TileType*> list;
    list.reserve(static_cast<size_t>(n));
    if (shortSize == 0) {
        Engine::Log::Error("[ERR][ALGO] No tile images to deal");
        return list;
    }
    // Only whole sets are dealt, so with 61 tiles there are 20 sets and one tile gets no entry.
    // The first round gives each image one set while sets last; with fewer sets than images, the
    // end of the shortlist is not used.
    int32_t sets = n / 3;
    for (int32_t k = 0; sets > 0 && k < shortSize; ++k) {
        list.insert(list.end(), 3, _shortListedType[static_cast<size_t>(k)]);
        --sets;
    }
    const int32_t one = GetOneSetCount();
    if (sets > 0) {
        // At least one image takes the sets left over, however the one-set count is set.
        const int32_t cycle = std::max(1, shortSize - std::max(0, one));
        // With 12 images and a one-set count of 4, the cycle is 8: only the first 8 images take
        // further sets and the last 4 keep one. The limit is compared with a count of tiles, and
        // an image already has at least 6 here, so doubling needs at least four leftover sets per
        // cycled image.
        const int32_t limit = (sets / cycle) * 2;
        const bool mayDouble = Level() >= 2;
        for (int32_t i = 0; i < sets; ++i) {
            TileType* t = _shortListedType[static_cast<size_t>(i % cycle)];
            list.insert(list.end(), 3, t);
            if (mayDouble) {
                float r = Engine::Random::Range(0.0f, 1.0f);
                // The last condition keeps a double from going past the number of sets. The extra
                // step of i uses up the turn of the next image, so the total stays the same.
                if (r > 0.5f && std::count(list.begin(), list.end(), t) < limit && i + 1 < sets) {
                    list.insert(list.end(), 3, t);
                    ++i;
                }
            }
        }
    }
    return list;
}

void TileLevel::SetTileImagesWithDifficulty() {
    std::vector<TileType*> list = BuildImageList();
    if (Level() == 1) {
        AssignTilesWithoutShuffle(list);
    } else {
        AssignShuffledTiles(list);
    }
}

void TileLevel::AssignTilesWithoutShuffle(const std::vector<TileType*>& list) {
    if (!BoardTiles) {
        return;
    }
    const size_t n = BoardTiles->Count();
    for (size_t i = 0; i < n; ++i) {
        // Runs backwards, so the last board tiles take the first images and sets stay together
        // there. When the list is shorter than the board, the tiles at the front are skipped.
        const size_t entry = n - 1 - i;
        if (entry < list.size()) {
            BoardTiles->list[i]->SetTileImage(list[entry]);
        }
    }
}

// Extends each tile's direct covers to everything above it, then stores the number of distinct
// layers among them. Going from the end of the list lets one pass do it, provided covering tiles
// come later in the list than those they cover: their own covers are then already complete.
// BoardIndex must match the position in the list.
void TileLevel::SetupOverlappingLayersForTiles() {
    if (!BoardTiles) {
        return;
    }
    std::vector<Tile*>& tiles = BoardTiles->list;
    const size_t n = tiles.size();
    // stamp[b] == board index of the tile being closed marks tiles already in its closure.
    std::vector<int32_t> stamp(n, -1);
    std::vector<Tile*> entries;
    for (size_t k = n; k-- > 0;) {
        Tile* tile = tiles[k];
        const int32_t me = static_cast<int32_t>(k);
        for (Tile* cover : tile->AllOverlappingTiles) {
            size_t b = static_cast<size_t>(cover->BoardIndex());
            if (b < n) {
                stamp[b] = me;
            }
        }
        // A copy, because the loop below appends to the tile's own vector and would invalidate its
        // iterators.
        entries = tile->AllOverlappingTiles;
        for (Tile* entry : entries) {
            for (Tile* deeper : entry->AllOverlappingTiles) {
                size_t b = static_cast<size_t>(deeper->BoardIndex());
                if (b < n && stamp[b] != me) {
                    stamp[b] = me;
                    tile->AllOverlappingTiles.push_back(deeper);
                }
            }
        }
        uint64_t layers = 0;
        int32_t distinct = 0;
        std::vector<int32_t> highLayers;
        for (Tile* cover : tile->AllOverlappingTiles) {
            int32_t layer = cover->Layer();
            // Layers 0 to 63 are tracked as bits of one word, others in a small list. Covers on
            // layers 2, 2 and 5 give 2.
            if (layer >= 0 && layer < 64) {
                if (!(layers & (uint64_t{1} << layer))) {
                    layers |= uint64_t{1} << layer;
                    ++distinct;
                }
            } else if (std::find(highLayers.begin(), highLayers.end(), layer) == highLayers.end()) {
                highLayers.push_back(layer);
                ++distinct;
            }
        }
        tile->OverLappingLayers = distinct;
    }
}

void TileLevel::ResetOverlappingLayersForTiles() {
    if (!BoardTiles) {
        return;
    }
    for (Tile* tile : BoardTiles->list) {
        // Swapping with an empty vector also releases the memory, which clear() would keep.
        // OverLappingLayers is left as computed.
        std::vector<Tile*>().swap(tile->AllOverlappingTiles);
    }
}

// Deals the list by depth, where depth is the number of distinct layers over a tile. Some rare
// images are first spread over three depths, then the rest go out one set per turn. Each set takes
// tiles from the fronts of the shuffled depth groups. Any inconsistency throws and ends in the
// plain deal.
void TileLevel::AssignShuffledTiles(const std::vector<TileType*>& list) {
    if (!BoardTiles) {
        return;
    }
    std::vector<Tile*>& tiles = BoardTiles->list;
    const int32_t n = static_cast<int32_t>(tiles.size());
    try {
        SetupOverlappingLayersForTiles();

        // Images by ascending count, equal counts in order of first appearance.
        std::vector<ImageCount> counts;
        for (TileType* t : list) {
            auto it = std::find_if(counts.begin(), counts.end(), [t](const ImageCount& c) { return c.type == t; });
            if (it == counts.end()) {
                counts.push_back({t, 1});
            } else {
                ++it->count;
            }
        }
        // Only the types in this copy matter once dealing starts. Remaining amounts are lowered in
        // counts alone, so the count fields here keep their starting values.
        std::vector<ImageCount> order = counts;
        std::stable_sort(order.begin(), order.end(),
                         [](const ImageCount& a, const ImageCount& b) { return a.count < b.count; });
        auto countOf = [&counts](TileType* t) -> ImageCount& {
            auto it = std::find_if(counts.begin(), counts.end(), [t](const ImageCount& c) { return c.type == t; });
            if (it == counts.end()) {
                throw std::runtime_error("an image of the deal has no count left");
            }
            return *it;
        };
        // Lowers an image's count by a set; when that was its last set it leaves counts and order. Answers whether
        // it left.
        auto takeSet = [&](TileType* t) {
            ImageCount& c = countOf(t);
            // Relies on the list holding each image in multiples of three, so that the count
            // arrives at exactly 3.
            if (c.count == 3) {
                counts.erase(
                    std::find_if(counts.begin(), counts.end(), [t](const ImageCount& e) { return e.type == t; }));
                order.erase(std::find_if(order.begin(), order.end(), [t](const ImageCount& e) { return e.type == t; }));
                return true;
            }
            c.count -= 3;
            return false;
        };

        // Depth groups, shallowest first, each in board order and then shuffled.
        std::vector<int32_t> depths;
        for (Tile* t : tiles) {
            if (std::find(depths.begin(), depths.end(), t->OverLappingLayers) == depths.end()) {
                depths.push_back(t->OverLappingLayers);
            }
        }
        std::sort(depths.begin(), depths.end());
        // Groups and depths run in parallel by index, so whatever removes a group must remove its
        // depth too.
        std::vector<std::vector<Tile*>> groups(depths.size());
        for (Tile* t : tiles) {
            size_t g =
                static_cast<size_t>(std::find(depths.begin(), depths.end(), t->OverLappingLayers) - depths.begin());
            groups[g].push_back(t);
        }
        for (auto& g : groups) {
            Keel::LanguageExtensions::ListExtensions::Shuffle(g);
        }
        // Gives the image to the first tile of the group at position p; an emptied group leaves.
        auto give = [&](size_t p, TileType* t) {
            if (p >= groups.size() || groups[p].empty()) {
                throw std::runtime_error("a set of the deal has no depth group left");
            }
            groups[p].front()->SetTileImage(t);
            groups[p].erase(groups[p].begin());
            // Once a group is removed, the same position p names the next deeper one. The callers
            // depend on this and on the returned true.
            if (groups[p].empty()) {
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(p));
                depths.erase(depths.begin() + static_cast<std::ptrdiff_t>(p));
                return true;
            }
            return false;
        };

        // Deep hide: one set of each of the rarest images spread over three different depths.
        std::vector<TileType*> candidates;
        for (const ImageCount& c : order) {
            // Below 7 means one or two sets.
            if (c.count < 7) {
                candidates.push_back(c.type);
            }
        }
        // The share is taken of all sets and cut to a whole number: 0.25 with 60 tiles keeps 5
        // images. As the order is ascending, the rarest ones remain.
        const size_t keep = static_cast<size_t>(std::max(0.0f, _algoDifficultyData.SetDeepHideProbability * n / 3.0f));
        if (candidates.size() > keep) {
            candidates.resize(keep);
        }
        for (TileType* t : candidates) {
            // The image is not lost: its count is untouched and the main deal places it.
            if (groups.size() < 3) {
                continue;
            }
            float r = Engine::Random::Range(0.0f, 1.0f);
            size_t positions[3] = {0, 1, 2};
            // With five or more groups, the top third of the roll picks 0, 2, 4 or 1, 2, 3. With
            // exactly four groups those rolls fall through to 0, 2, 3, and low rolls or three
            // groups use 0, 1, 2.
            if (r > 0.66f && groups.size() > 4) {
                if (r > 0.83f) {
                    positions[0] = 0, positions[1] = 2, positions[2] = 4;
                } else {
                    positions[0] = 1, positions[1] = 2, positions[2] = 3;
                }
            } else if (r > 0.33f && groups.size() >= 4) {
                positions[0] = 0, positions[1] = 2, positions[2] = 3;
            }
            // Deepest position first: emptying a group shifts only the groups behind it, so the
            // smaller positions still to be used stay right.
            for (int i = 2; i >= 0; --i) {
                give(positions[i], t);
            }
            takeSet(t);
        }

        // Main deal: the images in turn, one set per visit, the rarest first.
        size_t index = 0;
        int32_t passes = 0;
        while (!groups.empty() && !order.empty()) {
            // Each pass deals one set, so a board of n tiles can never need more than n / 3
            // passes. The check stops a loop that would not end.
            if (passes >= n / 3) {
                throw std::runtime_error("Might be approaching infinity.");
            }
            TileType* t = order[index].type;
            // Asked anew for each set, since the number of groups left shrinks during the deal.
            const Meta::DepthDifficulty d =
                _algoDifficultyData.GetNextSetDepthDifficulty(static_cast<int32_t>(groups.size()));
            size_t p = 0;
            for (int m = 3; m >= 1; --m) {
                if (groups.empty()) {
                    throw std::runtime_error("the board ran out of tiles before the images");
                }
                // Wraps when a step went past the deepest group: a Hard set with two groups left
                // uses positions 0, 1, 0.
                p = p % groups.size();
                // When the group emptied, p already names the next deeper one, so stepping on as
                // well would skip a depth.
                if (give(p, t)) {
                    continue;
                }
                // Hard goes one group deeper after each tile, Medium moves once from the first
                // group to the second, and any other difficulty stays at the shallowest.
                if (d == Meta::DepthDifficulty::Hard) {
                    ++p;
                } else if (d == Meta::DepthDifficulty::Medium && p == 0) {
                    float r = Engine::Random::Range(0.0f, 1.0f);
                    // Half the time Medium moves on after the first tile. If it is still at 0
                    // after the second (m is 2), it must move, so the third tile lies deeper.
                    if (r > 0.5f || m == 2) {
                        p = 1;
                    }
                }
            }
            // If the image left the order, the next one has slid into this index, so stepping on
            // would skip it.
            if (!takeSet(t)) {
                ++index;
            }
            if (index >= order.size()) {
                index = 0;
            }
            ++passes;
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[ERR][ALGO] Exception: ") + e.what());
        // Starts over with the whole list, overwriting images given before the failure on every
        // tile that has an entry.
        AssignTilesWithoutShuffle(list);
    }
    // Outside the try block, so the cover lists are released after a failed deal as well.
    ResetOverlappingLayersForTiles();
}

TileType* TileLevel::GetTileTypeFromCollectionAtIndex(int32_t collectionIndex, int32_t indexInCollection) const {
    return TileCollectionsHub ? TileCollectionsHub->GetTileFromCollection(collectionIndex, indexInCollection) : nullptr;
}

void TileLevel::SetupTilesForHiddenChallenge() {
    // Only the deal and the hiding; the special tiles of SetUpTiles are not placed here.
    SetTileImagesWithDifficulty();
    SetAllTileLayersHidden();
}

// ---- Entry, fitting and slides --------------------------------------------------------------------------------

void TileLevel::Start() {
    if (TileLevelMultiResSupport) {
        // Fitting comes before the slides because they read the positions of the board or its
        // layers when they begin.
        TileLevelMultiResSupport->AdjustLayout();
    }
    BootTilesStateMachine();
    _layerInDuration = ConstantsOr(TileConstants).LayerInDuration;
    // Separate layers take precedence over the cascade flag when both are set.
    if (AnimateAllLayersSeparately) {
        AnimateLayers();
    } else if (IsCascadeLevel) {
        AnimateCascadeLevel();
    } else {
        AnimateFullLevel();
    }
}

void TileLevel::BootTilesStateMachine() {
    if (!BoardTiles) {
        return;
    }
    for (Tile* tile : BoardTiles->list) {
        tile->StartStateMachine();
    }
}

// Slides each layer to its own resting x, even ones from the positive side and odd ones from the
// negative.
void TileLevel::AnimateLayers() {
    _layersAnimatedCount = 0;
    IsAnimationDone = false;
    const Tiles::TileConstants& c = ConstantsOr(TileConstants);
    const float d = c.LayerInDuration;
    if (TileLayerSounds) {
        TileLayerSounds->LayerBGPlay();
    }
    // Without layers no tween would ever complete, so the flag has to be set here.
    if (_tileLayers.empty()) {
        IsAnimationDone = true;
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*GetRuntime());
    // The callbacks hold a handle, not this, because a tween may finish after the component is
    // gone.
    Engine::Handle<TileLevel> self = HandleAs<TileLevel>();
    for (size_t i = 0; i < _tileLayers.size(); ++i) {
        Engine::Object* layer = _tileLayers[i]->GetObject();
        const Engine::Vec3 p = layer->LocalPosition();
        const float shift = (i % 2 == 0) ? c.OffScreenOffsetX : -c.OffScreenOffsetX;
        layer->SetLocalPosition({p.x + shift, p.y, p.z});
        // Each layer starts half a duration after the one before. With d = 0.4 and three layers,
        // the starts are 0, 0.2 and 0.4 s and the last one arrives at 0.8 s.
        Engine::Tweens::LocalMoveX(tweens, layer, p.x, d)
            .SetEase(Engine::Ease::OutBack)
            .SetDelay(d * 0.5f * static_cast<float>(i))
            .OnComplete([self] {
                if (!self) {
                    return;
                }
                if (self->TileLayerSounds) {
                    self->TileLayerSounds->PlaySound();
                }
                self->_layersAnimatedCount += 1;
                // The last layer to arrive ends the entry.
                if (self->_layersAnimatedCount == static_cast<int32_t>(self->_tileLayers.size())) {
                    self->IsAnimationDone = true;
                }
            });
    }
}

// Differs from the full entry only in the duration handed to Show through _layerInDuration.
void TileLevel::AnimateCascadeLevel() {
    _layerInDuration = ConstantsOr(TileConstants).CascadeLayerInDuration;
    Show();
}

void TileLevel::AnimateFullLevel() {
    _layerInDuration = ConstantsOr(TileConstants).LayerInDuration;
    Show();
}

void TileLevel::Show() {
    IsAnimationDone = false;
    Engine::Object* board = GetObject();
    const Engine::Vec3 p = board->Position();
    // Only x changes: the board starts at the off-screen offset and always comes to rest at x = 0,
    // wherever it stood before.
    board->SetPosition({ConstantsOr(TileConstants).OffScreenOffsetX, p.y, p.z});
    // A slide still running would otherwise compete with the new one for the board's x.
    _slideTween.Kill();
    Engine::Handle<TileLevel> self = HandleAs<TileLevel>();
    _slideTween = Engine::Tweens::MoveX(Engine::TweenSystem::Of(*GetRuntime()), board, 0.0f, _layerInDuration)
                      .SetEase(Engine::Ease::OutBack)
                      .OnComplete([self] {
                          if (self) {
                              self->IsAnimationDone = true;
                          }
                      });
}

// Leaves on the side opposite to where Show enters, starting from the current position.
// IsAnimationDone is not set for this slide.
void TileLevel::Hide() {
    _slideTween.Kill();
    _slideTween =
        Engine::Tweens::MoveX(Engine::TweenSystem::Of(*GetRuntime()), GetObject(),
                              -ConstantsOr(TileConstants).OffScreenOffsetX, ConstantsOr(TileConstants).LayerInDuration);
}

} // namespace QM::GamePlay
