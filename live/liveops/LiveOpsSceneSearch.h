#pragma once

#include "engine/Object.h"
#include "engine/Runtime.h"

namespace QM::LiveOps {

// The first active component of this kind in the loaded scenes (the screens an event hosts its pages on).
template <typename T> T* FindInScenes(Engine::Runtime& runtime) {
    for (size_t i = 0; i < runtime.SceneCount(); ++i) {
        if (Engine::Object* scene = runtime.SceneAt(i)) {
            if (T* found = scene->GetComponentInChildren<T>()) {
                if (!found->GetObject()->IsDestroyPending()) {
                    return found;
                }
            }
        }
    }
    if (Engine::Object* persistent = runtime.PersistentRoot()) {
        if (T* found = persistent->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace QM::LiveOps
