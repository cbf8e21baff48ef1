/*
 * Exercises asset lookup below a content root, where text and images are found by folder and bare
 * name, and the loading of an art catalogue into a sprite registry. The fixture writes files into
 * a temporary tree and points a Resources at its content folder. Malformed names and folders
 * answer nullopt with an error in the log, while an asset that is simply absent answers without
 * one. The last test leaves the fixture aside and checks the catalogue found under the default
 * content root, skipping itself if there is none.
 */
#include "engine/scene/Resources.h"

#include "engine/Log.h"
#include "engine/render/SpriteRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Engine::Resources;

// A content root in a fresh temporary folder, removed afterwards, with a secret file beside it that no name may
// reach.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        std::string pattern = (fs::temp_directory_path() / "qm-resources-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters of its argument in place, so it needs the
        // writable buffer of a non-const string.
        base_ = fs::path(mkdtemp(pattern.data()));
        root_ = base_ / "content";
        fs::create_directories(root_ / "layouts");
        // Two decoys with different texts. From content/layouts, ../secret would lead to the one
        // in the content root and ../../secret to the one beside it, so a wrong answer also shows
        // how far the lookup strayed.
        Write("secret.json", "top secret");
        Write("content/secret.json", "root secret");
        resources_.SetContentRoot(root_);
    }
    ~ResourcesTest() override { fs::remove_all(base_); }

    // Paths are relative to the temporary folder, not to the content root, so assets need the
    // content/ prefix. Parent folders are created on the way.
    void Write(const std::string& relative, const std::string& text) {
        fs::path p = base_ / relative;
        fs::create_directories(p.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // next lookup reads it.
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path base_;
    fs::path root_;
    Resources resources_;
};

TEST_F(ResourcesTest, LoadsTextByNameTryingJsonThenCsvThenTxt) {
    Write("content/layouts/layout101.json", "{\"tiles\":[]}");
    // Both files answer to the same name, and the JSON one has to win.
    Write("content/layouts/layout101.txt", "shadowed");
    Write("content/tables/Design_Data-2.csv", "a,b\n");
    Write("content/texts/hello.txt", "hi");
    EXPECT_EQ(resources_.LoadText("layouts", "layout101"), "{\"tiles\":[]}");
    EXPECT_EQ(resources_.LoadText("tables", "Design_Data-2"), "a,b\n");
    EXPECT_EQ(resources_.LoadText("texts", "hello"), "hi");
    EXPECT_TRUE(resources_.Exists("layouts", "layout101"));

    Engine::LogCapture log;
    EXPECT_EQ(resources_.LoadText("layouts", "layout999"), std::nullopt);
    EXPECT_FALSE(resources_.Exists("layouts", "layout999"));
    EXPECT_TRUE(log.Lines().empty()); // a missing asset is an answer, not an error
}

TEST_F(ResourcesTest, NameFromOutsideNeverBecomesAPath) {
    // The list covers an empty name, dot segments, both kinds of slash, an absolute path, a space,
    // an extension, bytes outside ASCII, percent signs and a line break at the end.
    const char* badNames[] = {
        "",          "../secret",         "..",     ".",       "layouts/../secret", "/etc/passwd", "a b", "x.json",
        "secret\\x", "\xc3\xa9t\xc3\xa9", "%2e%2e", "secret\n"};
    for (const char* name : badNames) {
        // PrintToString escapes unprintable bytes, so a failure message stays readable for the odd
        // names.
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        Engine::LogCapture log;
        EXPECT_EQ(resources_.LoadText("layouts", name), std::nullopt);
        EXPECT_FALSE(resources_.Exists("layouts", name));
        EXPECT_EQ(resources_.ImagePath("layouts", name), std::nullopt);
        // LoadText, Exists and ImagePath each check the name for themselves and log once, which
        // makes three.
        EXPECT_EQ(log.Count("[ERR][RESOURCES] bad asset name"), 3);
    }
}

TEST_F(ResourcesTest, FolderMustBeAPlainRelativeName) {
    // The asset name is well formed, so the folder alone causes the refusal. Joined blindly, ..
    // would find the secret beside the content root, and layouts/.. the one inside it.
    for (const char* folder : {"..", "../content", "/tmp", "layouts/", "a//b", "layouts/..", "lay outs"}) {
        SCOPED_TRACE(folder);
        Engine::LogCapture log;
        EXPECT_EQ(resources_.LoadText(folder, "secret"), std::nullopt);
        EXPECT_TRUE(log.Contains("[ERR][RESOURCES] bad folder"));
    }
    Write("content/ZoneSplashBg/deep/SplashZone3.png", "png");
    // An empty folder is allowed and means the content root itself.
    EXPECT_EQ(resources_.LoadText("", "secret"), "root secret");
    EXPECT_EQ(resources_.ImagePath("ZoneSplashBg/deep", "SplashZone3"), root_ / "ZoneSplashBg/deep/SplashZone3.png");
    // There is no text file of this name, so Exists must also count images.
    EXPECT_TRUE(resources_.Exists("ZoneSplashBg/deep", "SplashZone3"));
}

TEST_F(ResourcesTest, DirectoryOfTheAssetsNameIsNoAsset) {
    // A path that exists is not enough: the JSON candidate is found here, but it is a directory
    // and cannot be read as text.
    fs::create_directories(root_ / "layouts" / "odd.json");
    EXPECT_EQ(resources_.LoadText("layouts", "odd"), std::nullopt);
}

TEST_F(ResourcesTest, ArtCatalogueRegistersSizesAndBordersAndSkipsBadEntries) {
    // Of the ten entries the first two are good. The others fail on a path in the name, a file
    // outside the art folder, zero width, borders of 6 + 6 = 12 on a width of 10, a negative
    // border, a size given as text, a missing name and an element that is no object. The negative
    // border sits under the key border, which shows that this key is read as well as nine_slice.
    Write("content/art/art.json", R"({"images": [
        {"name": "panel", "file": "panel.png", "width": 96, "height": 64, "offset": {"x": -2, "y": -2},
         "nine_slice": {"left": 20, "top": 10, "right": 22, "bottom": 12}},
        {"name": "icon_star", "width": 128.5, "height": 128},
        {"name": "../evil", "width": 10, "height": 10},
        {"name": "escape", "file": "../../secret.png", "width": 10, "height": 10},
        {"name": "flat", "width": 0, "height": 10},
        {"name": "wide_border", "width": 10, "height": 10, "nine_slice": {"left": 6, "right": 6}},
        {"name": "older_key", "width": 10, "height": 10, "border": {"top": -1}},
        {"name": "text_size", "width": "10", "height": 10},
        {"width": 10, "height": 10},
        42
    ]})");
    Engine::SpriteRegistry sprites;
    Engine::LogCapture log;
    EXPECT_EQ(resources_.LoadArtCatalog(sprites), 2);
    EXPECT_EQ(log.Count("art catalogue entry"), 8);

    const Engine::SpriteInfo* panel = sprites.Info(sprites.Find("art/panel"));
    // The pointer is dereferenced below, so a missing sprite has to end the test here.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->pixelSize, Engine::Vec2(96.0f, 64.0f));
    EXPECT_EQ(panel->borderLeft, 20.0f);
    EXPECT_EQ(panel->borderTop, 10.0f);
    EXPECT_EQ(panel->borderRight, 22.0f);
    EXPECT_EQ(panel->borderBottom, 12.0f);
    const Engine::SpriteInfo* star = sprites.Info(sprites.Find("art/icon_star"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->pixelSize, Engine::Vec2(128.5f, 128.0f));
    EXPECT_FALSE(star->HasBorder());
    // The entry names no file, so the path falls back to the sprite's name with .png added.
    EXPECT_EQ(resources_.ArtImagePath("art/icon_star"), root_ / "art" / "icon_star.png");
    // A refused entry leaves no path behind either, so nothing can ask for its image later.
    EXPECT_EQ(resources_.ArtImagePath("art/escape"), std::nullopt);
    EXPECT_EQ(sprites.Find("art/escape"), Engine::NoSprite);
}

TEST_F(ResourcesTest, MissingOrBrokenArtCatalogueRegistersNothing) {
    Engine::SpriteRegistry sprites;
    {
        Engine::LogCapture log;
        EXPECT_EQ(resources_.LoadArtCatalog(sprites), 0);
        EXPECT_TRUE(log.Contains("no art catalogue"));
    }
    // The three texts fail at different depths: not JSON at all, JSON whose images value is no
    // array, and JSON whose top level is no object.
    for (const char* text : {"{not json", "{\"images\": 3}", "\"text\""}) {
        SCOPED_TRACE(text);
        // Opening the file for output truncates it, so each round sees just its own text.
        Write("content/art/art.json", text);
        Engine::LogCapture log;
        EXPECT_EQ(resources_.LoadArtCatalog(sprites), 0);
        EXPECT_TRUE(log.Contains("[ERR][RESOURCES]"));
    }
    // One registry served all four attempts, so a sprite left over from any of them would show
    // here.
    EXPECT_EQ(sprites.Count(), 0u);
}

TEST(ShippedArt, EveryCatalogueEntryRegistersAndItsImageFileExists) {
    Resources shipped;
    auto text = shipped.LoadText("art", "art");
    if (!text) {
        GTEST_SKIP() << "no art catalogue in " << shipped.ContentRoot();
    }
    // Counted from the raw JSON, so a single refused entry makes the number returned by
    // LoadArtCatalog fall short.
    size_t entries = nlohmann::json::parse(*text)["images"].size();
    Engine::SpriteRegistry sprites;
    Engine::LogCapture log;
    EXPECT_EQ(shipped.LoadArtCatalog(sprites), static_cast<int>(entries));
    EXPECT_FALSE(log.Contains("[ERR]"));
    bool anySliced = false;
    // Sprite ids are used as indexes running from 0 to Count() - 1.
    for (size_t id = 0; id < sprites.Count(); ++id) {
        const Engine::SpriteInfo* info = sprites.Info(static_cast<Engine::SpriteId>(id));
        SCOPED_TRACE(info->name);
        auto file = shipped.ArtImagePath(info->name);
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(fs::is_regular_file(*file));
        anySliced = anySliced || info->HasBorder();
    }
    // At least one sprite must have a border; a catalogue whose borders were all lost in loading
    // would pass the checks above.
    EXPECT_TRUE(anySliced);
}

} // namespace
