#pragma once
// The dialog's field checks over one request row of a grid, in the order of
// the fields and with the same validators, each refusal with its one
// message: what a request that never passed the dialog's fields (a command
// line, a script) must pass before anything runs. Bare names are completed
// in their cells as the fields complete them.

#include <string>

namespace quarnet {

class BatchGridModel;
class ErrorReporter;
class KeywordTables;
class MessageBoxService;
class NumberService;
class ReportingForm;
class ToolSettings;

struct RowCheckServices {
    MessageBoxService& boxes;
    const ToolSettings& settings;
    const NumberService& numbers;
    const KeywordTables& keywords;
    ErrorReporter& reporter;
    ReportingForm& form;
};

class RequestRowCheck {
public:
    explicit RequestRowCheck(RowCheckServices services) : services_(services) {}

    // False after the message of the first check that refuses.
    bool Check(BatchGridModel& grid, int row) const;

private:
    bool CheckType(const std::string& type) const;
    bool CheckDatasets(BatchGridModel& grid, int row, bool isGrid) const;
    bool CheckProjectionFile(BatchGridModel& grid, int row) const;
    bool CheckMethod(const std::string& method) const;
    bool CheckGridOptions(BatchGridModel& grid, int row) const;

    RowCheckServices services_;
};

}  // namespace quarnet
