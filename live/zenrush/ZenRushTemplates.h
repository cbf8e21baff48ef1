/*
 * Declares the shared objects that the invite and the event icon are wired with, and the function
 * that registers both templates.
 */
#pragma once

namespace Engine {
class TemplateFactory;
}
namespace Keel::Events {
class GameEvent;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
class ViewBuilder;
} // namespace QM::UI
namespace QM::LiveOps {
class LiveOpsSounds;
}
// Declared outside any namespace, which is why the struct below names it with a leading "::".
class UIViewState;

namespace QM::ZenRush {

class ZenRushTimer;
class ZenRushVisualazation;
class ZenRushWeekdayConfig;

// Borrowed pointers used by both builders. The struct must outlive the registered templates, since
// they keep its address.
struct ZenRushViewAssets {
    const QM::UI::ViewBuilder* Views = nullptr;
    ZenRushWeekdayConfig* Config = nullptr;
    ZenRushTimer* Timer = nullptr;
    ZenRushVisualazation* Visual = nullptr;
    QM::UI::GameEventWithGenericFloaterData* ShowFloater = nullptr;
    QM::LiveOps::LiveOpsSounds* Sounds = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    ::UIViewState* State = nullptr;
};

// The invite ("ZenRushView") and the home page's icon ("ZenRushEventIcon").
void RegisterZenRushTemplates(Engine::TemplateFactory& templates, const ZenRushViewAssets& assets);

} // namespace QM::ZenRush
