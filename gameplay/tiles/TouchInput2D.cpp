/*
 * Turns a pointer press into one TouchBegan call on the tile object under it.
 */
#include "gameplay/tiles/TouchInput2D.h"

#include "gameplay/tiles/ITouchable.h"
#include "gameplay/tiles/Tile.h"

#include "engine/ui/Collider2D.h"
#include "engine/ui/InputSystem.h"

namespace QM::Tiles {

void TouchInput2D::OnPointerDown(const Engine::PointerEvent& event) {
    if (!event.onCollider) {
        return;
    }
    Engine::Object* hit = nullptr;
    // With an input system the collider is picked again using TouchMask; without one the event's
    // own hit is used and the mask has no effect.
    if (Input) {
        Engine::Collider2D* collider = Input->PickCollider(event.position, TouchMask);
        hit = collider ? collider->GetObject() : nullptr;
    } else {
        hit = event.hit.Get();
    }
    if (!hit) {
        return;
    }
    for (size_t i = 0; i < hit->ComponentCount(); ++i) {
        // The first enabled touchable takes the press; disabled ones are passed over.
        if (auto* touchable = dynamic_cast<ITouchable*>(hit->ComponentAt(i));
            touchable && hit->ComponentAt(i)->Enabled()) {
            touchable->TouchBegan();
            return;
        }
    }
}

} // namespace QM::Tiles
