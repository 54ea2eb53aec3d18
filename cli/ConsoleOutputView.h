#pragma once
// The output-messages window on the terminal: the output lines, printed.

#include <ostream>

#include "execution/OutputView.h"
#include "ui/MousePointerService.h"

namespace quarnet::cli {

class ConsoleOutputView final : public OutputView {
public:
    explicit ConsoleOutputView(std::ostream& out) : out_(out) {}
    void ShowModal(const std::string& outputText) override;

private:
    std::ostream& out_;
};

// The terminal has no mouse pointer.
class ConsolePointer final : public MousePointerService {
public:
    void SetHourglass() override {}
    void SetArrow() override {}
};

}  // namespace quarnet::cli
