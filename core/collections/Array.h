/*
 * Wraps a public vector as a shared asset whose contents are dropped on load unless the reset flag
 * is off. Lookups compare with == from the front, so Add and Remove take time in proportion to the
 * length.
 */
#pragma once

#include "core/Asset.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Keel::Variables {

// A run-time list asset shared by reference; never persisted. Add refuses an element that is already held.
template <typename T> class Array : public Asset {
public:
    std::vector<T> list;
    bool ResetToDefaultOnPlay = true;

    void OnEnable() override {
        if (ResetToDefaultOnPlay) {
            list.clear();
        }
    }

    size_t Count() const { return list.size(); }
    void Clear() { list.clear(); }
    bool Add(const T& t) {
        if (std::find(list.begin(), list.end(), t) != list.end()) {
            return false;
        }
        list.push_back(t);
        return true;
    }
    // An index equal to the length appends: 3 is valid for a list of three, 4 throws. Equal
    // elements are not looked for here, unlike in Add.
    void InsertAtIndex(size_t index, const T& t) {
        if (index > list.size()) {
            throw std::out_of_range("Array::InsertAtIndex: index outside the list");
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), t);
    }
    bool Remove(const T& t) {
        auto it = std::find(list.begin(), list.end(), t);
        if (it == list.end()) {
            return false;
        }
        list.erase(it);
        return true;
    }
    // A bad index throws std::out_of_range rather than reading past the end.
    T& operator[](size_t index) { return list.at(index); }
    const T& operator[](size_t index) const { return list.at(index); }

    auto begin() { return list.begin(); }
    auto end() { return list.end(); }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
};

using ArrayInt = Array<int>;

} // namespace Keel::Variables
