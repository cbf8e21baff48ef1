#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Resources;
}

namespace QM::Layouts {

// Where layout texts come from: the "layouts" folder of the content resources, by resource name. A name must match
// [A-Za-z0-9_-]+; anything else is refused without touching the disk. The composition root points it at the
// game's resources; tests may install a source of their own.
class LayoutText {
public:
    using Source = std::function<std::optional<std::string>(const std::string& name)>;

    static std::optional<std::string> Load(const std::string& name);
    static bool IsSafeName(const std::string& name);

    // Replaces the source; an empty function restores the resources.
    static void SetSource(Source source);
    // The resources read by the default source (the build's content folder until set); not owned.
    static void SetResources(const Engine::Resources* resources);
    static std::string ContentRoot();

private:
    static Source& SourceRef();
    static const Engine::Resources*& ResourcesRef();
};

} // namespace QM::Layouts
