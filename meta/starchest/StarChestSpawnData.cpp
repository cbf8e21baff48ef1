/*
 * Looks up the closed and opened picture of each chest kind by art name and keeps the ids, so the
 * sprite getters only pick by Type; until then they return NoSprite.
 */
#include "meta/starchest/StarChestSpawnData.h"

#include "engine/render/SpriteRegistry.h"

namespace QM::Chest {

void StarChestSpawnData::ResolveSprites(Engine::SpriteRegistry& sprites) {
    CopperChestSprite = sprites.Intern("art/chest_wood");
    CopperChestOpenedSprite = sprites.Intern("art/chest_wood_open");
    SilverChestSprite = sprites.Intern("art/chest_silver");
    SilverChestOpenedSprite = sprites.Intern("art/chest_silver_open");
    GoldChestSprite = sprites.Intern("art/chest_gold");
    GoldChestOpenedSprite = sprites.Intern("art/chest_gold_open");
}

} // namespace QM::Chest
