#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// Listeners called in the order they were added. A listener may add or remove listeners (a listener added during
// a call is first called on the next one) and may destroy the list's owner: Invoke asks `alive` after each call
// and stops touching the list once the owner is gone.
template <typename... Args> class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        int id = nextId_++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    bool Remove(int id) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id == id && entries_[i].fn) {
                if (depth_ > 0) {
                    entries_[i].fn = nullptr;
                    dirty_ = true;
                } else {
                    entries_.erase(entries_.begin() + static_cast<long>(i));
                }
                return true;
            }
        }
        return false;
    }
    void Clear() {
        if (depth_ > 0) {
            for (auto& e : entries_) {
                e.fn = nullptr;
            }
            dirty_ = true;
        } else {
            entries_.clear();
        }
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_) {
            n += e.fn ? 1 : 0;
        }
        return n;
    }

    template <typename Alive> void Invoke(Alive&& alive, Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (!entries_[i].fn) {
                continue;
            }
            Fn fn = entries_[i].fn; // the entry may go while it runs
            fn(args...);
            if (!alive()) {
                return;
            }
        }
        if (--depth_ == 0 && dirty_) {
            dirty_ = false;
            std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace Engine
