#include "app/root/GameRoot.h"
#include "core/variables/DBManager.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "<none>";
        const std::string a = i < actual.size() ? actual[i] : "<none>";
        ASSERT_EQ(a, e) << fileName << " differs first at line " << (i + 1);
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
