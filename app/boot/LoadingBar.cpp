/*
 * Drives the loading view during the boot. Each frame LoadingBar averages the scene and SDK
 * progress and passes on only an increase, to the bar's fill and to the walker's position. The
 * hide event ends the view through a delayed destroy. The tip and the scene loads by index are
 * independent of the bar.
 */
#include "app/boot/LoadingBar.h"

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/config/AppVersion.h"

#include <algorithm>

namespace QM::Application {
namespace {

// The object is held by plain pointer across the wait, so it must still exist when the delay ends.
Engine::Routine DestroyAfter(Engine::Object* object, double seconds) {
    co_await Engine::WaitSeconds(seconds);
    object->Destroy();
}

} // namespace

void LoadingBar::OnEnable() {
    if (HideLoadingView) {
        HideLoadingView->Subscribe(this, &LoadingBar::HideLoading);
    }
}

void LoadingBar::OnDisable() {
    if (HideLoadingView) {
        HideLoadingView->Unsubscribe(this, &LoadingBar::HideLoading);
    }
}

void LoadingBar::Start() {
    if (TOSUpdateConfig) {
        TOSUpdateConfig->Init();
    }
    // The walker's first step is measured from the fill the image starts with, not from zero.
    _loadValue = LoadingBarImage ? LoadingBarImage->FillAmount() : 0.0f;
}

void LoadingBar::Update(float /*deltaTime*/) {
    const float scene = SceneLoadingProgress ? SceneLoadingProgress->GetValue() : 0.0f;
    const float sdk = SdkLoadingProgress ? SdkLoadingProgress->GetValue() : 0.0f;
    // Scene 1.0 and SDK 0.5 give 0.75. A missing variable counts as 0, which holds the bar at half
    // or less.
    _newProgress = std::clamp((scene + sdk) / 2.0f, 0.0f, 1.0f);
    if (_newProgress <= _progess) {
        return;
    }
    _progess = _newProgress;
    if (LoadingBarImage) {
        LoadingBarImage->SetFillAmount(_progess);
    }
    if (PotCharacter) {
        // Going from 0.5 to 0.75 moves the walker 0.25 * 360 = 90 units.
        PotCharacter->Rect().anchoredPosition.x += (_progess - _loadValue) * WalkerTravel;
    }
    _loadValue = _progess;
}

void LoadingBar::HideLoading() {
    if (Engine::Object* o = GetObject()) {
        StartRoutine(DestroyAfter(o, 0.5));
    }
}

void LoadingToolTip::Start() {
    if (!_tooltipText || _toolTips.empty()) {
        return;
    }
    const int r = Engine::Random::Range(0, static_cast<int>(_toolTips.size()));
    _tooltipText->SetText(_toolTips[static_cast<size_t>(r)]);
}

void SceneLoader::LoadMainMenu() {
    LoadByIndex(1);
}
void SceneLoader::LoadGame() {
    LoadByIndex(2);
}

void SceneLoader::LoadByIndex(size_t index) {
    // A missing loader ends here too, with the same message.
    if (!Scenes || index >= BuildScenes.size()) {
        Engine::Log::Error("[ERR][BOOT] No scene with build index " + std::to_string(index));
        return;
    }
    Scenes->LoadScene(BuildScenes[index]);
}

} // namespace QM::Application
