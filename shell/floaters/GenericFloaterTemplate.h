#pragma once

#include <string>

namespace Engine {
class TemplateFactory;
}

namespace QM::UI {

class ViewBuilder;

// The floater template: a canvas above every screen with a rounded dark panel and one line of white text.
class GenericFloaterTemplate {
public:
    static constexpr const char* Name = "GenericFloater";
    static void Register(Engine::TemplateFactory& templates, const ViewBuilder& builder);
};

} // namespace QM::UI
