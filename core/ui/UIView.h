#pragma once

#include "core/ui/IViewSounds.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/TweenHandle.h"

class UIConfig;

// The panel behaviour on the root of every view template: it only knows how to show and hide itself.
class UIView : public Engine::Component {
public:
    virtual Engine::Routine Show(bool isResumed) = 0;
    // When shouldDestroy, the view also removes its own object.
    virtual Engine::Routine Hide(bool shouldDestroy) = 0;
    virtual Engine::Routine Pause() { co_return; }
    virtual Engine::Routine Resume() { co_return; }
};

// The standard popup panel: slides in from the right edge and out to the left.
class UiPanelInAndOut : public UIView {
public:
    UIConfig* UIPanelConfig = nullptr;
    Engine::Object* UIPanel = nullptr;
    QM::Sounds::IViewSounds* UISounds = nullptr;

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    virtual void UIPanelEaseIn();
    virtual void UIPanelEaseOut(bool shouldDestroy);

    float ExitTime() const { return _exitTime; }

protected:
    void Awake() override;

private:
    float Offset() const;
    float _exitTime = 0.0f;
    Engine::TweenHandle _panelTranslationTween;
};
