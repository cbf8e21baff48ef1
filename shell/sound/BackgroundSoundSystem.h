#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace QM::Sounds {

// The looping music. Once a second its volume follows the music setting, and goes silent while a full-screen ad
// shows.
class BackgroundSoundSystem : public Engine::Component {
public:
    Keel::Variables::Bool* MusicToggle = nullptr;
    // Each answers whether its full-screen ad is showing right now (rewarded, interstitial, power-up rewarded,
    // app-open); unset entries count as not showing.
    std::vector<std::function<bool()>> AdShowing;
    std::string MusicClip = "music_loop";
    float MusicVolume = 0.45f;

protected:
    void Start() override;

private:
    Engine::Routine PollVolume();
    float _intialVolume = 0.0f;
};

} // namespace QM::Sounds
