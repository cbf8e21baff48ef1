#include "gameplay/layouts/LayoutText.h"

#include <fstream>
#include <sstream>

namespace QM::Layouts {

bool LayoutText::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128) {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> LayoutText::Load(const std::string& name) {
    if (!IsSafeName(name)) {
        return std::nullopt;
    }
    if (SourceRef()) {
        return SourceRef()(name);
    }
    std::ifstream in(RootRef() + "/layouts/" + name + ".json", std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void LayoutText::SetSource(Source source) { SourceRef() = std::move(source); }
void LayoutText::SetContentRoot(std::string root) { RootRef() = std::move(root); }
const std::string& LayoutText::ContentRoot() { return RootRef(); }

LayoutText::Source& LayoutText::SourceRef() {
    static Source source;
    return source;
}

std::string& LayoutText::RootRef() {
#ifdef QM_DEFAULT_CONTENT_DIR
    static std::string root = QM_DEFAULT_CONTENT_DIR;
#else
    static std::string root = "content";
#endif
    return root;
}

} // namespace QM::Layouts
