/*
 * Decides which pictures a level may use and moves packs between states as they are unlocked,
 * bought or switched. AllCollections must be filled before Initialize, which caches pointers into
 * it and copies each pack's saved state from ProgressData. After that, pack state lives both in
 * the save and in each collection's CurrentState, and SwitchPacks is the step that changes the two
 * together with the current pack. Level queries start from the won tiles and the current pack and
 * fall back on the base pool. Most links to other assets may be null, and the methods then do less
 * or use a default.
 */
#include "gameplay/tiles/TileCollectionHub.h"

#include "gameplay/design/WorldMapData.h"
#include "gameplay/tiles/ContentFields.h"
#include "gameplay/tiles/TilePackProgressData.h"

#include "engine/Log.h"

#include <algorithm>
#include <stdexcept>

namespace QM::Tiles {

using TilePacks::TilePackCollectionType;
using TilePacks::TilePackItemState;

void TileCollectionHub::Configure(const nlohmann::json& fields) {
    const std::string asset = name().empty() ? std::string("TileCollectionHub") : name();
    Keel::Variables::ReadField(fields, "TilePackFTUEDescription", TilePackFTUEDescription, asset);
    Keel::Variables::ReadField(fields, "MinItemInScroll", MinItemInScroll, asset);
    if (auto it = fields.find("TileSetColorsList"); it != fields.end()) {
        if (!it->is_array()) {
            Engine::Log::Error("[ERR][CONTENT] " + asset + ": member \"TileSetColorsList\" is not a list");
        } else {
            std::vector<Engine::Color> colours;
            for (const auto& c : *it) {
                Engine::Color colour;
                // A colour that fails to parse is logged but still added, so the later ones keep
                // their positions. TileCollection::Initialise looks colours up by pack type, and a
                // dropped entry would shift them.
                if (!ParseColor(c, colour)) {
                    Engine::Log::Error("[ERR][CONTENT] " + asset + ": a tile-set colour is not a colour");
                }
                colours.push_back(colour);
            }
            // The new list replaces the old one as a whole, so configuring twice does not append.
            TileSetColorsList = std::move(colours);
        }
    }
}

void TileCollectionHub::Initialize() {
    _isInitialized = true;
    // The two validation steps run only when Init returns true. They come before the loop below so
    // that the starting pack is already added when the states are read back.
    if (ProgressData && ProgressData->Init()) {
        ValidateRewardedTiles();
        FirstTimeValidation();
    }
    // The loop below is what copies saved states into the collections, so this search can come up
    // empty. GetCurrentCollection repeats it for as long as no current pack is held.
    SetCurrentCollection();
    _baseCollection = FirstOfType(TilePackCollectionType::BasePool);
    _rewardedCollection = FirstOfType(TilePackCollectionType::RewardedTiles);
    for (size_t i = 0; i < AllCollections.size(); ++i) {
        if (TileCollection* c = AllCollections[i]) {
            TilePackItemState state =
                ProgressData ? ProgressData->GetCollectionState(static_cast<int32_t>(i)) : TilePackItemState::Locked;
            c->Initialise(static_cast<int32_t>(i), state, TileSetColorsList);
        }
    }
}

// Recomputes the reward index from the level and its zone, overwriting the stored value. Without a
// level variable, level 0 is used.
void TileCollectionHub::ValidateRewardedTiles() {
    if (!RewardedTileIndex) {
        return;
    }
    int32_t level = GameLevel ? GameLevel->GetValue() : 0;
    // The double modulo keeps the result in 0 to 19 even for a negative level, where a single %
    // would give a negative remainder.
    int32_t a = ((level % 20) + 20) % 20;
    // Each block of 20 levels has five steps, starting at remainders 0, 4, 9, 14 and 19.
    int32_t step = a <= 3 ? 0 : a <= 8 ? 1 : a <= 13 ? 2 : a <= 18 ? 3 : 4;
    int32_t z = ZoneIndexInCollection();
    // Each zone moves the index on by 4, wrapping after 9 zones. Level 27 in zone index 2 has
    // remainder 7, so step 1, and gives 1 + 2 * 4 = 9.
    RewardedTileIndex->SetValue(step + (((z % 9) + 9) % 9) * 4);
}

void TileCollectionHub::FirstTimeValidation() {
    if (!ProgressData) {
        return;
    }
    // This asks for the next unsaved Zone1 pack, so with an empty save it is the one with the
    // lowest upgrade.
    if (TileCollection* pack = GetPackForZoneType(Meta::ZoneType::Zone1)) {
        ProgressData->AddPack(*pack, TilePackItemState::Active);
    }
}

// Searches from the back, so the last active zone pack wins if several are active. When none is
// found, the pointer keeps its earlier value.
void TileCollectionHub::SetCurrentCollection() {
    for (auto it = AllCollections.rbegin(); it != AllCollections.rend(); ++it) {
        TileCollection* c = *it;
        if (c && c->Type == TilePackCollectionType::Zone && c->CurrentState == TilePackItemState::Active) {
            _currentCollection = c;
            return;
        }
    }
}

// Gives the first match in catalogue order, or -1, which callers must test before indexing.
int32_t TileCollectionHub::GetIndexByCollectionType(TilePackCollectionType type) const {
    for (size_t i = 0; i < AllCollections.size(); ++i) {
        if (AllCollections[i] && AllCollections[i]->IsEquals(type)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t TileCollectionHub::ZoneIndexInCollection() const {
    if (!WorldMapData) {
        return 0;
    }
    int index = WorldMapData->ZoneIndexForLevel(GameLevel ? GameLevel->GetValue() : 0);
    // A level that no zone holds counts as the first zone, which keeps the reward arithmetic
    // defined.
    return index < 0 ? 0 : index;
}

Meta::ZoneType TileCollectionHub::CurrentZoneType() const {
    if (!WorldMapData) {
        return Meta::ZoneType::Zone1;
    }
    int index = WorldMapData->ZoneIndexForLevel(GameLevel ? GameLevel->GetValue() : 0);
    // This test must come before Zones is indexed, because a negative value would become a huge
    // size_t.
    if (index < 0) {
        return Meta::ZoneType::Zone1;
    }
    // The zone's art word names its type: "Zone1" .. "Zone9".
    const std::string& word = WorldMapData->Zones[static_cast<size_t>(index)].ZoneTypeWord;
    if (word.size() == 5 && word.rfind("Zone", 0) == 0 && word[4] >= '1' && word[4] <= '9') {
        return static_cast<Meta::ZoneType>(word[4] - '1');
    }
    return Meta::ZoneType::Zone1;
}

TileCollection* TileCollectionHub::FirstOfType(TilePackCollectionType type) const {
    int32_t i = GetIndexByCollectionType(type);
    return i < 0 ? nullptr : AllCollections[static_cast<size_t>(i)];
}

TileCollection* TileCollectionHub::GetCurrentCollection() {
    if (!_currentCollection) {
        SetCurrentCollection();
    }
    if (!_currentCollection) {
        // The first collection is only a stand-by and is not stored as current, so the next call
        // searches again.
        return AllCollections.empty() ? nullptr : AllCollections[0];
    }
    return _currentCollection;
}

TileCollection* TileCollectionHub::GetBaseCollection() {
    if (!_currentCollection) {
        _baseCollection = FirstOfType(TilePackCollectionType::BasePool);
    }
    if (_baseCollection) {
        return _baseCollection;
    }
    return AllCollections.size() > 3 ? AllCollections[3] : nullptr;
}

TileCollection* TileCollectionHub::GetCollection(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= AllCollections.size()) {
        return nullptr;
    }
    return AllCollections[static_cast<size_t>(index)];
}

std::vector<TileType*> TileCollectionHub::GetCollectionTiles() {
    TileCollection* current = GetCurrentCollection();
    return current ? current->TilesArray : std::vector<TileType*>{};
}

// Maps the won indexes from the save to pictures in the rewarded collection. Repeats are kept, so
// two wins that wrap to the same place give the same picture twice.
std::vector<TileType*> TileCollectionHub::GetUnlockedRewardedTiles() const {
    std::vector<TileType*> out;
    TileCollection* rewarded =
        _rewardedCollection ? _rewardedCollection : FirstOfType(TilePackCollectionType::RewardedTiles);
    if (!rewarded || !ProgressData || rewarded->TilesArray.empty()) {
        return out;
    }
    const int32_t size = static_cast<int32_t>(rewarded->TilesArray.size());
    for (int32_t index : ProgressData->RewardedTiles()) {
        // A won index beyond the collection wraps; a negative one is damaged and skipped alone.
        if (index < 0) {
            continue;
        }
        // With 30 pictures, a won index of 34 gives picture 4.
        if (TileType* t = rewarded->TilesArray[static_cast<size_t>(index % size)]) {
            out.push_back(t);
        }
    }
    return out;
}

// Joins won tiles, the current pack and, for a small pack, random base pictures, in that order.
// The order matters to GetTilesForVariance, which cuts from the end. Pictures that occur in more
// than one source are not merged.
std::vector<TileType*> TileCollectionHub::GetActiveTiles() {
    try {
        std::vector<TileType*> tiles = GetUnlockedRewardedTiles();
        TileCollection* current = GetCurrentCollection();
        if (!current) {
            // Thrown to reach the handler below, which drops the tiles gathered so far and returns
            // the whole base pool, or nothing when there is no pool.
            throw std::runtime_error("no current tile pack");
        }
        tiles.insert(tiles.end(), current->TilesArray.begin(), current->TilesArray.end());
        const int32_t packSize = static_cast<int32_t>(current->TilesArray.size());
        if (packSize < _minTilesRequired) {
            TileCollection* base = GetBaseCollection();
            if (!base) {
                throw std::runtime_error("no base pool");
            }
            // Only the pack's own size counts towards the minimum, not the won tiles. A pack of 12
            // asks for 20 - 12 = 8 extras, and a small base pool may return fewer.
            std::vector<TileType*> extra = base->GetRandomTileTypes(_minTilesRequired - packSize);
            tiles.insert(tiles.end(), extra.begin(), extra.end());
        }
        // Empty slots are removed last, so they still counted in the pack size above.
        tiles.erase(std::remove(tiles.begin(), tiles.end(), nullptr), tiles.end());
        return tiles;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Active Tiles Missing ") + e.what());
        TileCollection* base = GetBaseCollection();
        return base ? base->TilesArray : std::vector<TileType*>{};
    }
}

// Keeps the first `variance` tiles, so won tiles are preferred over pack tiles, and those over
// fillers. A negative value, or one at or above the list size, returns the full list.
std::vector<TileType*> TileCollectionHub::GetTilesForVariance(int32_t variance) {
    std::vector<TileType*> tiles = GetActiveTiles();
    if (variance >= 0 && static_cast<size_t>(variance) < tiles.size()) {
        tiles.resize(static_cast<size_t>(variance));
    }
    return tiles;
}

TileType* TileCollectionHub::GetTileFromCollection(int32_t collectionIndex, int32_t tileIndex) const {
    TileCollection* c = GetCollection(collectionIndex);
    if (!c || tileIndex < 0 || static_cast<size_t>(tileIndex) >= c->TilesArray.size()) {
        return nullptr;
    }
    return c->TilesArray[static_cast<size_t>(tileIndex)];
}

int32_t TileCollectionHub::GetCollectionIndexOf(const TileType* tileType) const {
    for (size_t i = 0; i < AllCollections.size(); ++i) {
        if (AllCollections[i] && AllCollections[i]->GetIndexOf(tileType) >= 0) {
            return static_cast<int32_t>(i);
        }
    }
    Engine::Log::Error((tileType ? tileType->name() : std::string("(none)")) + " not found in CollectionHub");
    // Zero is also the index of the first collection, so the log entry is the only sign that the
    // picture was not found.
    return 0;
}

// Orders the zone's packs by upgrade and skips as many as the save holds for that zone. With Base,
// Extension1 and Extension2 and one saved pack, the answer is Extension1; with three saved it is
// null. Saved packs are counted, not compared by upgrade, so the result relies on packs being
// saved in upgrade order.
TileCollection* TileCollectionHub::GetPackForZoneType(Meta::ZoneType zone) const {
    std::vector<TileCollection*> packs;
    for (TileCollection* c : AllCollections) {
        if (c && c->IsEquals(zone)) {
            packs.push_back(c);
        }
    }
    std::stable_sort(packs.begin(), packs.end(), [](const TileCollection* a, const TileCollection* b) {
        return static_cast<int32_t>(a->UpgradeType) < static_cast<int32_t>(b->UpgradeType);
    });
    size_t saved = 0;
    if (ProgressData) {
        for (const auto& p : ProgressData->SaveData.CollectedPacks) {
            if (p.CollectionType == TilePackCollectionType::Zone && p.ZoneType == zone) {
                ++saved;
            }
        }
    }
    return saved < packs.size() ? packs[saved] : nullptr;
}

bool TileCollectionHub::HasUnlockAblePack() const {
    return IsPackAvailableForZoneType(CurrentZoneType());
}

TileCollection* TileCollectionHub::NewPackUnlocked(TilePackItemState state) {
    // The pack must be chosen before AddPack, since a further saved entry would make the same
    // query return the next upgrade.
    TileCollection* pack = GetPackForZoneType(CurrentZoneType());
    if (!pack || !ProgressData) {
        return pack;
    }
    ProgressData->ResetRewardedTiles();
    ProgressData->AddPack(*pack, state);
    if (state == TilePackItemState::Active) {
        SwitchPacks(pack->CollectionIndex);
    }
    return pack;
}

// Makes another pack current in the save, in both collections and in the hub. An index outside the
// catalogue changes nothing.
void TileCollectionHub::SwitchPacks(int32_t newIndex) {
    TileCollection* next = GetCollection(newIndex);
    if (!next) {
        return;
    }
    // Read before _currentCollection changes, because both the save and the old pack's state need
    // it.
    TileCollection* old = GetCurrentCollection();
    if (ProgressData) {
        ProgressData->SwitchPacks(old ? old->CollectionIndex : -1, newIndex);
    }
    // Deselecting comes before selecting, so switching to the pack already in use leaves it Active
    // rather than Available.
    if (old) {
        old->DeSelectPack();
    }
    _currentCollection = next;
    next->SelectPack();
}

void TileCollectionHub::PackBought(int32_t index) {
    TileCollection* c = GetCollection(index);
    if (!c) {
        return;
    }
    if (ProgressData) {
        // The pack is added to the save before the switch, which refers to it by index. The event
        // comes last, so listeners see the finished state.
        ProgressData->AddPack(*c, TilePackItemState::Active);
    }
    SwitchPacks(index);
    if (TilePackUpdatedEvent) {
        TilePackUpdatedEvent->Invoke();
    }
}

// Adds the pack as Available without switching to it, so the current pack stays in use. The index
// is remembered and the event raised even when no such collection exists.
void TileCollectionHub::FirstPackBought(int32_t index) {
    _ftuePackIndex = index;
    TileCollection* c = GetCollection(index);
    if (c && ProgressData) {
        ProgressData->AddPack(*c, TilePackItemState::Available);
    }
    if (TilePackUpdatedEvent) {
        TilePackUpdatedEvent->Invoke();
    }
}

TileType* TileCollectionHub::GetNextRewardedTile() const {
    TileCollection* rewarded =
        _rewardedCollection ? _rewardedCollection : FirstOfType(TilePackCollectionType::RewardedTiles);
    if (!rewarded || rewarded->TilesArray.empty()) {
        return nullptr;
    }
    const int32_t size = static_cast<int32_t>(rewarded->TilesArray.size());
    int32_t index = RewardedTileIndex ? RewardedTileIndex->GetValue() : 0;
    // Wraps in both directions: with 30 pictures, index 31 gives picture 1 and index -1 gives
    // picture 29.
    return rewarded->TilesArray[static_cast<size_t>(((index % size) + size) % size)];
}

void TileCollectionHub::RewardedTileUnlocked() {
    if (!RewardedTileIndex) {
        return;
    }
    if (ProgressData) {
        // The claim must be recorded before the index advances, or the following tile would be
        // saved as won.
        ProgressData->RewardedTileClaimed(RewardedTileIndex->GetValue());
    }
    RewardedTileIndex->ApplyChange(1);
}

// Moves on without recording a claim, so the refused tile is passed over until the index wraps or
// is set again.
void TileCollectionHub::RewardedTileRejected() {
    if (RewardedTileIndex) {
        RewardedTileIndex->ApplyChange(1);
    }
}

void TileCollectionHub::DebugPackUnlocked(Meta::ZoneType zone) {
    TileCollection* pack = GetPackForZoneType(zone);
    if (!pack || !ProgressData) {
        return;
    }
    ProgressData->AddPack(*pack, TilePackItemState::Active);
    SwitchPacks(pack->CollectionIndex);
}

// Rebuilds the saved packs with Zone1 active and the other zones locked. It makes no switch, so
// _currentCollection stays as it was.
void TileCollectionHub::DebugAllPackUnlocked() {
    if (!ProgressData) {
        return;
    }
    ProgressData->ResetProgress();
    for (TileCollection* c : AllCollections) {
        if (c && c->Type == TilePackCollectionType::Zone) {
            ProgressData->AddPack(*c, c->ZoneType == Meta::ZoneType::Zone1 ? TilePackItemState::Active
                                                                           : TilePackItemState::Locked);
        }
    }
}

void TileCollectionHub::DebugAllPackBuy() {
    if (!ProgressData) {
        return;
    }
    ProgressData->ResetProgress();
    for (TileCollection* c : AllCollections) {
        if (c && c->Type == TilePackCollectionType::Zone) {
            // Each purchase also switches packs, so the last zone pack in the catalogue ends up
            // current and the ones before it Available.
            PackBought(c->CollectionIndex);
        }
    }
}

void TileCollectionHub::DebugResetProgress() {
    if (ProgressData) {
        ProgressData->DebugResetProgress();
    }
}

void TileCollectionHub::DebugAddPack() {
    if (!HasUnlockAblePack()) {
        return;
    }
    if (TileCollection* pack = NewPackUnlocked(TilePackItemState::Locked)) {
        static const char* const names[] = {"Base", "Extension1", "Extension2"};
        // The upgrade value indexes the names above, so their order must follow the enum; a value
        // outside 0 to 2 is logged as "Base".
        int32_t upgrade = static_cast<int32_t>(pack->UpgradeType);
        Engine::Log::Info(std::string(upgrade >= 0 && upgrade < 3 ? names[upgrade] : "Base") +
                          " || Index  :: " + std::to_string(pack->CollectionIndex));
    }
}

} // namespace QM::Tiles
