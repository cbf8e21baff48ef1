#pragma once

#include "gameplay/tiles/TileCollection.h"
#include "gameplay/tiles/TileType.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SpriteRegistry;
}

namespace QM::Tiles {

class TileCollectionHub;

// The tile packs of the content (tiles/collections.json): owns every TileType and TileCollection made from it and
// hands them to the catalogue in file order, so the index in the file is the collection index. Each picture is the
// sprite "emoji/<code>". A file that is missing or damaged, or a pack entry that is not valid, is logged; the
// entries that are valid are still used.
class TileCatalogue {
public:
    bool LoadFile(const std::string& path, Engine::SpriteRegistry& sprites);
    bool LoadText(const std::string& text, Engine::SpriteRegistry& sprites);
    // Fills AllCollections of the hub, in catalogue order.
    void Fill(TileCollectionHub& hub) const;

    const std::vector<std::unique_ptr<TileCollection>>& Collections() const { return collections_; }
    size_t TileTypeCount() const { return types_.size(); }

private:
    std::vector<std::unique_ptr<TileType>> types_;
    std::vector<std::unique_ptr<TileCollection>> collections_;
};

} // namespace QM::Tiles
