#pragma once

#include "engine/Object.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
class SceneLoader;
} // namespace Engine
namespace Keel::Events {
class GameEvent;
}
namespace Keel::Variables {
class Float;
}

namespace QM::Application {

class TOSUpdateConfig;

// The boot's loading bar: the average of the scene and SDK progress, never moving back, with a walker that moves
// 360 canvas units along a full bar.
class LoadingBar : public Engine::Component {
public:
    static constexpr float WalkerTravel = 360.0f;

    Engine::Object* PotCharacter = nullptr;
    Engine::Image* LoadingBarImage = nullptr;
    Engine::Image* LoadingBackgroundImage = nullptr;
    Keel::Variables::Float* SceneLoadingProgress = nullptr;
    Keel::Variables::Float* SdkLoadingProgress = nullptr;
    QM::Application::TOSUpdateConfig* TOSUpdateConfig = nullptr;
    // Heard to hide the loading view.
    Keel::Events::GameEvent* HideLoadingView = nullptr;

    // Removes the loading view half a second later.
    void HideLoading();
    float ShownProgress() const { return _progess; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

private:
    float _progess = 0.0f;
    float _newProgress = 0.0f;
    float _loadValue = 0.0f;
};

// Shows one tip, drawn at random when the loading view starts.
class LoadingToolTip : public Engine::Component {
public:
    Engine::Text* _tooltipText = nullptr;
    std::vector<std::string> _toolTips;

protected:
    void Start() override;
};

// Scene loads bound to controls; nothing in the code calls them.
class SceneLoader : public Engine::Component {
public:
    Engine::SceneLoader* Scenes = nullptr;
    std::vector<std::string> BuildScenes;

    void LoadMainMenu();
    void LoadGame();

private:
    void LoadByIndex(size_t index);
};

} // namespace QM::Application
