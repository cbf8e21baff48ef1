/*
 * Fills the two message lists from an asset's JSON fields, each by itself, so a fault in one
 * leaves the other alone.
 */
#include "gameplay/levelend/AffirmationMessagesLists.h"

#include "engine/Log.h"

namespace QM::GamePlay {
namespace {

void ReadTexts(const nlohmann::json& fields, const char* member, std::vector<std::string>& out,
               const std::string& asset) {
    auto it = fields.find(member);
    if (it == fields.end()) {
        return;
    }
    if (!it->is_array()) {
        Engine::Log::Error("[ERR][CONTENT] " + asset + ": " + member + " is not a list of texts");
        return;
    }
    // Clearing after the checks lets a missing or mistyped member keep the earlier list, while an
    // empty array empties it. Skipped entries leave no gap: ["a", 3, "b"] puts "b" at index 1.
    out.clear();
    for (const auto& text : *it) {
        if (text.is_string()) {
            out.push_back(text.get<std::string>());
        } else {
            Engine::Log::Error("[ERR][CONTENT] " + asset + ": an entry of " + member + " is not a text; skipped");
        }
    }
}

} // namespace

void AffirmationMessagesLists::Configure(const nlohmann::json& fields) {
    ReadTexts(fields, "LevelCompleteMessages", LevelCompleteMessages, name());
    ReadTexts(fields, "LevelFailMessages", LevelFailMessages, name());
}

} // namespace QM::GamePlay
