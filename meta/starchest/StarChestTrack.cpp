/*
 * Keeps the star-chest track and finds the step the player's star total falls in. Configure reads
 * the authored steps; Init copies them to a working list, extends that list past the total and
 * stores the current step index. Added steps reuse the authored rewards in turn. The lookups by
 * index go through StepAt, which extends the working list on demand, so even a read can make it
 * grow.
 */
#include "meta/starchest/StarChestTrack.h"

#include "core/variables/Variables.h"
#include "engine/Log.h"

namespace QM::Chest {

void StarChestTrack::Configure(const nlohmann::json& fields) {
    BaseStarChestData.clear();
    auto list = fields.find("BaseStarChestData");
    if (list != fields.end() && list->is_array()) {
        // Starting at 0 means the first step needs at least one star. A skipped entry does not
        // move this mark: 30, 20, 50 keeps 30 and 50.
        int32_t previous = 0;
        for (const auto& entry : *list) {
            // An entry that is not an object yields its own end(), so the test below skips it like
            // one without the field.
            const auto stars = entry.is_object() ? entry.find("StarsRequired") : entry.end();
            if (stars == entry.end() || !stars->is_number_integer() || stars->get<int32_t>() <= previous) {
                Engine::Log::Error("[ERR][CONTENT] " + name() +
                                   ": a step has no StarsRequired above the step before it; skipped");
                continue;
            }
            previous = stars->get<int32_t>();
            BaseStarChestData.emplace_back(previous, ReadStarChestReward(entry, name()));
        }
    }
    if (BaseStarChestData.empty()) {
        UseBuiltInStep();
    }
}

void StarChestTrack::UseBuiltInStep() {
    Engine::Log::Error("[ERR][CHEST] " + name() + ": the star track has no steps; one built-in step is used");
    auto reward = std::make_shared<StarChestReward>();
    reward->ChestPowerUpRewardsList = {{ChestRewardType::Coin, 50}, {ChestRewardType::Magnet, 1}};
    BaseStarChestData.emplace_back(30, std::move(reward));
}

int32_t StarChestTrack::Total() const {
    return TotalStarsCount ? TotalStarsCount->GetValue() : 0;
}

void StarChestTrack::Init() {
    if (BaseStarChestData.empty()) {
        UseBuiltInStep();
    }
    // Starts over from the authored steps, so a repeated Init does not pile up extra ones. The
    // index comes last because it is searched for in the finished list.
    PopulateSelectedList();
    ValidateStarChest(0);
    AddChests();
    ValidateChestID();
}

void StarChestTrack::PopulateSelectedList() {
    SelectedStarChestData = BaseStarChestData;
}

// Adds steps until the last one lies above the total; index picks the authored reward to repeat
// first. With steps 30 and 80 and a total of 200 it adds 180 with the first reward and 280 with
// the second, then stops. There must be at least one authored step, or back() and the modulo have
// nothing to work on.
void StarChestTrack::ValidateStarChest(int32_t index) {
    if (SelectedStarChestData.empty()) {
        PopulateSelectedList();
    }
    const auto authored = static_cast<int32_t>(BaseStarChestData.size());
    int32_t k = index;
    while (Total() >= SelectedStarChestData.back().StarsRequired) {
        k %= authored;
        const int32_t last = SelectedStarChestData.back().StarsRequired;
        SelectedStarChestData.emplace_back(last + StepStars, SelectedStarChestData[k].ChestRewards);
        ++k;
    }
}

// Puts two more steps after the one that holds the total, because ValidateChestID does not test
// the last entry.
void StarChestTrack::AddChests() {
    const auto authored = static_cast<int32_t>(BaseStarChestData.size());
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t last = SelectedStarChestData.back().StarsRequired;
        SelectedStarChestData.emplace_back(last + StepStars, SelectedStarChestData[i % authored].ChestRewards);
    }
}

void StarChestTrack::ValidateChestID() {
    // Stays 0 while the total is below the first step. With steps 30, 80, 180, 280 and a total of
    // 200, the result is 3.
    int32_t a = 0;
    const int32_t total = Total();
    const auto count = static_cast<int32_t>(SelectedStarChestData.size());
    for (int32_t index = 1; index < count - 1; ++index) {
        if (total >= SelectedStarChestData[index - 1].StarsRequired &&
            total < SelectedStarChestData[index].StarsRequired) {
            a = index;
        }
    }
    if (!StarChestIndex) {
        return;
    }
    if (a != StarChestIndex->GetValue()) {
        StarChestIndex->SetValue(a);
    }
    if (StarChestIndex->GetValue() < 0) {
        StarChestIndex->SetValue(0);
    }
}

void StarChestTrack::EnsureStep(int32_t index) {
    if (SelectedStarChestData.empty()) {
        PopulateSelectedList();
    }
    if (index < static_cast<int32_t>(SelectedStarChestData.size())) {
        return;
    }
    ValidateStarChest(0);
    // A step index the total has not reached (a restored or edited save) still gets its step, so no reader of the
    // track ever runs off its end.
    const auto authored = static_cast<int32_t>(BaseStarChestData.size());
    int32_t k = 0;
    while (index >= static_cast<int32_t>(SelectedStarChestData.size())) {
        const int32_t last = SelectedStarChestData.back().StarsRequired;
        SelectedStarChestData.emplace_back(last + StepStars, BaseStarChestData[k % authored].ChestRewards);
        ++k;
    }
}

// The reference points into the working list, and a later call that adds steps may move the list's
// storage. Copy what you need before asking for a further step.
const StarChestData& StarChestTrack::StepAt(int32_t index) {
    if (index < 0) {
        index = 0;
    }
    EnsureStep(index);
    return SelectedStarChestData[static_cast<size_t>(index)];
}

// Const in its signature only: it can extend the working list just as StepAt does.
int32_t StarChestTrack::StarsRequiredAt(int32_t index) const {
    return const_cast<StarChestTrack*>(this)->StepAt(index).StarsRequired;
}

// With steps at 30 and 80, step 0 needs 30 stars and step 1 needs 50.
int32_t StarChestTrack::GetRelativeRequiredStars(int32_t index) {
    const int32_t required = StepAt(index).StarsRequired;
    return index <= 0 ? required : required - StepAt(index - 1).StarsRequired;
}

// With the same steps, 45 stars in all count as 15 within step 1. The result is negative when the
// amount lies below the start of the step.
int32_t StarChestTrack::GetRelativeAttainedStars(int32_t index, int32_t starsAmount) {
    StepAt(index);
    return index <= 0 ? starsAmount : starsAmount - StepAt(index - 1).StarsRequired;
}

} // namespace QM::Chest
