#pragma once

#include <filesystem>
#include <functional>

namespace Engine {
class Resources;
class Runtime;
class UISystem;
} // namespace Engine

namespace Platform {
class IPreferenceStore;
}

namespace Frontend {

struct LaunchOptions;

// What the front end hands the game when the game builds itself on the runtime: the runtime with its services
// filled in (fonts, audio, sprites, clock), the UI layer whose input and draw list the front end serves, the
// content, the command line and the player's profile.
struct GameContext {
    Engine::Runtime& runtime;
    Engine::UISystem& ui;
    Engine::Resources& resources;
    const LaunchOptions& options;
    std::filesystem::path profileDir;
    Platform::IPreferenceStore* preferences = nullptr; // null when this build has no platform layer
};

// The game's composition root: builds the game on the runtime before the first frame. False stops the program
// with exit status 1.
using GameHost = std::function<bool(GameContext&)>;

} // namespace Frontend
