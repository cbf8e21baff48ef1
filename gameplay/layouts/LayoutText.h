#pragma once

#include <functional>
#include <optional>
#include <string>

namespace QM::Layouts {

// Where layout texts come from: the "layouts" folder of the content, by resource name. A name must match
// [A-Za-z0-9_-]+; anything else is refused without touching the disk. Tests may install their own source.
class LayoutText {
public:
    using Source = std::function<std::optional<std::string>(const std::string& name)>;

    static std::optional<std::string> Load(const std::string& name);
    static bool IsSafeName(const std::string& name);

    // Replaces the source; an empty function restores the content folder.
    static void SetSource(Source source);
    // The content folder read by the default source (the build's content folder unless changed).
    static void SetContentRoot(std::string root);
    static const std::string& ContentRoot();

private:
    static Source& SourceRef();
    static std::string& RootRef();
};

} // namespace QM::Layouts
