#pragma once
// The progress window on the terminal: each new message on a line of the error stream.

#include <ostream>

#include "execution/ProgressView.h"

namespace quarnet::cli {

class ConsoleProgressView final : public ProgressView {
public:
    explicit ConsoleProgressView(std::ostream& err) : err_(err) {}
    void ShowLabel(const std::string& text) override;
    void SetBarPosition(int) override {}
    void SetBarVisible(bool) override {}
    void ShowWithoutBlocking() override { visible_ = true; }
    void SetTopmost(bool) override {}
    bool IsVisible() const override { return visible_; }
    void Close() override { visible_ = false; }
    void ProcessEvents() override { err_.flush(); }

private:
    std::ostream& err_;
    std::string last_;
    bool visible_ = false;
};

}  // namespace quarnet::cli
