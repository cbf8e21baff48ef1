#pragma once

namespace Keel::Variables {

// A scope whose persisted writes reach the disk together: inside it no write flushes on its own, and the end of the
// outermost group commits them all in one flush, so a kill leaves either every change of the group or none.
// Groups nest; reads inside a group see its writes.
class ChangeGroup {
public:
    ChangeGroup();
    ~ChangeGroup();
    ChangeGroup(const ChangeGroup&) = delete;
    ChangeGroup& operator=(const ChangeGroup&) = delete;

    // Whether a group is open now.
    static bool Open();
};

} // namespace Keel::Variables
