// The content and script loaders against thousands of mutated files: every input loads or is refused
// with the loader's own error; none crashes, hangs, or trips a sanitizer. The seeds are the game's real
// content and scripts and the small corpus beside this file. PRECINCT_FUZZ_CASES and PRECINCT_FUZZ_SEED
// run it longer or differently (README, "Fuzzing").
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "tests/fuzz/ContentFuzzer.hpp"
#include "tests/fuzz/Mutator.hpp"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

struct Seed {
    fs::path file;
    Kind kind;
    std::string text;
};

std::vector<Seed> seeds() {
    std::vector<Seed> out;
    for (const fs::path& root : {fs::path(PRECINCT_CONTENT_DIR), fs::path(PRECINCT_TESTS_DIR)})
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            Kind kind;
            if (!entry.is_regular_file() || !kindOfFile(entry.path(), kind)) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            out.push_back({entry.path(), kind, text.str()});
        }
    return out;
}

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

TEST(Fuzz, MutatedContentAndScriptsLoadOrAreRefusedCleanly) {
    const std::uint64_t cases = fromEnvironment("PRECINCT_FUZZ_CASES", 3000);
    const std::uint64_t seed = fromEnvironment("PRECINCT_FUZZ_SEED", 1);
    const std::vector<Seed> corpus = seeds();
    ASSERT_GE(corpus.size(), 20u) << "the seeds are missing";
    const fs::path scratch = fs::temp_directory_path() / ("precinct-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    ContentFuzzer fuzzer(scratch);
    Mutator mutator(seed);

    std::map<std::string, std::pair<int, int>> outcomes;  // kind: loaded, refused
    int failures = 0;
    auto attempt = [&](const Seed& from, const std::string& input, std::uint64_t n) {
        const auto started = std::chrono::steady_clock::now();
        std::string escaped;
        try {
            bool loaded = fuzzer.run(from.kind, input);
            auto& [ok, refused] = outcomes[nameOf(from.kind)];
            ++(loaded ? ok : refused);
        } catch (const std::exception& e) {
            escaped = e.what();
        } catch (...) {
            escaped = "an exception of no standard type";
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (escaped.empty() && seconds < 10.0) return;
        // Kept for replaying: the case's input as a file of its kind.
        const fs::path kept = fs::current_path() / ("fuzz-case-" + std::to_string(seed) + "-" + std::to_string(n) + "-" +
                                                    nameOf(from.kind) + ".json");
        std::ofstream(kept, std::ios::binary) << input;
        ADD_FAILURE() << "case " << n << " (" << nameOf(from.kind) << ", from " << from.file.filename() << ", kept in "
                      << kept << "): " << (escaped.empty() ? "took " + std::to_string(seconds) + " s" : "escaped: " + escaped.substr(0, 300));
        ++failures;
    };

    for (const Seed& s : corpus) attempt(s, s.text, 0);
    for (std::uint64_t n = 1; n <= cases && failures < 10; ++n) {
        const Seed& from = corpus[n % corpus.size()];
        attempt(from, mutator.mutate(from.text, from.kind == Kind::Script), n);
    }
    fs::remove_all(scratch);

    for (const auto& [kind, counts] : outcomes)
        std::cout << kind << ": " << counts.first << " loaded, " << counts.second << " refused\n";
    // Mutations that never get past the parser would test nothing behind it.
    EXPECT_GT(outcomes["scene"].first + outcomes["prefab"].first, static_cast<int>(cases / 100));
}

}  // namespace
}  // namespace fuzz
