#pragma once
// The checks of one request that did not come through the dialog's fields
// (a command line, a script): the fields' checks in the order of the
// fields, with the same validators and value checks, each refusal with its
// one message. Bare names are completed in the values as the fields
// complete them.

#include <string>

#include "request/FieldVerdict.h"
#include "request/RequestFields.h"

namespace quarnet {

class ErrorReporter;
class KeywordTables;
class MessageBoxService;
class NumberService;
class ReportingForm;
class ToolSettings;

struct RequestCheckServices {
    MessageBoxService& boxes;
    const ToolSettings& settings;
    const NumberService& numbers;
    const KeywordTables& keywords;
    ErrorReporter& reporter;
    ReportingForm& form;
};

class RequestCheck {
public:
    explicit RequestCheck(RequestCheckServices services) : services_(services) {}

    // False after the message of the first check that refuses.
    bool Check(RequestValues& request) const;

private:
    bool CheckDatasets(RequestValues& request, bool isGrid) const;
    bool CheckProjectionFile(RequestValues& request) const;
    bool CheckGridOptions(const RequestValues& request) const;
    bool Passes(const FieldVerdict& verdict) const;

    RequestCheckServices services_;
};

}  // namespace quarnet
