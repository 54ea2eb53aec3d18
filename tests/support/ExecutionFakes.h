#pragma once
// Fakes of what a run talks to: an engine that records its lines, and
// progress, output and pointer views that record what they were told.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "execution/OutputView.h"
#include "execution/ProgressView.h"
#include "execution/RemoteJobSubmitter.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "ui/MousePointerService.h"

namespace quarnet::testing {

using Lines = std::vector<std::string>;

// An engine that records every line and answers from a script; a Project
// line tells the fractions of progress it is given to the sink that is set.
class FakeEngine final : public vel::VelAutomationServer {
public:
    int Command(vel::MessageList* messages, const std::string& line) override {
        lines.push_back(line);
        if (onCommand) onCommand(line);
        if (sink && line.rfind("Project", 0) == 0) {
            for (double fraction : progressTold) sink(fraction);
        }
        const bool fails = line.find("fail") != std::string::npos;
        if (messages) {
            messages->Add("engine: " + line.substr(0, 20));
            if (line.find("warn") != std::string::npos) messages->Add("Warning: something 1.5");
        }
        return fails ? 1 : 0;
    }
    std::string GetVariable(const std::string& name) override {
        const auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    }
    void SetProgressSink(vel::ProgressSink newSink) override { sink = std::move(newSink); }
    std::map<std::string, std::string> variables;
    Lines lines;
    std::function<void(const std::string&)> onCommand;
    std::vector<double> progressTold;
    vel::ProgressSink sink;
};

class FakeProgress final : public ProgressView {
public:
    void ShowLabel(const std::string& text) override { labels.push_back(text); }
    void SetBarPosition(int percent) override { positions.push_back(percent); }
    void SetBarVisible(bool on) override { barVisible = on; }
    void ShowWithoutBlocking() override { visible = true; }
    void SetTopmost(bool on) override { topmost = on; }
    bool IsVisible() const override { return visible; }
    void Close() override { visible = false; ++closed; }
    void ProcessEvents() override { ++yields; }
    Lines labels;
    std::vector<int> positions;
    bool barVisible = false, visible = false, topmost = false;
    int closed = 0, yields = 0;
};

class FakeOutput final : public OutputView {
public:
    void ShowModal(const std::string& text) override { shown.push_back(text); }
    Lines shown;
};

class FakePointer final : public MousePointerService {
public:
    void SetHourglass() override { states.push_back("hourglass"); }
    void SetArrow() override { states.push_back("arrow"); }
    Lines states;
};

// A submitter that records what the runner hands it (the requests, then the
// lock lines) and accepts the job under the request ID it was given.
class RecordingSubmitter final : public RemoteJobSubmitter {
public:
    RecordingSubmitter(Lines& sent, long requestId) : sent_(sent), requestId_(requestId) {}
    int SubmitRemoteJob(const std::string& commandName, vel::VelAutomationServer&, const Lines& requests,
                        const std::string&, const Lines& locks, long& requestId) override {
        for (const auto& request : requests) sent_.push_back(commandName + " " + request);
        sent_.insert(sent_.end(), locks.begin(), locks.end());
        requestId = requestId_;
        return 0;
    }

private:
    Lines& sent_;
    long requestId_;
};

}  // namespace quarnet::testing
