#pragma once
// The progress window on the command line: each new message on a line of the
// error stream, and the running request's progress as GDAL's programs show
// theirs (0...10...20...), on a terminal. Quiet, it shows nothing.

#include <ostream>

#include "execution/ProgressView.h"

namespace vel {
class TerminalProgress;
}

namespace quarnet::cli {

class ConsoleProgressView final : public ProgressView {
public:
    // labels: where the messages go, none to leave them out; bar: where the
    // requests' progress goes, none to leave it out.
    ConsoleProgressView(std::ostream* labels, vel::TerminalProgress* bar) : labels_(labels), bar_(bar) {}
    void ShowLabel(const std::string& text) override;
    void SetBarPosition(int) override {}
    void SetBarVisible(bool) override {}
    void ShowWithoutBlocking() override { visible_ = true; }
    void SetTopmost(bool) override {}
    bool IsVisible() const override { return visible_; }
    void Close() override { visible_ = false; }
    void ProcessEvents() override;
    void ShowRequestProgress(double fraction) override;
    void EndRequest() override;

private:
    std::ostream* labels_;
    vel::TerminalProgress* bar_;
    std::string last_;
    bool visible_ = false;
};

}  // namespace quarnet::cli
