/*
 * Holds key-value pairs in three forms: a vector searched from the front that keeps insertion
 * order, an asset around a sorted std::map, and an ordered map that copies itself to and from two
 * lists. The lists are separate copies, so they match the map only after one of the two conversion
 * calls.
 */
#pragma once

#include "core/Asset.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Keel::Variables {

// A map kept in insertion order: features enumerate some of these and expect the order things were added.
template <typename K, typename V> class InsertionOrderedMap {
public:
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    const V* Find(const K& key) const {
        for (const auto& p : pairs_) {
            if (p.first == key) {
                return &p.second;
            }
        }
        return nullptr;
    }
    // Reuses the const search; casting const away is valid because this overload runs only on a
    // non-const map.
    V* Find(const K& key) { return const_cast<V*>(static_cast<const InsertionOrderedMap*>(this)->Find(key)); }
    bool Add(const K& key, const V& value) {
        if (Contains(key)) {
            return false;
        }
        pairs_.emplace_back(key, value);
        return true;
    }
    // An existing key keeps its place: after adding 1, 2, 3, setting 1 leaves it first, while
    // removing and setting it again puts it last.
    void Set(const K& key, const V& value) {
        if (V* v = Find(key)) {
            *v = value;
        } else {
            pairs_.emplace_back(key, value);
        }
    }
    bool Remove(const K& key) {
        for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
            if (it->first == key) {
                // Erasing invalidates the iterator, so the loop has to end here; keys are unique,
                // so nothing is missed.
                pairs_.erase(it);
                return true;
            }
        }
        return false;
    }
    const V& At(const K& key) const {
        if (const V* v = Find(key)) {
            return *v;
        }
        throw std::out_of_range("dictionary: key not found");
    }
    void Clear() { pairs_.clear(); }
    size_t Count() const { return pairs_.size(); }
    auto begin() const { return pairs_.begin(); }
    auto end() const { return pairs_.end(); }

private:
    // Adding or removing a pair can move the others, so a pointer from Find or a reference from At
    // must not be kept across such a change.
    std::vector<std::pair<K, V>> pairs_;
};

// A run-time dictionary asset; emptied whenever it loads, so its contents never outlive a run.
template <typename K, typename V> class RuntimeDictionary : public Asset {
public:
    std::map<K, V> keyValuePairs;

    void OnEnable() override { keyValuePairs = {}; }
    void Clear() { keyValuePairs.clear(); }
    // A key already present keeps its old value and the answer is false.
    bool Add(const K& key, const V& value) { return keyValuePairs.emplace(key, value).second; }
    void AddOrUpdate(const K& key, const V& value) { keyValuePairs[key] = value; }
    bool Remove(const K& key) { return keyValuePairs.erase(key) > 0; }
    bool ContainsKey(const K& key) const { return keyValuePairs.contains(key); }
    const V& operator[](const K& key) const { return keyValuePairs.at(key); }
    // A missing key throws std::out_of_range, where std::map's own operator[] would insert a
    // default value.
    V& operator[](const K& key) { return keyValuePairs.at(key); }
    size_t Count() const { return keyValuePairs.size(); }
};

using RuntimeDictionaryIntInt = RuntimeDictionary<int, int>;

} // namespace Keel::Variables

// A dictionary content can store as two parallel lists.
template <typename K, typename V> class SerialisableDictionary : public Keel::Variables::InsertionOrderedMap<K, V> {
public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [k, v] : *this) {
            keyData.push_back(k);
            valueData.push_back(v);
        }
    }
    void OnAfterDeserialize() {
        this->Clear();
        // Stops at the shorter list, so an unpaired entry is dropped. A repeated key takes its
        // last value at its first place: keys 1, 2, 1 with values 10, 20, 30 give 1=30, 2=20.
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) {
            this->Set(keyData[i], valueData[i]);
        }
    }
};
