#pragma once
// HOME as a test sets it, for the life of the object: the folders that stand
// in for missing settings come from it, and no test may reach the user's own.

#include <cstdlib>
#include <optional>
#include <string>

namespace quarnet::testing {

class HomeForTheTest {
public:
    // nullptr leaves HOME unset.
    explicit HomeForTheTest(const char* home) {
        if (const char* before = std::getenv("HOME")) before_ = before;
        Set(home);
    }
    ~HomeForTheTest() { Set(before_ ? before_->c_str() : nullptr); }
    HomeForTheTest(const HomeForTheTest&) = delete;
    HomeForTheTest& operator=(const HomeForTheTest&) = delete;

private:
    static void Set(const char* home) {
        if (home != nullptr) ::setenv("HOME", home, 1);
        else ::unsetenv("HOME");
    }
    std::optional<std::string> before_;
};

}  // namespace quarnet::testing
