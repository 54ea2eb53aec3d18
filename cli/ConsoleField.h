#pragma once
// A text box for the command line: it holds the text it is given.

#include "datasets/TextField.h"

namespace quarnet::cli {

class ConsoleField final : public TextField {
public:
    explicit ConsoleField(std::string text) : text_(std::move(text)) {}
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    bool Enabled() const override { return true; }
    void SetFocus() override {}

private:
    std::string text_;
};

}  // namespace quarnet::cli
