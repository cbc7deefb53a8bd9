// A marker that an owner (usually a component) holds for as long as it lives, so that a callback
// arriving later — a reward, an asynchronous completion — can tell whether its owner is still there.
#pragma once

#include <memory>
#include <utility>

namespace engine {

class LifetimeToken {
public:
    // A weak view of a token; cheap to copy into callbacks, safe to check on any thread.
    class Watch {
    public:
        Watch() = default;  // already expired
        bool expired() const { return flag_.expired(); }

    private:
        friend class LifetimeToken;
        explicit Watch(std::weak_ptr<char> flag) : flag_(std::move(flag)) {}
        std::weak_ptr<char> flag_;
    };

    LifetimeToken() = default;
    // A copy is a new owner with a lifetime of its own: watches of the original are not extended by it.
    LifetimeToken(const LifetimeToken&) {}
    LifetimeToken& operator=(const LifetimeToken&) { return *this; }

    Watch watch() const { return Watch(flag_); }
    // Ends the current lifetime early (every watch so far expires) and starts a new one.
    void renew() { flag_ = std::make_shared<char>('\0'); }

    // Wraps f so that it does nothing once this token has expired; the wrapper may outlive the token.
    template <class F>
    auto bind(F f) const {
        return [alive = watch(), f = std::move(f)](auto&&... args) mutable {
            if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<char> flag_ = std::make_shared<char>('\0');
};

}  // namespace engine
