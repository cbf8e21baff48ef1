/*
 * Keeps the in-memory record of owned tile packs and claimed rewarded tiles. Packs are looked up
 * by CollectionIndex, and both AddPack and SwitchPacks demote the previously active pack when
 * another becomes active. Nothing here calls SaveProgress, so a caller that wants the changes
 * stored must do so itself.
 */
#include "gameplay/tiles/TilePackProgressData.h"

#include "gameplay/tiles/TileCollection.h"

namespace QM::Meta {

using TilePacks::TilePackItemState;

bool TilePackProgressData::Init() {
    // The old flag is read before it is set, so a second call returns false.
    bool firstRun = !hasSave_;
    hasSave_ = true;
    return firstRun;
}

void TilePackProgressData::ResetRewardedTiles() {
    SaveData.RVTilesCollected.clear();
}

void TilePackProgressData::RewardedTileClaimed(int32_t tileIndex) {
    if (SaveData.RVTilesCollected.size() > maxCount) {
        // Claims are appended in order, so the front entry is the oldest. Repeated indices are
        // kept.
        SaveData.RVTilesCollected.erase(SaveData.RVTilesCollected.begin());
    }
    SaveData.RVTilesCollected.push_back(tileIndex);
}

void TilePackProgressData::AddPack(const Tiles::TileCollection& c, TilePackItemState state) {
    TilePackCollectionInfo* info = nullptr;
    for (auto& p : SaveData.CollectedPacks) {
        if (p.CollectionIndex == c.CollectionIndex) {
            info = &p;
        }
    }
    if (!info) {
        // The Available state here is provisional; the requested state replaces it below for new
        // and known packs alike.
        SaveData.CollectedPacks.push_back(
            {c.CollectionIndex, c.Type, c.ZoneType, c.UpgradeType, TilePackItemState::Available});
        // Taken after push_back, which may reallocate and would leave an earlier pointer dangling.
        info = &SaveData.CollectedPacks.back();
        SaveData.PacksCollected += 1;
    }
    info->ItemState = state;
    if (state == TilePackItemState::Active) {
        for (auto& p : SaveData.CollectedPacks) {
            // The pack just set is skipped, or it would be demoted along with the others.
            if (&p != info && p.ItemState == TilePackItemState::Active) {
                p.ItemState = TilePackItemState::Available;
            }
        }
    }
}

void TilePackProgressData::SwitchPacks(int32_t lastSelected, int32_t newTilePack) {
    for (auto& p : SaveData.CollectedPacks) {
        // Tested first, so passing the same index twice leaves that pack active. An index with no
        // record activates nothing, yet the current active pack is still demoted.
        if (p.CollectionIndex == newTilePack) {
            p.ItemState = TilePackItemState::Active;
        } else if (p.CollectionIndex == lastSelected || p.ItemState == TilePackItemState::Active) {
            p.ItemState = TilePackItemState::Available;
        }
    }
}

TilePackItemState TilePackProgressData::GetCollectionState(int32_t collectionIndex) const {
    for (const auto& p : SaveData.CollectedPacks) {
        if (p.CollectionIndex == collectionIndex) {
            return p.ItemState;
        }
    }
    // A pack without a record counts as locked.
    return TilePackItemState::Locked;
}

int32_t TilePackProgressData::GetPackIndex(const Tiles::TileCollection& c) const {
    for (size_t i = 0; i < SaveData.CollectedPacks.size(); ++i) {
        if (SaveData.CollectedPacks[i].CollectionIndex == c.CollectionIndex) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool TilePackProgressData::HasPacksAvailableToBuy() const {
    for (const auto& p : SaveData.CollectedPacks) {
        if (p.ItemState == TilePackItemState::Locked) {
            return true;
        }
    }
    return false;
}

// Leaves hasSave_ alone, so after an earlier Init the next one still returns false.
void TilePackProgressData::ResetProgress() {
    SaveData = TilePackSaveData();
}

void TilePackProgressData::DebugResetProgress() {
    SaveData = TilePackSaveData();
    hasSave_ = false;
    Init();
}

} // namespace QM::Meta
