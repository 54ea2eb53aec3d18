#include "execution/ProgressWindow.h"

#include "common/AsciiText.h"
#include "datasets/ToolSettings.h"
#include "execution/ProgressView.h"
#include "resources/ResourceLibrary.h"

namespace quarnet {

ProgressWindow::ProgressWindow(ProgressView& view, const ToolSettings& settings) : view_(view), settings_(settings) {
    view_.SetEvents(this);
}

ProgressWindow::~ProgressWindow() { view_.SetEvents(nullptr); }

void ProgressWindow::LoadIfNeeded() {
    if (loaded_) return;
    loaded_ = true;
    cancelRequested_ = false;
    view_.SetCancelEnabled(true);
    view_.SetBarPosition(0);
    view_.SetBarVisible(showBar_);
    view_.ShowLabel(IsBlank(message_) ? ResText(23203) : message_);
    view_.SetTopmost(settings_.AlwaysOnTop());
    view_.ProcessEvents();
}

void ProgressWindow::SetMessage(const std::string& message) {
    message_ = message;
    LoadIfNeeded();
    view_.ShowLabel(message_);
    view_.ProcessEvents();
}

void ProgressWindow::SetPercentComplete(int percent) {
    percent_ = percent;
    LoadIfNeeded();
    view_.SetBarPosition(percent);
    view_.ProcessEvents();
}

void ProgressWindow::SetShowProgressBar(bool show) {
    showBar_ = show;
    LoadIfNeeded();
    view_.SetBarVisible(show);
}

void ProgressWindow::Show() {
    LoadIfNeeded();
    view_.ShowWithoutBlocking();
}

bool ProgressWindow::IsVisible() const { return view_.IsVisible(); }

void ProgressWindow::SetTopmost(bool topmost) { view_.SetTopmost(topmost); }

void ProgressWindow::ProcessEvents() { view_.ProcessEvents(); }

// A press outside a run, or a second one, changes nothing.
void ProgressWindow::PressCancel() {
    if (!loaded_ || cancelRequested_) return;
    cancelRequested_ = true;
    view_.SetCancelEnabled(false);
}

void ProgressWindow::TellRequestProgress(double fraction) { view_.ShowRequestProgress(fraction); }

void ProgressWindow::EndRequest() { view_.EndRequest(); }

void ProgressWindow::Close() {
    // Closing twice is harmless; the reset below makes the next use start with the default text
    // and no bar.
    if (!loaded_) return;
    view_.Close();
    loaded_ = false;
    message_.clear();
    percent_ = 0;
    showBar_ = false;
}

}  // namespace quarnet
