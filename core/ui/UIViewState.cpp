/*
 * Ties a machine state to a popup made from a template. UIViewTransition hands over the close
 * reason and camera, Init creates the view, and Execute shows it. Pause hides the view but keeps
 * it for Resume, while Exit and Cleanup let it go. The object can be destroyed while the state
 * still refers to it, so the steps reach the view through LiveView or the handle. UIPanelFactory
 * must be configured before the first popup is entered.
 */
#include "core/ui/UIViewState.h"

#include "analytics/AnalyticsSystem.h"
#include "core/ui/UIView.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Canvas.h"

#include <stdexcept>

UIPanelFactory::Config& UIPanelFactory::Settings() {
    static Config config;
    return config;
}

void UIPanelFactory::Configure(Engine::TemplateFactory* factory, Engine::Object* parent) {
    Settings() = {factory, parent};
}

Engine::Object* UIPanelFactory::CreatePanel(const std::string& panelName, Engine::Camera* renderCamera) {
    Config& c = Settings();
    if (!c.factory) {
        Engine::Log::Error("[ERR][UI] No panel factory: cannot create " + panelName);
        return nullptr;
    }
    Engine::Object* panel = c.factory->Instantiate(panelName, c.parent);
    if (!panel) {
        return nullptr;
    }
    // A template without a canvas on its root is accepted; it just gets no camera.
    if (auto* canvas = panel->GetComponent<Engine::Canvas>()) {
        canvas->SetWorldCamera(renderCamera);
    }
    return panel;
}

void UIViewState::Configure(const nlohmann::json& fields) {
    State::Configure(fields);
    Keel::Variables::ReadField(fields, "templateName", templateName, name());
    Keel::Variables::ReadField(fields, "CanOverrideAnalytics", CanOverrideAnalytics, name());
}

// The handle tells whether the object still lives; the raw view pointer alone could dangle.
UIView* UIViewState::LiveView() const {
    return viewObject_ ? view : nullptr;
}

void UIViewState::CreateView() {
    // Both are cleared first and the handle is set last, so every early return leaves LiveView
    // null and the later steps skip the view.
    view = nullptr;
    viewObject_.Reset();
    Engine::Object* panel = UIPanelFactory::CreatePanel(templateName, RenderCamera);
    if (!panel) {
        Engine::Log::Error("[ERR][UI] Popup " + name() + " has no template \"" + templateName + "\"");
        return;
    }
    view = panel->GetComponent<UIView>();
    if (!view) {
        Engine::Log::Error("[ERR][UI] Template \"" + templateName + "\" has no view on its root");
        // Without a view nothing could hide or remove this panel later, so it goes at once.
        panel->Destroy();
        return;
    }
    viewObject_ = panel->GetHandle();
}

void UIViewState::Report(const char* action) {
    if (Analytics) {
        Analytics->LogUIInteraction(templateName, action, templateName, "Popup");
    }
}

Engine::Routine UIViewState::Init(Keel::StateMachine::IState* listener) {
    co_await State::Init(listener);
    CreateView();
}

Engine::Routine UIViewState::Execute() {
    co_await State::Execute();
    // A popup whose view could not be made showed nothing, so it reports neither an open nor a close.
    UIView* v = LiveView();
    if (!v) {
        co_return;
    }
    co_await v->Show(false);
    // Reported only once Show has finished.
    Report("Open");
}

Engine::Routine UIViewState::Exit() {
    UIView* v = LiveView();
    const bool shown = v != nullptr;
    if (v) {
        // With true the view removes its own object after the slide, so the state only has to drop
        // its references below.
        co_await v->Hide(true);
    }
    view = nullptr;
    viewObject_.Reset();
    co_await State::Exit();
    // The flag from before the references were cleared decides: a popup that never showed reports
    // no close.
    if (shown && !CanOverrideAnalytics) {
        Report("ButtonPress_Close");
    }
}

Engine::Routine UIViewState::Pause() {
    UIView* v = LiveView();
    const bool shown = v != nullptr;
    if (v) {
        // With false the object stays alive, so Resume can show the same view again.
        co_await v->Hide(false);
    }
    co_await State::Pause();
    if (shown && !CanOverrideAnalytics) {
        Report("ButtonPress_Close");
    }
}

Engine::Routine UIViewState::Resume() {
    // If the object was destroyed during the pause, a new one is made. Should that fail too, the
    // state resumes without a view and reports nothing.
    if (!LiveView()) {
        CreateView();
    }
    UIView* v = LiveView();
    if (v) {
        co_await v->Show(true);
    }
    co_await State::Resume();
    // The pointer is only tested here, not followed, as the view may have gone during the waits.
    if (v) {
        Report("Open");
    }
}

// Destroys the object at once, with no slide and no report; a paused popup is already hidden and
// its close was handled in Pause.
Engine::Routine UIViewState::Cleanup() {
    if (Engine::Object* o = viewObject_.Get()) {
        o->Destroy();
    }
    view = nullptr;
    viewObject_.Reset();
    co_await State::Cleanup();
}

// Uses the reason that the transition into this popup handed over.
void UIViewState::CloseView() {
    CloseView(ViewSourceReasonClose);
}

void UIViewState::CloseView(UICloseReasons reason) {
    // Nothing is hidden here: the reason goes out as an integer, and the panel leaves when the
    // machine runs Exit or Pause.
    if (EventWithCloseReason) {
        EventWithCloseReason->Raise(static_cast<int>(reason));
    }
}

Engine::Routine UIViewTransition::Execute() {
    co_await Transition::Execute();
    auto* target = dynamic_cast<UIViewState*>(ToState);
    if (!target) {
        // Aimed at a state that is not a popup: a wiring fault of the content.
        throw std::logic_error("UIViewTransition " + name() + " does not lead to a popup state");
    }
    // The machine runs this before the target's Init, which needs the camera when it creates the
    // panel.
    target->ViewSourceReasonClose = ViewSourceReasonClose;
    target->RenderCamera = Camera;
}

// Sends the button's own reason, independent of the one the popup state holds.
void UICloseEventRaiser::ButtonClicked() {
    if (ShowUIView) {
        ShowUIView->Raise(static_cast<int>(UICloseReason));
    }
}
