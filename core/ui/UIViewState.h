#pragma once

#include "core/events/GameEvent.h"
#include "core/statemachine/State.h"
#include "core/ui/UICloseReasons.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <string>

namespace Engine {
class Camera;
class Object;
class TemplateFactory;
} // namespace Engine
namespace QM::Analytics {
class AnalyticsSystem;
}
class UIView;

// Builds popup panels from their named templates.
class UIPanelFactory {
public:
    // The factory the templates are registered in and the object new panels are placed under.
    static void Configure(Engine::TemplateFactory* factory, Engine::Object* parent);
    // Makes the panel and points the canvas on its root at the camera. Answers null (logged) for an unknown
    // template.
    static Engine::Object* CreatePanel(const std::string& panelName, Engine::Camera* renderCamera);

private:
    struct Config {
        Engine::TemplateFactory* factory = nullptr;
        Engine::Object* parent = nullptr;
    };
    static Config& Settings();
};

// A popup as a state of the application machine: it makes its view when entered, hides it while another state is
// on top, shows it again on resume, and removes it when it ends. It never leaves by itself: CloseView raises the
// close event and the flow controller decides.
class UIViewState : public Keel::StateMachine::State {
public:
    Engine::Camera* RenderCamera = nullptr;
    UICloseReasons ViewSourceReasonClose = UICloseReasons::Home;
    Keel::Events::GameEventWithInt* EventWithCloseReason = nullptr;
    std::string templateName;
    bool CanOverrideAnalytics = false;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    UIView* view = nullptr;

    void Configure(const nlohmann::json& fields) override;

    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Execute() override;
    Engine::Routine Exit() override;
    Engine::Routine Resume() override;
    Engine::Routine Pause() override;
    Engine::Routine Cleanup() override;

    virtual void CloseView();
    virtual void CloseView(UICloseReasons reason);
    void SetTemplateName(const std::string& name) { templateName = name; }

    // The view's object, checked: null once the view is gone.
    Engine::Object* ViewObject() const { return viewObject_.Get(); }

protected:
    // Makes the view from the template; a template without a view is logged and leaves `view` empty.
    void CreateView();
    void Report(const char* action);

private:
    UIView* LiveView() const;
    Engine::Handle<Engine::Object> viewObject_;
};

// Hands the close reason and the camera to the popup it opens, before the popup's Init.
class UIViewTransition : public Keel::StateMachine::Transition {
public:
    UICloseReasons ViewSourceReasonClose = UICloseReasons::Home;
    Engine::Camera* Camera = nullptr;

    Engine::Routine Execute() override;
};

// On a button: raises its event with the close reason.
class UICloseEventRaiser : public Engine::Component {
public:
    Keel::Events::GameEventWithInt* ShowUIView = nullptr;
    UICloseReasons UICloseReason = UICloseReasons::Home;

    void ButtonClicked();
};
