/*
 * Checks where the save database goes by default, as decided by the environment variables
 * XDG_DATA_HOME and HOME. A small scope guard sets or clears both for one table row and restores
 * them afterwards, so rows do not affect each other or later tests.
 */
#include "platform/sqlite/DefaultStorePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears one environment variable for the scope, then restores it.
class ScopedEnv {
public:
    // A null value clears the variable, while an empty string sets it to nothing; the table needs
    // both. name is kept as a pointer and used again in the destructor, so it must outlive the
    // guard, as string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultStorePath, FollowsTheXdgDataFolder) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins. Unset, empty and relative values fall back to .local/share
    // under HOME, and without a usable HOME the bare file name is left.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/brellow/brellow.db"},
        {nullptr, "/home/me", "/home/me/.local/share/brellow/brellow.db"},
        {"", "/home/me", "/home/me/.local/share/brellow/brellow.db"},
        {"relative/dir", "/home/me", "/home/me/.local/share/brellow/brellow.db"},
        {nullptr, nullptr, "brellow.db"},
        {nullptr, "", "brellow.db"},
    };
    for (const Case& c : cases) {
        // Both guards end with the loop body, so the real values are back before the next row.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::DefaultStorePath(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
