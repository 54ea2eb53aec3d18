#include "cli/PrintingMessageBoxService.h"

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
    switch (box.buttons) {
        case MessageButtons::YesNo: return MessageAnswer::Yes;
        case MessageButtons::RetryCancel: return MessageAnswer::Cancel;  // never wait for a retry that cannot come
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

}  // namespace quarnet::cli
