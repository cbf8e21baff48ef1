#pragma once

#include "core/variables/DBVariables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QM::Meta {

// A saved list of jigsaw piece ids: the ids in list order, in decimal, joined by "_" (3, 17 and 5 are "3_17_5").
class JigsawProgress : public Keel::Variables::DBString {
public:
    static constexpr char DELIMITER = '_';

    // Refuses an id already held.
    std::vector<int32_t> Pieces;

    void Load() override;
    void Update(const Keel::Variables::DBValue& value) override;
    void Init() { LoadJigsawProgress(); }
    // Reads the text: parts that are not 32-bit integers and repeated ids are dropped.
    void LoadJigsawProgress();

    bool Add(int32_t id);
    void Remove(int32_t id);
    void ResetProgress();
    void SpawnPiecesFromList(const std::vector<int32_t>& list);
    int32_t Count() const { return static_cast<int32_t>(Pieces.size()); }
    const std::vector<int32_t>& GetArray() const { return Pieces; }
    bool Contains(int32_t id) const;
    // Writes the joined text, every time.
    void SaveList();

    static std::string Join(const std::vector<int32_t>& ids);
};

} // namespace QM::Meta
