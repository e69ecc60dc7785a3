/*
 * Checks how the default data folder is derived from the environment, with a scoped override that
 * keeps each change from leaking into other tests.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using Velmora::Application;

namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value)
        : name_(name) {
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again rather than left empty.
    ~EnvOverride() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ApplicationTest, DefaultDataPathHonoursXdgDataHomeThenHome) {
    EnvOverride home("HOME", "/home/ada");
    {
        EnvOverride xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(Application::DefaultDataPath(), "/data/xdg/coffee-shop");
        EXPECT_EQ(Application::DefaultDataPath("other"), "/data/xdg/other");
    }
    // Unset, empty or relative: the base-directory rules say to ignore it.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        // A null value clears the variable, which covers the unset case.
        EnvOverride xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(Application::DefaultDataPath(), "/home/ada/.local/share/coffee-shop")
            << (value ? value : "unset");
    }
}

} // namespace
