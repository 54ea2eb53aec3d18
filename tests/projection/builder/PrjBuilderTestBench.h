#pragma once
// What the builder is given, as fakes that record: a host's settings store,
// message boxes, pointer, error reports with their severity, the Save dialog
// and help; the main dialog's keyword tables.

#include <functional>
#include <string>
#include <vector>

#include "projection/KeywordTables.h"
#include "projection/builder/NewTextFile.h"
#include "projection/builder/PrjBuilderServices.h"
#include "tests/support/ExecutionFakes.h"
#include "tests/support/InputSelectionFakes.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"
#include "ui/ErrorReporter.h"

namespace quarnet::testing {

class SeverityRecordingReporter final : public ErrorReporter {
public:
    void ReportError(ReportingForm& form, int severity, int, const std::exception* fault) override {
        reports.push_back(std::to_string(severity) + " " + (fault != nullptr ? fault->what() : "(unknown)"));
        if (severity == kReportAndClose) form.Close();
    }
    std::vector<std::string> reports;
};

struct PrjBuilderServicesBench {
    // The Save dialog of the bench, or the window's own.
    PrjBuilderServices Services() { return Services(files); }
    PrjBuilderServices Services(FileDialogService& dialogs) {
        return PrjBuilderServices{boxes, pointer, host.settings, host.numbers, reporter, dialogs,
                                  [this](const std::string& file, std::int32_t id) {
                                      if (onHelp) onHelp();
                                      help.push_back(file + " " + std::to_string(id));
                                      return true;
                                  },
                                  [this](const std::string& path, const std::string& bytes) {
                                      if (writeNewFile) return writeNewFile(path, bytes);
                                      WriteNewTextFile(path, bytes);
                                  }};
    }

    TempDir dir;
    TestHost host{dir.Path() / "store"};
    RecordingMessageBoxService boxes;
    FakePointer pointer;
    SeverityRecordingReporter reporter;
    FakeFiles files;
    std::vector<std::string> help;
    std::function<void()> onHelp;
    // Stands in for the real writer when set.
    std::function<void(const std::string&, const std::string&)> writeNewFile;
    KeywordTables keywords = KeywordTables::LoadFromResources();
};

}  // namespace quarnet::testing
