// What both programs' command lines share: one error type and the checked number parsers, so that
// `--seed x` or `--seconds -1` is refused the same way by the game and the headless runner.
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>

namespace app {

// A bad command line; the message names the option and what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole value must be a number of type T.
template <class T>
T parseWhole(const std::string& option, const std::string& value) {
    T out{};
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
        throw UsageError(option + ": '" + value.substr(0, 40) + (value.size() > 40 ? "..." : "") + "' is not a valid number");
    return out;
}

// A finite number of seconds, above zero (or zero too when allowed).
double parseSeconds(const std::string& option, const std::string& value, bool allowZero);

}  // namespace app
