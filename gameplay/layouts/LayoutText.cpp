/*
 * Finds the text of a layout by name. Load checks the name, then asks the installed source if
 * there is one, and otherwise the chosen resources or a default instance made on first need. Both
 * choices sit in function-local statics shared by the whole program.
 */
#include "gameplay/layouts/LayoutText.h"

#include "engine/scene/Resources.h"

namespace QM::Layouts {
namespace {

const Engine::Resources& DefaultResources() {
    static const Engine::Resources resources;
    return resources;
}

} // namespace

bool LayoutText::IsSafeName(const std::string& name) {
    return name.size() <= 128 && Engine::Resources::IsValidName(name);
}

std::optional<std::string> LayoutText::Load(const std::string& name) {
    if (!IsSafeName(name)) {
        return std::nullopt;
    }
    if (SourceRef()) {
        // An installed source has the last word: when it returns nothing, the resources are not
        // tried after it.
        return SourceRef()(name);
    }
    const Engine::Resources* resources = ResourcesRef();
    return (resources ? *resources : DefaultResources()).LoadText("layouts", name);
}

void LayoutText::SetSource(Source source) {
    SourceRef() = std::move(source);
}

void LayoutText::SetResources(const Engine::Resources* resources) {
    ResourcesRef() = resources;
}

std::string LayoutText::ContentRoot() {
    const Engine::Resources* resources = ResourcesRef();
    return (resources ? *resources : DefaultResources()).ContentRoot().string();
}

LayoutText::Source& LayoutText::SourceRef() {
    static Source source;
    return source;
}

const Engine::Resources*& LayoutText::ResourcesRef() {
    static const Engine::Resources* resources = nullptr;
    return resources;
}

} // namespace QM::Layouts
