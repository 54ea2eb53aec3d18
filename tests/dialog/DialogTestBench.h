#pragma once
// A loaded main dialog on a fake window, with a host's settings store, fake
// run views and an engine of the test's choosing.

#include <memory>
#include <string>

#include "batch/FileExistsPrompt.h"
#include "common/NumberService.h"
#include "dialog/QuarnetDialog.h"
#include "execution/ProgressWindow.h"
#include "execution/RunResultReporter.h"
#include "tests/dialog/FakeDialogView.h"
#include "tests/support/ExecutionFakes.h"
#include "tests/support/InputSelectionFakes.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"
#include "ui/ErrorReporter.h"

namespace quarnet::testing {

// Records the reports; a severe one closes the form, as the real one does.
class RecordingErrorReporter final : public ErrorReporter {
public:
    void ReportError(ReportingForm& form, int severity, int, const std::exception* fault) override {
        reports.push_back(fault != nullptr ? fault->what() : "(unknown)");
        if (severity == kReportAndClose) form.Close();
    }
    std::vector<std::string> reports;
};

// frmFileExists answered with the operation the test sets.
class FakeFileExistsPrompt final : public FileExistsPrompt {
public:
    int AskSaveOperation(const std::string& appendCaption, const std::string&) override {
        asked.push_back(appendCaption);
        return answer;
    }
    int answer = kAppendToScript;
    std::vector<std::string> asked;
};

// What the dialog is given, as fakes that record: a host's settings store,
// message boxes, pointer, error reports, progress and output views, help,
// and an engine of the test's choosing (by default one that records its lines).
struct DialogServicesBench {
    explicit DialogServicesBench(std::shared_ptr<vel::VelAutomationServer> withEngine = nullptr,
                                 NumberLocale locale = NumberLocale::WithSeparator('.'))
        : host(dir.Path() / "store"), numbers(locale), engine(withEngine ? std::move(withEngine) : fakeEngine) {}

    DialogServices Services() {
        return DialogServices{boxes, pointer, host.settings, host.registry, numbers, reporter, progress, results,
                              [this](const std::string& file, std::int32_t id) {
                                  help.push_back(file + " " + std::to_string(id));
                                  return true;
                              },
                              [this] {
                                  ++enginesMade;
                                  return engine;
                              },
                              {},
                              nullptr,
                              dir.Path().string(),
                              [this] {
                                  ++browsersMade;
                                  return std::make_unique<BrowserHandle>(browser);
                              },
                              &nameFilter,
                              &files,
                              &builder,
                              &fileExists};
    }
    std::string Setting(const std::string& name) { return host.settings.Read("Settings", name, "(none)"); }

    TempDir dir;
    TestHost host;
    NumberService numbers;
    RecordingMessageBoxService boxes;
    FakePointer pointer;
    RecordingErrorReporter reporter;
    FakeProgress progressView;
    ProgressWindow progress{progressView, host.settings};
    FakeOutput output;
    RunResultReporter results{boxes, output, pointer, host.settings};
    std::shared_ptr<FakeEngine> fakeEngine = std::make_shared<FakeEngine>();
    std::shared_ptr<vel::VelAutomationServer> engine;
    std::vector<std::string> help;
    int enginesMade = 0;
    FakeBrowser browser;
    int browsersMade = 0;
    FakeNameFilter nameFilter;
    FakeFiles files;
    FakeBuilder builder;
    FakeFileExistsPrompt fileExists;

private:
    // The dialog owns the browser it is given; this one hands on to the bench's.
    class BrowserHandle final : public DatasetBrowser {
    public:
        explicit BrowserHandle(FakeBrowser& browser) : browser_(browser) {}
        ostrel::NameList BrowseToOpen(const DatasetBrowseRequest& request) override {
            return browser_.BrowseToOpen(request);
        }
        std::string BrowseToSave(const DatasetBrowseRequest& request) override { return browser_.BrowseToSave(request); }

    private:
        FakeBrowser& browser_;
    };
};

// The dialog loaded on a fake window, given the bench's engine.
struct DialogTestBench : DialogServicesBench {
    explicit DialogTestBench(std::shared_ptr<vel::VelAutomationServer> withEngine = nullptr,
                             NumberLocale locale = NumberLocale::WithSeparator('.'))
        : DialogServicesBench(std::move(withEngine), locale), dialog(view, Services()) {
        view.events = &dialog;
        dialog.Load();
        dialog.VelInit(engine);
    }

    std::string Cell(int column) { return dialog.Grid().GetCellValue(column, dialog.Grid().CurrentRow()); }

    FakeDialogView view;
    QuarnetDialog dialog;
};

}  // namespace quarnet::testing
