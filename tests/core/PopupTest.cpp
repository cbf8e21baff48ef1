/*
 * Runs popups through the real state machine, template factory and panel animation, and checks
 * position, lifetime and analytics frame by frame. A transition makes a view state current, the
 * state builds its view from a named template under the UI scene, and the panel slides in from the
 * right. When another popup covers it, it slides out to the left and keeps its view; when it
 * exits, the view is destroyed after the slide. Linear easing makes the expected positions simple
 * fractions of the 1080 offset.
 */
#include "analytics/AnalyticsSystem.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/ui/UIConfig.h"
#include "core/ui/UIView.h"
#include "core/ui/UIViewState.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"

#include <gtest/gtest.h>

namespace {

constexpr float Dt = 0.05f;

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.Screen = &rt;
        config.EaseInTime = 0.3f;
        config.EaseOutTime = 0.25f;
        config.EasingIn = Engine::Ease::Linear;
        config.EasingOut = Engine::Ease::Linear;
        ui = rt.CreateScene("UI");
        for (const char* name : {"PopupA", "PopupB"}) {
            factory.Register(name, [this, name]() {
                auto root = std::make_unique<Engine::Object>(name);
                root->Rect();
                Engine::Object* panel = root->CreateChild("Panel");
                panel->Rect();
                auto* view = root->AddComponent<UiPanelInAndOut>();
                view->UIPanelConfig = &config;
                view->UIPanel = panel;
                return root;
            });
        }
        // The factory settings are static, so they must be in place before a state asks for a
        // view. TearDown clears them because they point at members of this fixture.
        UIPanelFactory::Configure(&factory, ui);
        for (auto* s : {&a, &b}) {
            s->PausesPreviousState = true;
            s->Analytics = &analytics;
            s->EventWithCloseReason = &closed;
        }
        a.SetName("A");
        a.templateName = "PopupA";
        b.SetName("B");
        b.templateName = "PopupB";
        toA.ToState = &a;
        toB.ToState = &b;
        menu.SetName("Menu");
        fsm.BootState = &menu;
        rt.Routines().Start(fsm.Tick(), nullptr);
        // One step lets the machine enter Menu, so each test starts with a running state that a
        // popup can pause.
        rt.Step(Dt);
    }
    void TearDown() override { UIPanelFactory::Configure(nullptr, nullptr); }

    float PanelX(const char* popup) {
        Engine::Object* o = ui->Find(std::string(popup) + "/Panel");
        // NAN fails each comparison, so a missing panel cannot pass for one at position 0.
        return o ? o->Rect().anchoredPosition.x : NAN;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Step(Dt);
    }
    std::vector<std::string> Reports() const {
        std::vector<std::string> out;
        for (const auto& c : analytics.Calls())
            out.push_back(c.args[0] + ":" + c.args[1]);
        return out;
    }

    Engine::Runtime rt;
    Engine::TemplateFactory factory{&rt};
    Engine::Object* ui = nullptr;
    UIConfig config;
    QM::Analytics::AnalyticsSystem analytics;
    Keel::Events::GameEventWithInt closed;
    Keel::StateMachine::State menu;
    UIViewState a, b;
    UIViewTransition toA, toB;
    Keel::StateMachine::FiniteStateMachine fsm;
};

} // namespace

TEST_F(PopupTest, OffScreenOffsetIsTheCanvasWidthAtTheReferenceHeight) {
    EXPECT_FLOAT_EQ(config.GetOffScreenOffset(), 1080.0f);
    // A screen half as large in both directions gives the same offset, because 540 is scaled by
    // the ratio of the reference height to 960: 540 * 1920 / 960 = 1080.
    rt.SetScreenSize({540.0f, 960.0f});
    EXPECT_FLOAT_EQ(config.GetOffScreenOffset(), 1080.0f);
}

TEST_F(PopupTest, APopupPausedUnderAnotherSlidesBackWithTheSameViewAndReportsEachShowAndHide) {
    toA.ViewSourceReasonClose = UICloseReasons::ResumeHome;
    fsm.Transition(&toA);
    rt.Step(Dt); // the pass enters A: the panel starts off-screen right
    Engine::Object* viewA = a.ViewObject();
    ASSERT_NE(viewA, nullptr);
    // One frame is 0.05 s of a 0.3 s slide, a sixth of the way: 1080 - 180 = 900. After four
    // frames the panel is expected at 360, and after eight it has arrived.
    EXPECT_NEAR(PanelX("PopupA"), 1080.0f - 1080.0f * Dt / 0.3f, 1.0f) << "one frame into the slide";
    Frames(3);
    EXPECT_NEAR(PanelX("PopupA"), 1080.0f * (1.0f - 4 * Dt / 0.3f), 1.0f);
    Frames(4);
    EXPECT_NEAR(PanelX("PopupA"), 0.0f, 0.5f);

    fsm.Transition(&toB);
    Frames(3);
    EXPECT_LT(PanelX("PopupA"), -100.0f) << "A slides out to the left while B comes";
    Frames(12);
    EXPECT_NEAR(PanelX("PopupA"), -1080.0f, 0.5f);
    EXPECT_NEAR(PanelX("PopupB"), 0.0f, 0.5f);
    EXPECT_EQ(fsm.RunningState(), &b);

    // Resuming ends B, the running popup, and brings A back from the paused states.
    fsm.ShouldResumePreviousState();
    Frames(20);
    EXPECT_EQ(fsm.RunningState(), &a);
    EXPECT_EQ(a.ViewObject(), viewA) << "the paused popup kept its view";
    EXPECT_NEAR(PanelX("PopupA"), 0.0f, 0.5f);
    EXPECT_EQ(ui->Find("PopupB"), nullptr) << "B's view is gone after its exit";

    int reason = -1;
    int owner = 0;
    closed.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(&owner, 0, [&](const int& r) { reason = r; }));
    // The reason is not passed in here. It comes from ViewSourceReasonClose on the transition that
    // opened A.
    a.CloseView();
    EXPECT_EQ(reason, static_cast<int>(UICloseReasons::ResumeHome));

    // Being covered by B counts as a hide of A, and coming back counts as a new open. CloseView
    // raises its event but adds no report of its own.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"PopupA:Open", "PopupA:ButtonPress_Close", "PopupB:Open",
                                                   "PopupB:ButtonPress_Close", "PopupA:Open"}));
}

TEST_F(PopupTest, ExitTakesTheSlidePlusATenthAndACleanedUpPopupGoesSilently) {
    a.CanOverrideAnalytics = true;
    fsm.Transition(&toA);
    Frames(10);
    // A handle tests false once its object is destroyed, so the checks below never touch a dead
    // view through a raw pointer.
    Engine::Handle<Engine::Object> viewA = a.ViewObject()->GetHandle();
    fsm.Transition(&toB);
    Frames(12);
    // B is current and A paused; cleaning up removes A's hidden view at once and reports nothing.
    analytics.ClearCalls();
    // The argument names the state asking for the cleanup, which must be the current one, here B.
    rt.Routines().Start(fsm.CleanupAllPausedStates(&b), nullptr);
    rt.Step(Dt);
    EXPECT_FALSE(viewA);
    EXPECT_TRUE(analytics.Calls().empty());

    Keel::StateMachine::Transition toMenu;
    toMenu.ToState = &menu;
    Engine::Handle<Engine::Object> viewB = b.ViewObject()->GetHandle();
    fsm.Transition(&toMenu);
    Frames(6); // 0.30 s of the 0.35 s exit
    EXPECT_TRUE(viewB);
    // Nine frames make 0.45 s, past the 0.25 s slide plus the extra 0.1 s, so the view must be
    // gone.
    Frames(3);
    EXPECT_FALSE(viewB);
    EXPECT_EQ(fsm.RunningState(), &menu);
}

TEST_F(PopupTest, APopupWithoutATemplateShowsNothingAndReportsNothing) {
    Engine::LogCapture log;
    a.templateName = "NoSuchPopup";
    fsm.Transition(&toA);
    Frames(10);
    // The state still becomes current without a view. It must then pass through pause, resume and
    // exit with no object to animate, and only B may appear in the reports.
    EXPECT_EQ(fsm.RunningState(), &a);
    EXPECT_EQ(a.ViewObject(), nullptr);
    EXPECT_TRUE(log.Contains("has no template \"NoSuchPopup\""));
    fsm.Transition(&toB);
    Frames(12);
    fsm.ShouldResumePreviousState();
    Frames(20);
    Keel::StateMachine::Transition toMenu;
    toMenu.ToState = &menu;
    fsm.Transition(&toMenu);
    Frames(20);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"PopupB:Open", "PopupB:ButtonPress_Close"}));
}
