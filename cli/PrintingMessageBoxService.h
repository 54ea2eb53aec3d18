#pragma once
// Message boxes for the command line: each box is printed as its title on one
// line and its text below it. A question is asked on the terminal when there
// is one to answer it; otherwise Yes/No boxes get Yes and Retry/Cancel boxes
// Cancel, so that nothing waits for an answer that cannot come.

#include <ostream>

#include "ui/MessageBoxService.h"

namespace quarnet::cli {

class PrintingMessageBoxService final : public MessageBoxService {
public:
    explicit PrintingMessageBoxService(std::ostream& out, bool interactive = false)
        : out_(out), interactive_(interactive) {}
    MessageAnswer Show(const MessageBox& box) override;

private:
    MessageAnswer Ask(MessageButtons buttons);

    std::ostream& out_;
    bool interactive_;
};

}  // namespace quarnet::cli
