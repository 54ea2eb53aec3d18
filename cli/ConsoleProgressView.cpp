#include "cli/ConsoleProgressView.h"

namespace quarnet::cli {

void ConsoleProgressView::ShowLabel(const std::string& text) {
    if (text == last_) return;
    last_ = text;
    err_ << text << '\n';
}

}  // namespace quarnet::cli
