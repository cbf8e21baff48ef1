#pragma once

#include "engine/Runtime.h"
#include "engine/render/DrawList.h"

namespace Engine {

class UICollector;

// Builds the frame's draw list in the Draw phase: the world sprites through the main camera and every canvas,
// in draw order, leaving out inactive objects and what is fully transparent. A steady frame allocates nothing.
class UIRenderer final : public IFrameSystem {
public:
    explicit UIRenderer(UICollector& collector);

    // Headless runs that never look at the list may switch the per-frame build off.
    void SetAutoBuild(bool on) { autoBuild_ = on; }
    bool AutoBuild() const { return autoBuild_; }

    void Build();
    const DrawList& List() const { return list_; }

    void Tick(const Time& time) override;

private:
    UICollector& collector_;
    DrawList list_;
    bool autoBuild_ = true;
};

} // namespace Engine
