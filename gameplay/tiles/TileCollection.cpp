/*
 * Holds the operations on one pack's ordered picture list: stamping its pictures with place and
 * colour, and picking some of them by position or at random. The list holds borrowed pointers, so
 * changing it never frees a picture.
 */
#include "gameplay/tiles/TileCollection.h"

#include "core/helpers/ListExtensions.h"

#include <algorithm>

namespace QM::Tiles {

void TileCollection::Initialise(int32_t collectionIndex, TilePacks::TilePackItemState itemState,
                                const std::vector<Engine::Color>& colours) {
    size_t typeIndex = static_cast<size_t>(Type);
    // The pack type's numeric value selects the colour; a list too short for it gives white.
    Engine::Color colour = typeIndex < colours.size() ? colours[typeIndex] : Engine::Color::White();
    for (size_t i = 0; i < TilesArray.size(); ++i) {
        // An empty slot is skipped but still uses up its position, so TileIndex matches the place
        // in TilesArray.
        if (TileType* t = TilesArray[i]) {
            t->TileIndex = static_cast<int32_t>(i);
            t->CollectionIndex = collectionIndex;
            t->BaseColor = colour;
        }
    }
    CollectionIndex = collectionIndex;
    CurrentState = itemState;
}

std::vector<TileType*> TileCollection::GetTileTypesForIndexes(const std::vector<int32_t>& indexes) const {
    std::vector<TileType*> out;
    out.reserve(indexes.size());
    for (int32_t i : indexes) {
        if (i >= 0 && static_cast<size_t>(i) < TilesArray.size()) {
            out.push_back(TilesArray[static_cast<size_t>(i)]);
        }
    }
    return out;
}

std::vector<TileType*> TileCollection::GetRandomTileTypes(int32_t count) const {
    const int32_t size = static_cast<int32_t>(TilesArray.size());
    if (count <= 0 || size == 0) {
        return {};
    }
    // With 10 pictures, a count of 4 shuffles a copy of the first 9 and keeps 4. A count of 9
    // fails 9 < 9 and returns the first 9 in order, and 15 returns all 10.
    if (count < size - 1) {
        std::vector<TileType*> pool(TilesArray.begin(), TilesArray.end() - 1);
        Keel::LanguageExtensions::ListExtensions::Shuffle(pool);
        pool.resize(static_cast<size_t>(count));
        return pool;
    }
    const int32_t take = std::min(count, size);
    return std::vector<TileType*>(TilesArray.begin(), TilesArray.begin() + take);
}

// Compares addresses, not names, and gives -1 when the picture is not in this pack.
int32_t TileCollection::GetIndexOf(const TileType* tileType) const {
    for (size_t i = 0; i < TilesArray.size(); ++i) {
        if (TilesArray[i] == tileType) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void TileCollection::DebugSort() {
    Keel::LanguageExtensions::ListExtensions::Shuffle(TilesArray);
    if (TilesArray.size() > 5) {
        TilesArray.resize(5);
    }
}

} // namespace QM::Tiles
