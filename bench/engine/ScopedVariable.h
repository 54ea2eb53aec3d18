#pragma once
// An environment variable set for as long as the object lives, then as it
// was before: set to its old value, or unset. An empty value leaves the
// variable alone.

#include <cstdlib>
#include <optional>
#include <string>

namespace quarnet::bench {

class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::string& value) : name_(std::move(name)), set_(!value.empty()) {
        if (!set_) return;
        if (const char* before = std::getenv(name_.c_str())) before_ = before;
        setenv(name_.c_str(), value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (!set_) return;
        if (before_) setenv(name_.c_str(), before_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    bool set_;
    std::optional<std::string> before_;
};

}  // namespace quarnet::bench
