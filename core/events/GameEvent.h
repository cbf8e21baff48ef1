#pragma once

#include "core/Asset.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Keel::Events {

// A handler names an object and one of its methods; two handlers are equal when both are the same. Lambdas are
// bound to an owner and a caller-chosen tag, so the owner can build an equal handler again to unsubscribe.
template <typename R, typename... Args> class Delegate {
public:
    Delegate() = default;

    template <typename C> static Delegate Bind(C* object, R (C::*method)(Args...)) {
        Delegate d;
        d.owner_ = object;
        static_assert(sizeof(method) <= sizeof(d.method_));
        std::memcpy(d.method_, &method, sizeof(method));
        d.fn_ = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        return d;
    }

    static Delegate From(const void* owner, int tag, std::function<R(Args...)> fn) {
        Delegate d;
        d.owner_ = owner;
        std::memcpy(d.method_, &tag, sizeof(tag));
        d.method_[sizeof(d.method_) - 1] = 1; // never equal to a bound method
        d.fn_ = std::move(fn);
        return d;
    }

    bool operator==(const Delegate& o) const {
        return owner_ == o.owner_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
    }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

private:
    const void* owner_ = nullptr;
    unsigned char method_[24] = {};
    std::function<R(Args...)> fn_;
};

// The handler list: an immutable list replaced on every change by a compare-and-swap, so a raise reads one
// consistent list and a change made during a raise takes effect with the next raise.
template <typename D> class HandlerList {
public:
    using List = std::vector<D>;

    HandlerList() : list_(std::make_shared<const List>()) {}

    void Add(const D& handler) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back(handler);
            std::shared_ptr<const List> replacement = std::move(next);
            if (list_.compare_exchange_weak(current, replacement)) {
                return;
            }
        }
    }

    void Remove(const D& handler) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            for (auto it = next->rbegin(); it != next->rend(); ++it) {
                if (*it == handler) {
                    next->erase(std::next(it).base());
                    break;
                }
            }
            std::shared_ptr<const List> replacement = std::move(next);
            if (list_.compare_exchange_weak(current, replacement)) {
                return;
            }
        }
    }

    std::shared_ptr<const List> Snapshot() const { return list_.load(); }
    size_t Count() const { return list_.load()->size(); }

private:
    std::atomic<std::shared_ptr<const List>> list_;
};

using GameEventHandler = Delegate<void>;

// An event without an argument. Handlers run in subscription order; a handler that throws stops the raise and
// the exception reaches the raiser.
class GameEvent : public Asset {
public:
    HandlerList<GameEventHandler> Handler;

    void Invoke() const {
        auto list = Handler.Snapshot();
        for (const auto& h : *list) {
            h();
        }
    }
    void Subscribe(const GameEventHandler& h) { Handler.Add(h); }
    void Unsubscribe(const GameEventHandler& h) { Handler.Remove(h); }

    template <typename C> void Subscribe(C* object, void (C::*method)()) {
        Handler.Add(GameEventHandler::Bind(object, method));
    }
    template <typename C> void Unsubscribe(C* object, void (C::*method)()) {
        Handler.Remove(GameEventHandler::Bind(object, method));
    }
};

template <typename T> using GameEventHandlerWithParam = Delegate<void, const T&>;

// An event with one argument; record arguments are passed by reference, so every listener sees the same record.
template <typename T> class GameEventWithParam : public Asset {
public:
    HandlerList<GameEventHandlerWithParam<T>> Handler;

    virtual void Raise(const T& value) {
        auto list = Handler.Snapshot();
        for (const auto& h : *list) {
            h(value);
        }
    }
    void Subscribe(const GameEventHandlerWithParam<T>& h) { Handler.Add(h); }
    void Unsubscribe(const GameEventHandlerWithParam<T>& h) { Handler.Remove(h); }

    template <typename C> void Subscribe(C* object, void (C::*method)(const T&)) {
        Handler.Add(GameEventHandlerWithParam<T>::Bind(object, method));
    }
    template <typename C> void Unsubscribe(C* object, void (C::*method)(const T&)) {
        Handler.Remove(GameEventHandlerWithParam<T>::Bind(object, method));
    }
};

template <typename T> using GameEventHandlerWithReturn = Delegate<T>;

// Raised when an event with a result has nobody to answer it.
class MissingHandlerError : public std::runtime_error {
public:
    MissingHandlerError() : std::runtime_error("The event has no handler to give a result") {}
};

// Asks the listeners for a value: every handler runs, the last one's result is returned.
template <typename T> class GameEventWithReturn : public Asset {
public:
    HandlerList<GameEventHandlerWithReturn<T>> Handler;

    virtual T Raise() {
        auto list = Handler.Snapshot();
        if (list->empty()) {
            throw MissingHandlerError();
        }
        std::optional<T> result;
        for (const auto& h : *list) {
            result = h();
        }
        return std::move(*result);
    }
    void Subscribe(const GameEventHandlerWithReturn<T>& h) { Handler.Add(h); }
    void Unsubscribe(const GameEventHandlerWithReturn<T>& h) { Handler.Remove(h); }
};

class GameEventWithBool : public GameEventWithParam<bool> {
public:
    void Raise(const bool& value) override { GameEventWithParam<bool>::Raise(value); }
};
class GameEventWithInt : public GameEventWithParam<int> {
public:
    void Raise(const int& value) override { GameEventWithParam<int>::Raise(value); }
};
class GameEventWithFloat : public GameEventWithParam<float> {
public:
    void Raise(const float& value) override { GameEventWithParam<float>::Raise(value); }
};
class GameEventWithString : public GameEventWithParam<std::string> {
public:
    void Raise(const std::string& value) override { GameEventWithParam<std::string>::Raise(value); }
};

} // namespace Keel::Events
