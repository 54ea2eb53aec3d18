#include "cli/ConsoleProgressView.h"

#include "platform/engine/vel/TerminalProgress.h"

namespace quarnet::cli {

void ConsoleProgressView::ShowLabel(const std::string& text) {
    if (labels_ == nullptr || text == last_) return;
    last_ = text;
    *labels_ << text << '\n';
}

void ConsoleProgressView::ProcessEvents() {
    if (labels_ != nullptr) labels_->flush();
}

void ConsoleProgressView::ShowRequestProgress(double fraction) {
    if (bar_ != nullptr) bar_->Tell(fraction);
}

void ConsoleProgressView::EndRequest() {
    if (bar_ != nullptr) bar_->End();
}

}  // namespace quarnet::cli
