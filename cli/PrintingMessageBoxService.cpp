#include "cli/PrintingMessageBoxService.h"

#include <cctype>
#include <iostream>
#include <string>
#include <string_view>

#include "common/TextSplit.h"

namespace quarnet::cli {
namespace {

void PrintLines(std::ostream& out, std::string_view text) {
    for (const auto& line : SplitAt(text, kMessageLineBreak)) out << line << '\n';
}

}  // namespace

MessageAnswer PrintingMessageBoxService::Show(const MessageBox& box) {
    out_ << box.title << '\n';
    PrintLines(out_, box.text);
    if (box.buttons != MessageButtons::Ok && interactive_) return Ask(box.buttons);
    switch (box.buttons) {
        case MessageButtons::YesNo: return MessageAnswer::Yes;
        case MessageButtons::RetryCancel: return MessageAnswer::Cancel;
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

MessageAnswer PrintingMessageBoxService::Ask(MessageButtons buttons) {
    const bool yesNo = buttons == MessageButtons::YesNo;
    out_ << (yesNo ? "[y/n] " : "[r]etry or [c]ancel? ") << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    const char first = answer.empty() ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(answer[0])));
    if (yesNo) return first == 'n' ? MessageAnswer::No : MessageAnswer::Yes;
    return first == 'r' ? MessageAnswer::Retry : MessageAnswer::Cancel;
}

}  // namespace quarnet::cli
