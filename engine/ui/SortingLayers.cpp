/*
 * Keeps the layer names in one list where a layer's index is its position in drawing order. Both
 * ways of changing the list raise the generation counter, which lets callers that remember an
 * index notice that it may be stale. Lookups are linear scans, and an unknown name resolves to the
 * index of "Default".
 */
#include "engine/ui/SortingLayers.h"

#include "engine/Log.h"

#include <algorithm>

namespace Engine {

SortingLayers::SortingLayers() : names_{"Default", "TutorialLayer"} {}

int SortingLayers::Add(std::string_view name) {
    int found = Find(name);
    if (found >= 0) {
        return found;
    }
    names_.emplace_back(name);
    ++generation_;
    return static_cast<int>(names_.size()) - 1;
}

// Duplicates keep their first position: {"A", "B", "A"} becomes "Default", "A", "B".
void SortingLayers::SetOrder(const std::vector<std::string>& names) {
    names_.clear();
    for (const auto& n : names) {
        if (Find(n) < 0) {
            names_.push_back(n);
        }
    }
    if (Find("Default") < 0) {
        names_.insert(names_.begin(), "Default");
    }
    ++generation_;
}

int SortingLayers::Find(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SortingLayers::Resolve(std::string_view name) const {
    int found = Find(name);
    if (found >= 0) {
        return found;
    }
    // The reported names outlive SetOrder, so a name warns once in this object's lifetime.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        Log::Warning("[WARN][UI] unknown sorting layer \"" + std::string(name) + "\", drawn on Default");
    }
    return std::max(0, Find("Default"));
}

} // namespace Engine
