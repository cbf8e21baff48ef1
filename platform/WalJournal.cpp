/*
 * Walks a write-ahead journal held in memory and counts the commits SQLite would replay and those
 * it would drop, without changing anything. The header must pass its magic, version, page size and
 * checksum tests before a frame is looked at. Each frame's checksum then continues from the one
 * before, so the first bad frame ends replay for good, and the rest is scanned only for lost
 * commits.
 */
#include "platform/WalJournal.h"

namespace Platform {
namespace {

constexpr uint32_t kMagicLittle = 0x377f0682;
constexpr uint32_t kMagicBig = 0x377f0683;
constexpr uint32_t kVersion = 3007000;
constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t LittleEndian(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// SQLite's journal checksum: pairs of 32-bit words (in the byte order the magic number names), accumulated over
// `size` bytes (a multiple of 8).
void Checksum(bool bigEndian, const unsigned char* data, size_t size, uint32_t& s0, uint32_t& s1) {
    // The sums wrap modulo 2^32 as unsigned arithmetic; s1 takes in the already updated s0, so the
    // order of the two additions matters. From zero, the words 1 and 2 give s0 = 1 and s1 = 3.
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint32_t a = bigEndian ? BigEndian(data + i) : LittleEndian(data + i);
        const uint32_t b = bigEndian ? BigEndian(data + i + 4) : LittleEndian(data + i + 4);
        s0 += a + s1;
        s1 += b + s0;
    }
}

} // namespace

bool WalJournalReport::LosesCommits() const {
    // A file of 32 bytes or fewer has no room for a frame, so a bad header there loses nothing.
    if (!headerValid) {
        return bytes > static_cast<int64_t>(kHeaderSize);
    }
    return droppedCommits > 0;
}

WalJournalReport InspectWalJournal(std::string_view text) {
    WalJournalReport report;
    report.bytes = static_cast<int64_t>(text.size());
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() < kHeaderSize) {
        return report;
    }
    const uint32_t magic = BigEndian(data);
    if ((magic != kMagicLittle && magic != kMagicBig) || BigEndian(data + 4) != kVersion) {
        return report;
    }
    const bool bigEndian = (magic & 1) != 0;
    uint32_t pageSize = BigEndian(data + 8);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return report;
    }
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    Checksum(bigEndian, data, 24, s0, s1);
    if (s0 != BigEndian(data + 24) || s1 != BigEndian(data + 28)) {
        return report;
    }
    report.headerValid = true;
    const uint32_t salt1 = BigEndian(data + 16);
    const uint32_t salt2 = BigEndian(data + 20);

    const size_t frameSize = kFrameHeaderSize + pageSize;
    size_t offset = kHeaderSize;
    bool replaying = true;
    // With 4096-byte pages a frame takes 4120 bytes, so frames start at 32, 4152 and so on; a
    // partial frame at the end is ignored.
    for (; offset + frameSize <= text.size(); offset += frameSize) {
        const unsigned char* frame = data + offset;
        const bool ours = BigEndian(frame + 8) == salt1 && BigEndian(frame + 12) == salt2;
        const bool commit = BigEndian(frame + 4) != 0;
        if (replaying) {
            uint32_t f0 = s0;
            uint32_t f1 = s1;
            // The sum skips the salts and the stored sums, bytes 8 to 23 of the frame header; the
            // salts are compared on their own.
            Checksum(bigEndian, frame, 8, f0, f1);
            Checksum(bigEndian, frame + kFrameHeaderSize, pageSize, f0, f1);
            const bool valid =
                ours && BigEndian(frame) != 0 && f0 == BigEndian(frame + 16) && f1 == BigEndian(frame + 20);
            if (valid) {
                s0 = f0;
                s1 = f1;
                if (commit) {
                    ++report.replayedCommits;
                }
                continue;
            }
            replaying = false;
        }
        // Past the end of replay, frames of an older generation (other salts) are leftovers SQLite overwrites
        // anyway; a commit frame of this generation is a commit that is lost.
        if (ours && commit) {
            ++report.droppedCommits;
        }
    }
    return report;
}

} // namespace Platform
