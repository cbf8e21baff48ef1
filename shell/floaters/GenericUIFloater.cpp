/*
 * Serves floater requests from a static pool of handles that grows by one per request until it is
 * full, then reuses the floaters in turn. Show picks the slot, replaces a dead floater through
 * Make, hands over text and position and starts the show. The pool outlives scenes, so a handle is
 * resolved before use.
 */
#include "shell/floaters/GenericUIFloater.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "shell/floaters/GenericFloater.h"

namespace QM::UI {

GenericUIFloater::State& GenericUIFloater::S() {
    static State state;
    return state;
}

size_t GenericUIFloater::PoolCount() {
    return S()._pool.size();
}
size_t GenericUIFloater::ListIndex() {
    return S()._listIndex;
}
GenericFloater* GenericUIFloater::At(size_t index) {
    // Null both for an index past the end and for a floater that has been destroyed.
    return index < S()._pool.size() ? S()._pool[index].Get() : nullptr;
}
void GenericUIFloater::Reset() {
    // Drops the handles only; the floater objects are not destroyed.
    S() = State{};
}

Engine::Handle<GenericFloater> GenericUIFloater::Make(const Engine::TemplateFactory& templates,
                                                      const std::string& floaterTemplate, Engine::Object* parent) {
    Engine::Object* o = templates.Instantiate(floaterTemplate, parent);
    GenericFloater* floater = o ? o->GetComponent<GenericFloater>() : nullptr;
    if (!floater) {
        Engine::Log::Error("[ERR][UI] Floater template \"" + floaterTemplate + "\" gives no floater");
        if (o) {
            // An instance without the component is of no use to the pool, so it is removed at once
            // and the caller gets an empty handle.
            o->Destroy();
        }
        return {};
    }
    return floater->HandleAs<GenericFloater>();
}

void GenericUIFloater::Show(const Engine::TemplateFactory& templates, const std::string& floaterTemplate,
                            const GenericFloaterSpawnData& data, Engine::Object* parent) {
    State& s = S();
    if (s._pool.size() < MaxFloaters) {
        Engine::Handle<GenericFloater> made = Make(templates, floaterTemplate, parent);
        if (!made) {
            return;
        }
        s._pool.push_back(made);
    }
    // After the fifth show the index is 5, equal to the pool size, so the sixth request starts
    // again at slot 0.
    if (s._listIndex >= s._pool.size()) {
        s._listIndex = 0;
    }
    GenericFloater* floater = s._pool[s._listIndex].Get();
    if (!floater) {
        // Its scene went away: a fresh floater takes the slot.
        s._pool[s._listIndex] = Make(templates, floaterTemplate, parent);
        floater = s._pool[s._listIndex].Get();
        if (!floater) {
            return;
        }
    }
    // Slots are used in order, so the next one was started longest ago; no other slot is tried.
    if (floater->IsVisible()) {
        return;
    }
    floater->GetObject()->SetActive(true);
    floater->SetMoveDirection(1.0f);
    floater->SetText(data.Message);
    floater->SetInitialPosition({0.0f, data.SpawnPositionY});
    floater->StartDisplaySequence();
    s._listIndex += 1;
}

} // namespace QM::UI
