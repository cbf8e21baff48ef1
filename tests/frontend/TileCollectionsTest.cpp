/*
 * Checks the shipped tile collections against the emoji font, and the parser that turns picture
 * names into code points. The first test walks the JSON once, checking each collection by its type
 * while counting the types, and checks the counts at the end. The second feeds the parser good and
 * malformed names.
 */
#include "frontend/EmojiAtlas.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace {

// The tile collections are content the game's catalogue reads; every picture must be one the emoji font draws.
TEST(TileCollections, EveryCollectionIsWellFormedDistinctAndDrawable) {
    std::ifstream in(std::string(QM_DEFAULT_CONTENT_DIR) + "/tiles/collections.json");
    ASSERT_TRUE(in.good());
    // Malformed JSON, a missing key or a value of the wrong type throws in parse, at or get, which
    // googletest reports as a failure of this test.
    nlohmann::json doc = nlohmann::json::parse(in);
    ASSERT_EQ(doc.at("format").get<int>(), 1);
    const auto& collections = doc.at("collections");
    ASSERT_TRUE(collections.is_array());

    // The inner block ends the atlas's life before TTF_Quit, because SDL_ttf fonts must be closed
    // while the library is still running.
    ASSERT_EQ(TTF_Init(), 0);
    {
        Frontend::EmojiAtlas atlas(nullptr);
        ASSERT_TRUE(atlas.Loaded());
        std::set<std::string> names;
        // Shared by all collections and filled picture by picture, so a name repeated within one
        // collection fails as well.
        std::set<std::string> everyPicture;
        int zonePacks = 0;
        int basePools = 0;
        int liveSets = 0;
        int rewardedSets = 0;
        for (const auto& c : collections) {
            const std::string name = c.at("name").get<std::string>();
            SCOPED_TRACE(name);
            EXPECT_TRUE(names.insert(name).second) << "collection named twice";
            const std::string type = c.at("type").get<std::string>();
            const auto& pictures = c.at("pictures");
            ASSERT_TRUE(pictures.is_array());
            // The minimum of 1 stays in force for live and rewarded sets, which just must not be
            // empty; zone packs need 20 pictures and the base pool 24.
            size_t minimum = 1;
            if (type == "Zone") {
                ++zonePacks;
                minimum = 20;
                EXPECT_TRUE(c.at("zone").get<std::string>().starts_with("Zone"));
                const std::string upgrade = c.at("upgrade").get<std::string>();
                EXPECT_TRUE(upgrade == "Base" || upgrade == "Extension1" || upgrade == "Extension2") << upgrade;
            } else if (type == "BasePool") {
                ++basePools;
                minimum = 24;
            } else if (type == "LiveOps") {
                ++liveSets;
            } else if (type == "RewardedTiles") {
                ++rewardedSets;
            } else {
                ADD_FAILURE() << "unknown collection type " << type;
            }
            EXPECT_GE(pictures.size(), minimum);
            for (const auto& p : pictures) {
                const std::string hex = p.get<std::string>();
                EXPECT_TRUE(everyPicture.insert(hex).second) << hex << " is in two collections";
                EXPECT_TRUE(atlas.Provides(hex)) << hex << " is not in the emoji font";
            }
        }
        EXPECT_GE(zonePacks, 6);
        EXPECT_EQ(basePools, 1);
        EXPECT_EQ(liveSets, 1);
        EXPECT_EQ(rewardedSets, 1);
        // The catalogue treats the collection at position 2 as the live-event set.
        ASSERT_GT(collections.size(), 2u);
        EXPECT_EQ(collections[2].at("type").get<std::string>(), "LiveOps");
    }
    TTF_Quit();
}

TEST(TileCollections, PictureNamesParseAsCodepointSequences) {
    EXPECT_EQ(Frontend::EmojiAtlas::ParseSequence("1f34e"), std::vector<char32_t>{0x1f34e});
    // The outer parentheses keep the macro from taking the comma inside the braces as a separator
    // between arguments. The dash separates code points, which are written in hexadecimal.
    EXPECT_EQ(Frontend::EmojiAtlas::ParseSequence("2764-fe0f"), (std::vector<char32_t>{0x2764, 0xfe0f}));
    // A bad name yields an empty sequence, with no partial result: 1f34e- starts well but is
    // refused whole. 110000 is one above the highest Unicode code point, 10ffff.
    for (const char* bad : {"", "-", "1f34e-", "zz", "110000", "1f34e--1f34f", "0", "1234567"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(Frontend::EmojiAtlas::ParseSequence(bad).empty());
    }
}

} // namespace
