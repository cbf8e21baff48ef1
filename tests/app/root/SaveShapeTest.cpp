#include "app/root/GameRoot.h"
#include "core/variables/DBManager.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a player's save depends on: the order persisted variables join the cloud image follows the order assets
// are made, so moving code between installers must leave both lists exactly as they were.
const std::filesystem::path GoldenDir = std::filesystem::path(QM_TEST_SOURCE_DIR) / "root" / "golden";

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every name of the golden file is still made, in the same order relative to the others; names of new features
// may come anywhere between them.
void CompareWithGolden(const std::string& fileName, const std::vector<std::string>& actual) {
    const auto file = GoldenDir / fileName;
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        std::ofstream out(file, std::ios::trunc);
        for (const auto& line : actual) {
            out << line << '\n';
        }
        return;
    }
    const auto expected = ReadLines(file);
    ASSERT_FALSE(expected.empty()) << file << " is missing; run with QM_UPDATE_GOLDEN=1 once to take it";
    size_t at = 0;
    for (const auto& name : expected) {
        auto it = std::find(actual.begin() + static_cast<std::ptrdiff_t>(at), actual.end(), name);
        ASSERT_NE(it, actual.end()) << fileName << ": \"" << name
                                    << "\" is no longer made, or now comes before a name it used to follow. A player's "
                                       "save depends on this order; refresh the file (QM_UPDATE_GOLDEN=1) only for a "
                                       "deliberate change that keeps stored keys and their kinds.";
        at = static_cast<size_t>(it - actual.begin()) + 1;
    }
}

TEST(SaveShape, AssetCreationOrderAndCloudImageKeyOrderStayAsTaken) {
    Engine::ManualClockSource clock{1767225600};
    Engine::Runtime runtime;
    runtime.Clock().SetSource(&clock);
    Engine::Resources resources(QM_DEFAULT_CONTENT_DIR);
    Platform::MemoryPreferenceStore store;
    Engine::LogCapture logs;

    QM::Application::GameRootOptions options;
    QM::Application::GameRoot root(runtime, resources, &store, options);
    QM::Application::AddGameInstallers(root);
    ASSERT_TRUE(root.Build());

    CompareWithGolden("asset_names.txt", root.Assets().Names());

    const auto image = nlohmann::ordered_json::parse(Keel::Variables::DBManager::GetJsonData());
    std::vector<std::string> keys;
    for (const auto& [key, value] : image.items()) {
        keys.push_back(key);
    }
    CompareWithGolden("cloud_image_keys.txt", keys);
}

} // namespace
