/*
 * Registers a factory that builds the floater's object tree in code and wires the GenericFloater
 * on its root to the panel, background and text inside it. The factory runs at each instantiation,
 * not at registration, and captures the builder by reference, so the builder must outlive the
 * registration.
 */
#include "shell/floaters/GenericFloaterTemplate.h"

#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/floaters/GenericFloater.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::UI {

void GenericFloaterTemplate::Register(Engine::TemplateFactory& templates, const ViewBuilder& builder) {
    templates.Register(Name, [&builder]() {
        auto root = builder.CanvasRoot(Name, 900);
        Engine::Object* panel = ViewBuilder::Box(root.get(), "ContainerPanel", {0.0f, 0.0f}, {760.0f, 112.0f});
        Engine::Image* bg = ViewBuilder::Solid(panel, Engine::Color::FromRgb(0x3b2a1a, 0.92f), 40.0f);
        bg->SetOutline(4.0f, Engine::Color::FromRgb(0xf6d38a));
        bg->SetShadow(18.0f, {0.0f, -8.0f}, Engine::Color(0.0f, 0.0f, 0.0f, 0.3f));
        // Keeps the panel from taking taps meant for the screen below.
        bg->SetRaycastTarget(false);
        Engine::Object* textBox = ViewBuilder::Box(panel, "FloaterText", {0.0f, 0.0f}, {720.0f, 100.0f});
        Engine::Text* text =
            ViewBuilder::Label(textBox, "", 46.0f, Engine::Color::White(), Engine::TextAlignH::Center, true);
        text->SetBestFit(true, 24.0f);
        // Only the panel is off, so a new instance shows nothing until StartDisplaySequence turns
        // it on.
        panel->SetActive(false);
        auto* floater = root->AddComponent<GenericFloater>();
        floater->FloaterBg = bg;
        floater->FloaterText = text;
        floater->ContainerPanel = panel;
        return root;
    });
}

} // namespace QM::UI
