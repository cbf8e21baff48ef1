/*
 * Builds a temporary content folder, starts the game on it and checks that the layout text read
 * back is the folder's own. The folder must be complete before the resources are opened on it, and
 * the game is gone before the folder is deleted.
 */
#include "app/root/GameRoot.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "gameplay/layouts/LayoutText.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A content folder of its own, as --content names one: the shipped content linked in, but a layouts folder whose
// one layout differs from the shipped one.
TEST(ContentRoot, LayoutsAreReadFromTheContentTheGameWasStartedWith) {
    const fs::path shipped = QM_DEFAULT_CONTENT_DIR;
    const fs::path root = fs::path(testing::TempDir()) / "qm-content-root";
    // A failed assertion returns before the removal at the end, and links left from that run would
    // make the linking below throw.
    fs::remove_all(root);
    fs::create_directories(root / "layouts");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        // The real layouts folder already holds this name, and writing through a link would change
        // the shipped file.
        if (entry.path().filename() != "layouts") {
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
    }
    std::string layout;
    {
        std::ifstream in(shipped / "layouts" / "layout101.json", std::ios::binary);
        layout.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(layout.empty());
    // One extra newline keeps the JSON valid yet makes the text unequal to the shipped layout.
    layout += "\n";
    std::ofstream(root / "layouts" / "layout101.json", std::ios::binary) << layout;

    Engine::ManualClockSource clock{1767225600};
    Engine::Runtime runtime;
    runtime.Clock().SetSource(&clock);
    Engine::Resources resources(root);
    Platform::MemoryPreferenceStore store;
    Engine::LogCapture logs;
    {
        QM::Application::GameRootOptions options;
        QM::Application::GameRoot game(runtime, resources, &store, options);
        QM::Application::AddGameInstallers(game);
        ASSERT_TRUE(game.Build());
        EXPECT_EQ(QM::Layouts::LayoutText::Load("layout101"), layout);
        EXPECT_EQ(QM::Layouts::LayoutText::ContentRoot(), root.string());
    }
    fs::remove_all(root);
}

} // namespace
