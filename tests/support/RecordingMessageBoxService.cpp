/*
 * Stands in for the user at message boxes: a box is recorded first, then answered with the next
 * scripted answer, or with its first button when the script has run out.
 */
#include "tests/support/RecordingMessageBoxService.h"

namespace quarnet::testing {
namespace {

MessageAnswer FirstButton(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo: return MessageAnswer::Yes;
        case MessageButtons::RetryCancel: return MessageAnswer::Retry;
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

}  // namespace

MessageAnswer RecordingMessageBoxService::Show(const MessageBox& box) {
    shown_.push_back(box);
    if (answers_.empty()) return FirstButton(box.buttons);
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace quarnet::testing
