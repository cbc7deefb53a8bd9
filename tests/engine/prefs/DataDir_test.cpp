#include "engine/prefs/DataDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvOverride() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DataDirCase {
    const char* xdgDataHome;  // nullptr: unset
    const char* expected;
};

TEST(DataDirTest, FollowsXdgDataHomeElseHome) {
    const DataDirCase cases[] = {
        {"/srv/data", "/srv/data/precinct"},
        {nullptr, "/home/ann/.local/share/precinct"},
        {"", "/home/ann/.local/share/precinct"},
        {"relative/data", "/home/ann/.local/share/precinct"},  // relative values are invalid by the XDG rules
    };
    EnvOverride home("HOME", "/home/ann");
    for (const auto& c : cases) {
        EnvOverride xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected)) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

}  // namespace
}  // namespace engine
