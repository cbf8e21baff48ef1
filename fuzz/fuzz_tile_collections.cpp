// The tile-collection catalogue: packs, pictures and their sprite names.
#include "FuzzSupport.h"
#include "engine/render/SpriteRegistry.h"
#include "gameplay/tiles/TileCatalogue.h"
#include "gameplay/tiles/TileCollectionHub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    Engine::SpriteRegistry sprites;
    QM::Tiles::TileCatalogue catalogue;
    catalogue.LoadText(Fuzz::Text(data, size), sprites);
    QM::Tiles::TileCollectionHub hub;
    // Fill runs without a look at how LoadText went, so it also has to cope with the catalogue
    // that a malformed text leaves behind.
    catalogue.Fill(hub);
    return 0;
}
