#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Platform {

// What SQLite will make of a write-ahead journal when it opens the database beside it. SQLite replays the frames
// of a journal up to the last whole commit and silently drops the rest: a damaged header drops them all, a damaged
// frame drops it and every commit after it. Reading the journal the same way beforehand lets the store say so.
struct WalJournalReport {
    bool headerValid = false;
    int64_t bytes = 0;
    int replayedCommits = 0; // commits SQLite will replay
    int droppedCommits = 0;  // commits of this journal generation after the point where replay stops

    // True when committed writes will be lost: a header that is damaged while frames follow it, or a commit that
    // replay cannot reach. A torn, uncommitted tail (a kill during a write) is not a loss.
    bool LosesCommits() const;
};

// Reads the journal text (the whole "-wal" file).
WalJournalReport InspectWalJournal(std::string_view bytes);

} // namespace Platform
