#pragma once
// The model of the progress window: its message, its percentage and whether
// its bar shows. It is loaded on first use; a closed window starts afresh.
// Its Cancel button asks the run to stop: pressed once, it is disabled, and
// the run asks CancelRequested as it goes.

#include <string>

#include "execution/ProgressEvents.h"

namespace quarnet {

class ProgressView;
class ToolSettings;

class ProgressWindow final : public ProgressEvents {
public:
    ProgressWindow(ProgressView& view, const ToolSettings& settings);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    const std::string& Message() const { return message_; }
    void SetMessage(const std::string& message);
    int PercentComplete() const { return percent_; }
    void SetPercentComplete(int percent);
    void SetShowProgressBar(bool show);

    void Show();
    void SetTopmost(bool topmost);
    bool IsVisible() const;
    void Close();
    void ProcessEvents();

    void PressCancel() override;
    // Whether Cancel was pressed since the window was loaded.
    bool CancelRequested() const { return cancelRequested_; }
    // The running request's own progress, from 0 to 1, and its end.
    void TellRequestProgress(double fraction);
    void EndRequest();

private:
    void LoadIfNeeded();

    ProgressView& view_;
    const ToolSettings& settings_;
    bool loaded_ = false;
    std::string message_;
    int percent_ = 0;
    bool showBar_ = false;
    bool cancelRequested_ = false;
};

}  // namespace quarnet
