#pragma once

namespace Engine {
class TemplateFactory;
}

namespace QM::Meta {

struct MetaAssets;

// The get-more-lives popup template: a panel with the big heart, the refill countdown, and the coin, video and
// free-refill buttons.
class GetMoreLivesTemplate {
public:
    static constexpr const char* Name = "GetMoreLivesView";
    static void Register(Engine::TemplateFactory& templates, const MetaAssets& assets);
};

} // namespace QM::Meta
