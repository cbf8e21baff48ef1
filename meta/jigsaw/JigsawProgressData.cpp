/*
 * Runs the state of the current picture: one list of placed pieces, one of found pieces waiting to
 * be placed, and a saved picture index. A found piece gets a random free id, moves to the placed
 * list when the player sets it, and completing the picture raises the index and deals the next
 * picture's starting pieces. No id should be in both lists, and Load restores that rule for saved
 * data. The tutorial flags and the random id helpers used along the way are here too.
 */
#include "meta/jigsaw/JigsawProgressData.h"

#include "analytics/AnalyticsSystem.h"
#include "core/events/GameEvent.h"
#include "core/variables/ChangeGroup.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "meta/jigsaw/JigsawPuzzleData.h"

#include <algorithm>

namespace QM::Meta {
namespace {

// A missing flag reads as false, so an unwired tutorial counts as not yet done.
bool Flag(const Keel::Variables::DBBool* flag) {
    return flag && flag->GetValue();
}

void Set(Keel::Variables::DBBool* flag) {
    if (flag) {
        flag->SetValue(true);
    }
}

// The static vector lets the getters return a reference that stays valid even when a list is
// missing.
const std::vector<int32_t>& Empty() {
    static const std::vector<int32_t> empty;
    return empty;
}

} // namespace

bool JigsawTutorialFlags::CanShowFtue(JigsawFtueType type) const {
    switch (type) {
    case JigsawFtueType::LevelComplete:
        return !Flag(LevelCompleteFTUE);
    case JigsawFtueType::PieceCollect:
        return !Flag(PieceCollectFTUE);
    default:
        return !Flag(GalleryFTUE);
    }
}

void JigsawTutorialFlags::PieceCollectFTUECompleted() {
    Set(PieceCollectFTUE);
}

// Finishing a later tutorial also sets the earlier flags, so a player who is past it is not shown
// them again.
void JigsawTutorialFlags::LevelCompleteFTUECompleted() {
    Keel::Variables::ChangeGroup group;
    Set(PieceCollectFTUE);
    Set(LevelCompleteFTUE);
}

void JigsawTutorialFlags::GalleryFTUECompleted() {
    Keel::Variables::ChangeGroup group;
    Set(PieceCollectFTUE);
    Set(LevelCompleteFTUE);
    Set(GalleryFTUE);
}

bool JigsawTutorialFlags::AllFTUECompleted() const {
    // The gallery flag is enough, because GalleryFTUECompleted sets the other two with it.
    return Flag(GalleryFTUE);
}

bool JigsawTutorialFlags::CanShowJigsawOnLevelComplete() const {
    return Flag(PieceCollectFTUE);
}

// Collects the ids from 0 to TotalCells - 1 that are not taken and picks one with equal chance.
// Returns -1 when none is free; that test must come before the distribution, since size() - 1
// would wrap around on an empty list.
int32_t JigsawUtils::GetUniquePieceId(const std::vector<int32_t>& taken, std::mt19937& random) {
    std::vector<int32_t> free;
    for (int32_t id = 0; id < JigsawPuzzleInfo::TotalCells; ++id) {
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) {
            free.push_back(id);
        }
    }
    if (free.empty()) {
        return -1;
    }
    std::uniform_int_distribution<size_t> pick(0, free.size() - 1);
    return free[pick(random)];
}

std::vector<int32_t> JigsawUtils::GetListOfUniqueIds(int32_t count, std::mt19937& random) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i) {
        // The ids drawn so far are passed as taken, so none repeats. A count above TotalCells ends
        // with every cell, and zero or less gives an empty list.
        const int32_t id = GetUniquePieceId(ids, random);
        if (id < 0) {
            break;
        }
        ids.push_back(id);
    }
    return ids;
}

// Unlike JigsawProgress::Join this leaves a trailing separator: 3 and 17 give "3_17_".
std::string JigsawUtils::CreateDebugString(const std::vector<int32_t>& list) {
    std::string text;
    for (int32_t id : list) {
        text += std::to_string(id) + "_";
    }
    return text;
}

int32_t JigsawProgressData::Current() const {
    return CurrentJigsaw ? CurrentJigsaw->GetValue() : 0;
}

int32_t JigsawProgressData::PictureCount() const {
    return PuzzleData ? PuzzleData->Count() : 0;
}

void JigsawProgressData::Load() {
    if (!JigsawProgressList || !JigsawRevealed) {
        Engine::Log::Error("[ERR][JIGSAW] The jigsaw progress is not wired; nothing loaded");
        return;
    }
    Keel::Variables::ChangeGroup group;
    JigsawProgressList->LoadJigsawProgress();
    JigsawRevealed->LoadJigsawProgress();
    // Dealing comes before validation, because a newly dealt id may already be in the found list
    // and is then replaced there. The tutorial check comes last, so it counts the repaired lists.
    CreatePuzzlePiecesIds(Current());
    ValidateJigsawPieces();
    ValidateFtueData();
}

// Deals starting pieces only into an empty placed list, so calling it again on a picture in
// progress changes nothing. An index equal to the picture count, as after the last picture, is
// ignored.
void JigsawProgressData::CreatePuzzlePiecesIds(int32_t index) {
    if (!PuzzleData || index < 0 || index >= PictureCount() || JigsawProgressList->Count() != 0) {
        return;
    }
    const auto ids = JigsawUtils::GetListOfUniqueIds(PuzzleData->JigsawDataList[index].UnlockPieces, random_);
    if (!ids.empty()) {
        JigsawProgressList->SpawnPiecesFromList(ids);
    }
}

// Takes ids that are in both lists out of the found list and draws new ones for them. With 3, 17
// placed and 17, 20 found, 17 is dropped and a free id other than 3, 17 and 20 is added, so the
// player still has two found pieces.
void JigsawProgressData::ValidateJigsawPieces() {
    int removed = 0;
    for (int32_t id : JigsawProgressList->Pieces) {
        auto& found = JigsawRevealed->Pieces;
        if (auto it = std::find(found.begin(), found.end(), id); it != found.end()) {
            found.erase(it);
            ++removed;
        }
    }
    if (JigsawProgressList->Count() == JigsawPuzzleInfo::TotalCells) {
        // A full picture that was never completed: the last two pieces go back to the inventory so the player can
        // place them and complete it. The lists in memory follow the texts at once.
        JigsawProgressList->SetValue(RepairedPlacedText);
        JigsawRevealed->SetValue(RepairedFoundText);
        JigsawProgressList->LoadJigsawProgress();
        JigsawRevealed->LoadJigsawProgress();
        // Nothing is redrawn on this path, since the repair has replaced both lists.
        return;
    }
    if (removed > 0) {
        for (int i = 0; i < removed; ++i) {
            // The total list is rebuilt on each pass, so it includes the id pushed just before and
            // two draws cannot give the same piece.
            const int32_t id = JigsawUtils::GetUniquePieceId(GetTotalPiecesList(), random_);
            if (id < 0) {
                break;
            }
            JigsawRevealed->Pieces.push_back(id);
        }
        // Pieces was edited directly above, so the text has to be written here.
        JigsawRevealed->SaveList();
    }
}

void JigsawProgressData::ValidateFtueData() {
    // Progress that lies beyond the tutorials marks all of them as done: a later picture, more
    // than one found piece, or more than 15 placed.
    if (FtueData && (Current() > 0 || GetRevealedCount() > 1 || JigsawProgressList->Count() > 15)) {
        FtueData->GalleryFTUECompleted();
    }
}

// Found pieces count as well as placed ones, so the player cannot find more than the picture still
// needs.
bool JigsawProgressData::CanFindPiece() const {
    return JigsawProgressList && JigsawRevealed && !IsAllJigsawCompleted() &&
           JigsawProgressList->Count() + JigsawRevealed->Count() < JigsawPuzzleInfo::TotalCells;
}

bool JigsawProgressData::AddToJigsawRevealed() {
    if (!CanFindPiece()) {
        return false;
    }
    const int32_t id = JigsawUtils::GetUniquePieceId(GetTotalPiecesList(), random_);
    if (id < 0) {
        return false;
    }
    JigsawRevealed->Add(id);
    if (JigsawRevealedEvent) {
        // Raised after the id is in the list, so a listener that reads the found pieces already
        // sees it.
        JigsawRevealedEvent->Raise(id);
    }
    return true;
}

void JigsawProgressData::AddToJigsawProgress(int32_t id) {
    {
        Keel::Variables::ChangeGroup group;
        // Adding before removing means the id is at no moment absent from both lists. The group
        // closes before the event below, so listeners see the finished move.
        JigsawProgressList->Add(id);
        JigsawRevealed->Remove(id);
    }
    if (ProgressUpdatedEvent) {
        ProgressUpdatedEvent->Invoke();
    }
}

// Does not check that the picture is full; the caller decides that, for example with IsCompleted.
void JigsawProgressData::JigsawCompleted() {
    if (!CurrentJigsaw || Current() >= PictureCount()) {
        return;
    }
    {
        Keel::Variables::ChangeGroup group;
        // The index goes up first, so the dealing below uses the next picture, and the placed list
        // is emptied before it, because only an empty list is dealt into. After the last picture
        // both lists stay empty.
        CurrentJigsaw->ApplyChange(1);
        JigsawRevealed->ResetProgress();
        JigsawProgressList->ResetProgress();
        CreatePuzzlePiecesIds(Current());
    }
    if (Analytics) {
        // The index has already moved on, so completing the picture at index 0 logs "1".
        Analytics->Log("LogJigsawCompleted", {std::to_string(Current())});
    }
}

int32_t JigsawProgressData::GetRevealedCount() const {
    return JigsawRevealed ? JigsawRevealed->Count() : 0;
}

const std::vector<int32_t>& JigsawProgressData::GetRevealedPiecesArray() const {
    return JigsawRevealed ? JigsawRevealed->Pieces : Empty();
}

const std::vector<int32_t>& JigsawProgressData::GetUnlockedPiecesArray() const {
    return JigsawProgressList ? JigsawProgressList->Pieces : Empty();
}

std::vector<int32_t> JigsawProgressData::GetTotalPiecesList() const {
    std::vector<int32_t> all = GetUnlockedPiecesArray();
    const auto& found = GetRevealedPiecesArray();
    all.insert(all.end(), found.begin(), found.end());
    return all;
}

bool JigsawProgressData::HasAllPiecesInInventory() const {
    return GetTotalPiecesList().size() >= static_cast<size_t>(JigsawPuzzleInfo::TotalCells);
}

bool JigsawProgressData::IsCompleted() const {
    return JigsawProgressList && JigsawProgressList->Count() == JigsawPuzzleInfo::TotalCells;
}

bool JigsawProgressData::IsAllJigsawCompleted() const {
    // A saved index at or beyond the count (a restored save, pictures removed) means every picture is complete.
    return Current() >= PictureCount();
}

int32_t JigsawProgressData::GetCurrentJigsawCollectableCount() const {
    if (PictureCount() == 0) {
        return JigsawPuzzleInfo::TotalCells;
    }
    // The clamp keeps the index valid after the last picture, where the last picture's numbers are
    // used.
    const int32_t index = std::clamp(Current(), 0, PictureCount() - 1);
    return JigsawPuzzleInfo::TotalCells - PuzzleData->JigsawDataList[index].UnlockPieces;
}

int32_t JigsawProgressData::GetCollectedPiecesCount() const {
    if (IsAllJigsawCompleted()) {
        return JigsawPuzzleInfo::TotalCells;
    }
    const int32_t unlock = PuzzleData->JigsawDataList[std::max(0, Current())].UnlockPieces;
    // Starting pieces were dealt and not collected, so they are subtracted: with 5 dealt and 12
    // placed the result is 7. The floor of 0 covers a placed list shorter than the dealt count.
    return std::max(0, static_cast<int32_t>(GetUnlockedPiecesArray().size()) - unlock);
}

float JigsawProgressData::GetProgressPercentage() const {
    const int32_t collectable = GetCurrentJigsawCollectableCount();
    // A picture with nothing to collect counts as full, which also avoids dividing by zero.
    return collectable > 0 ? static_cast<float>(GetCollectedPiecesCount()) / static_cast<float>(collectable) : 1.0f;
}

std::string JigsawProgressData::GetProgressString() const {
    return std::to_string(GetCollectedPiecesCount()) + "/" + std::to_string(GetCurrentJigsawCollectableCount());
}

} // namespace QM::Meta
