#pragma once
// Message boxes for the command line: each box is printed as its title on one
// line and its text below it, and answered with its first button.

#include <ostream>

#include "ui/MessageBoxService.h"

namespace quarnet::cli {

class PrintingMessageBoxService final : public MessageBoxService {
public:
    explicit PrintingMessageBoxService(std::ostream& out) : out_(out) {}
    MessageAnswer Show(const MessageBox& box) override;

private:
    std::ostream& out_;
};

}  // namespace quarnet::cli
