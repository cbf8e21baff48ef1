#pragma once

#include "support/ShellRig.h"

#include "core/ui/UIViewState.h"

#include <string>

namespace ShellTest {

// What the flow asked for since the last clear, as one text: the placement requests and closes it made, the
// transition it asked the machine for (with the popup's close reason), and whether it asked to resume.
inline std::string Outcome(ShellRig& rig) {
    std::string out;
    for (const auto& entry : rig.log) {
        out += (out.empty() ? "" : " ") + entry;
    }
    if (Keel::StateMachine::Transition* t = rig.PendingTransition()) {
        std::string step = "transition:" + t->name();
        if (auto* view = dynamic_cast<UIViewTransition*>(t)) {
            step += ":" + std::string(QM::Application::CloseReasonName(view->ViewSourceReasonClose));
        }
        out += (out.empty() ? "" : " ") + step;
    }
    if (rig.Machine().ResumePreviousState) {
        out += (out.empty() ? "" : " ") + std::string("resume");
    }
    return out.empty() ? "none" : out;
}

} // namespace ShellTest
