/*
 * Opens and closes groups on Database's shared depth counter, which is already back at zero when
 * the outermost destructor calls Save, so that flush goes through.
 */
#include "core/variables/ChangeGroup.h"

#include "core/variables/DBManager.h"
#include "core/variables/Database.h"

namespace Keel::Variables {

ChangeGroup::ChangeGroup() {
    Database::BeginGroup();
}

ChangeGroup::~ChangeGroup() {
    if (Database::EndGroup()) {
        DBManager::GetDatabase().Save();
    }
}

bool ChangeGroup::Open() {
    return Database::GroupDepth() > 0;
}

} // namespace Keel::Variables
