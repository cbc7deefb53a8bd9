/*
 * Turns an option's text into seconds, or throws a UsageError that quotes at most 40 characters of
 * it.
 */
#include "app/common/CommandLine.hpp"

#include <cmath>

namespace app {

double parseSeconds(const std::string& option, const std::string& value, bool allowZero) {
    std::size_t used = 0;
    double out = 0;
    try {
        // stod stops at the first character it cannot use: "5s" gives 5 with used 1 of 2, which is
        // refused below.
        out = std::stod(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    bool inRange = std::isfinite(out) && (allowZero ? out >= 0 : out > 0);
    if (value.empty() || used != value.size() || !inRange)
        throw UsageError(option + ": '" + value.substr(0, 40) + (value.size() > 40 ? "..." : "") + "' is not " +
                         (allowZero ? "a number of seconds (0 or more)" : "a positive number of seconds"));
    return out;
}

}  // namespace app
