// A configured secret (the ad SDK key, an analytics key) that prints and serialises as its
// setting's name, never its value, so that logs, traces and test failures cannot leak it.
#pragma once

#include <iosfwd>
#include <string>

namespace engine {

class Secret {
public:
    Secret() = default;
    // settingName is what gets printed, e.g. "ads.sdk_key".
    Secret(std::string settingName, std::string value) : name_(std::move(settingName)), value_(std::move(value)) {}

    // The value itself: hand it to the service that needs it, and nowhere else.
    const std::string& reveal() const { return value_; }
    const std::string& name() const { return name_; }
    bool empty() const { return value_.empty(); }

    // "<secret ads.sdk_key>": what streams and JSON show in place of the value.
    std::string redacted() const;

    bool operator==(const Secret&) const = default;

    // Works for every nlohmann JSON flavour (plain and ordered).
    template <class Json>
    friend void to_json(Json& json, const Secret& secret) {
        json = secret.redacted();
    }

private:
    std::string name_;
    std::string value_;
};

std::ostream& operator<<(std::ostream& out, const Secret& secret);

}  // namespace engine
