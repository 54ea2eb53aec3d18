#pragma once
// A message-box service for tests: records every box and answers from a script.

#include <deque>
#include <vector>

#include "ui/MessageBoxService.h"

namespace quarnet::testing {

class RecordingMessageBoxService final : public MessageBoxService {
public:
    MessageAnswer Show(const MessageBox& box) override;

    // Answers given in order; once used up, every box gets its first button.
    void ScriptAnswers(std::initializer_list<MessageAnswer> answers) { answers_.insert(answers_.end(), answers); }

    const std::vector<MessageBox>& Shown() const { return shown_; }
    const MessageBox& Last() const { return shown_.back(); }
    void Clear() { shown_.clear(); }

private:
    std::vector<MessageBox> shown_;
    std::deque<MessageAnswer> answers_;
};

}  // namespace quarnet::testing
