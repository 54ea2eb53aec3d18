#include "cli/PrintingMessageBoxService.h"

#include <string_view>

namespace quarnet::cli {
namespace {

void PrintLines(std::ostream& out, std::string_view text) {
    std::size_t start = 0;
    while (true) {
        const std::size_t lineBreak = text.find(kMessageLineBreak, start);
        out << text.substr(start, lineBreak == std::string_view::npos ? std::string_view::npos : lineBreak - start)
            << '\n';
        if (lineBreak == std::string_view::npos) return;
        start = lineBreak + 2;
    }
}

}  // namespace

MessageAnswer PrintingMessageBoxService::Show(const MessageBox& box) {
    out_ << box.title << '\n';
    PrintLines(out_, box.text);
    switch (box.buttons) {
        case MessageButtons::YesNo: return MessageAnswer::Yes;
        case MessageButtons::RetryCancel: return MessageAnswer::Cancel;  // never wait for a retry that cannot come
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

}  // namespace quarnet::cli
