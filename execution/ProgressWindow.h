#pragma once
// The model of the progress window: its message, its percentage and whether
// its bar shows. It is loaded on first use; a closed window starts afresh.

#include <string>

namespace quarnet {

class ProgressView;
class ToolSettings;

class ProgressWindow {
public:
    ProgressWindow(ProgressView& view, const ToolSettings& settings) : view_(view), settings_(settings) {}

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

private:
    void LoadIfNeeded();

    ProgressView& view_;
    const ToolSettings& settings_;
    bool loaded_ = false;
    std::string message_;
    int percent_ = 0;
    bool showBar_ = false;
};

}  // namespace quarnet
