#pragma once

#include <memory>

namespace Engine {

// A checked reference to something that may be destroyed first (an object, a component). Get() answers null once
// the target is gone. Copying a handle never allocates.
template <typename T> class Handle {
public:
    Handle() = default;
    Handle(T* target, std::weak_ptr<const void> life) : target_(target), life_(std::move(life)) {}

    template <typename U> Handle(const Handle<U>& other) : target_(other.RawUnchecked()), life_(other.Life()) {}

    T* Get() const { return (target_ && !life_.expired()) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Expired() const { return Get() == nullptr; }
    void Reset() {
        target_ = nullptr;
        life_.reset();
    }

    T* RawUnchecked() const { return target_; }
    const std::weak_ptr<const void>& Life() const { return life_; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

} // namespace Engine
