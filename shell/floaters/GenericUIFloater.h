#pragma once

#include "engine/Handle.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include <string>
#include <vector>

namespace Engine {
class Object;
class TemplateFactory;
} // namespace Engine

namespace QM::UI {

class GenericFloater;

// The static pool of at most five floaters. Each request takes the floater at a rotating index; when that one is
// still busy the request is dropped and the index stays.
class GenericUIFloater {
public:
    static constexpr size_t MaxFloaters = 5;

    // `floaterTemplate` names the floater template in `templates`; new floaters go under `parent` (null: the
    // active scene).
    static void Show(const Engine::TemplateFactory& templates, const std::string& floaterTemplate,
                     const GenericFloaterSpawnData& data, Engine::Object* parent = nullptr);

    static size_t PoolCount();
    static size_t ListIndex();
    static GenericFloater* At(size_t index);
    // Forgets the pool (tests, and a new runtime).
    static void Reset();

private:
    struct State {
        std::vector<Engine::Handle<GenericFloater>> _pool;
        size_t _listIndex = 0;
    };
    static State& S();
    static Engine::Handle<GenericFloater> Make(const Engine::TemplateFactory& templates,
                                               const std::string& floaterTemplate, Engine::Object* parent);
};

} // namespace QM::UI
