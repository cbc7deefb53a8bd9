// Mutations of JSON text for the fuzz loop: byte edits that break the syntax in every way, and edits
// of the parsed value (a field swapped for an absurd value, a part copied inside itself, a key removed
// or added) that get past the parser and reach the loaders behind it.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace fuzz {

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : rng_(seed) {}

    // One to four edits of `text`; the result stays under about 2 MB. `lines`: the text is JSON lines
    // (a script), edited a line at a time.
    std::string mutate(const std::string& text, bool lines);

private:
    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    std::string editBytes(std::string text);
    std::string editValue(const std::string& text);

    std::mt19937_64 rng_;
};

}  // namespace fuzz
