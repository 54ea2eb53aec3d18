// OK: the pending checks, the request list of the request row, and the run
// (RunProject, shared with the command line); the dialog closes on success.

#include <stdexcept>

#include "dialog/QuarnetDialog.h"
#include "dialog/QuarnetDialogView.h"
#include "dialog/RequestFieldControls.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "request/ProjectRun.h"
#include "request/RequestFinishing.h"
#include "ui/MousePointerService.h"

namespace quarnet {

// Disables every field, then enables the fields of the columns first to last.
void QuarnetDialog::ShowColumnsOnly(int firstColumn, int lastColumn) {
    for (ControlId control : singleModeControls_) view_.SetEnabled(control, false);
    for (const FieldControls& field : kFieldControls) {
        if (Number(field.column) < firstColumn || Number(field.column) > lastColumn) continue;
        for (int i = 0; i < field.controlCount; ++i) view_.SetEnabled(field.controls[static_cast<std::size_t>(i)], true);
    }
}

RequestList QuarnetDialog::BuildRequestList() {
    if (batchMode_) return BuildBatchRequestList();
    RequestList requests = grid_.ReturnRowCommand(grid_.CurrentRow(), grid_.ColCount(), 1);
    if (!requests) {
        ShowColumnsOnly(grid_.CurrentCol(), grid_.CurrentCol());
        EnableAllFields(true);
        return std::nullopt;
    }
    FinishRequests(requests, services_.numbers);
    return requests;
}

// Single mode checks the edited fields; batch mode the same edits, which
// the fields wrote into the grid's current row. False when the check stops
// OK: a refused edit, with the user put on its field alone.
bool QuarnetDialog::CheckBeforeRun(bool edited) {
    if (!batchMode_) {
        ValidatePendingChanges();
        return loaded_ && (lastCheckPassed_ || !edited);
    }
    const int row = grid_.CurrentRow();
    const CheckRun run = CheckCells(row, row, 1, grid_.ColCount());
    if (!loaded_) return false;
    if (lastCheckPassed_ || !edited) return true;
    if (run.failedColumn != 0 && row < grid_.GetLastRow()) {
        grid_.SetCurrentCell(run.failedColumn, row);
        LoadRowWithoutMirroring(grid_.GetSelectedRowText(row));
        ShowColumnsOnly(run.failedColumn, run.failedColumn);
    }
    return false;
}

void QuarnetDialog::PressOK() {
    MousePointerService& pointer = services_.pointer;
    try {
        pointer.SetHourglass();
        const bool edited = marks_.input || marks_.output || marks_.xReg || marks_.xyEditingKey;
        if (!CheckBeforeRun(edited)) {
            if (loaded_) pointer.SetArrow();
            return;
        }
        RequestList requests = BuildRequestList();
        if (!requests) {
            pointer.SetArrow();
            return;
        }
        // Only this run's failed row is to be marked.
        grid_.ClearHighlights();
        RunServices run{services_.boxes,    services_.progress, services_.results,
                        services_.settings, services_.registry, services_.numbers,
                        services_.createRemote, services_.catalog ? services_.catalog() : nullptr,
                        nullptr,            services_.bundledEngineFolder};
        vel::VelAutomationServer* engine = EngineObject();
        if (engine == nullptr) throw std::logic_error("the dialog has no engine object to run the requests");
        const int result = RunProject({run, *engine, Messages(), {grid_.Rows().begin(), grid_.Rows().end()}, &grid_, *requests}).result;
        pointer.SetArrow();
        if (result == kRunSucceeded || result == kRunWithWarnings) Unload();
    } catch (const std::exception& e) {
        ReportFault(&e);
    } catch (...) {
        ReportFault(nullptr);
    }
}

}  // namespace quarnet
