#pragma once
// The main dialog without its window: the request row in the current row of
// the hidden batch grid, the change marks and the checks they call for, the
// grid options by input kind, the units labels, loading and unloading, and
// the reaction to every event the window reports.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/BatchGridListener.h"
#include "batch/BatchGridModel.h"
#include "dialog/ChangeMarks.h"
#include "dialog/DialogLayout.h"
#include "dialog/DialogServices.h"
#include "dialog/QuarnetDialogEvents.h"
#include "platform/objects/Names.h"
#include "plugin/ToolDialog.h"
#include "projection/KeywordTables.h"
#include "projection/ValidationState.h"
#include "request/RequestFields.h"
#include "ui/DatasetBrowser.h"
#include "ui/ErrorReporter.h"

namespace vel {
class MessageList;
}

namespace quarnet {

class QuarnetDialogView;
struct RegisterSides;

class QuarnetDialog final : public ToolDialog, public ReportingForm, public QuarnetDialogEvents, public BatchGridListener {
public:
    QuarnetDialog(QuarnetDialogView& view, DialogServices services);
    ~QuarnetDialog() override;

    // What the tool class calls.
    void Load() override;
    void VelInit(std::shared_ptr<vel::VelAutomationServer> engine) override;
    void PrePopulate(const zandrel::ToolInput& inputData) override;
    void Show(std::int32_t modality) override;

    // The common error report's view of the dialog.
    std::string Caption() const override;
    void Close() override { Unload(); }

    // The window's events.
    void OnTextChanged(ControlId control) override;
    void OnFocusReceived(ControlId control) override;
    void OnKeyDown(ControlId control, int keyCode, int shift) override;
    bool OnKeyPress(ControlId control, int character) override;
    void OnRightButtonDown(ControlId control) override;
    void OnOptionClick(int index) override;
    void OnClick(ControlId control) override;
    void OnHelpKey(ControlId control) override;
    bool OnDragOver(ControlId control, const DropData& data) override;
    void OnDrop(ControlId control, const DropData& data) override;
    void OnLeave(ControlId control) override;
    void OnActivate() override;
    void OnResize(float width, float height) override;
    void OnCloseRequested() override;

    // The batch grid's events.
    void OnGotFocus() override;
    void OnValidate(bool& cancel) override;
    void OnRowSelected(const BatchGridModel::Texts& rowValues) override;
    void OnColumnsSelected(int firstColumn, int lastColumn) override;
    void OnRowReset() override;
    void OnCurrentRowChanged(const BatchGridModel::Texts& rowValues) override;
    void OnCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) override;
    void OnSaveRequested() override;
    void OnOpenRequested() override;

    // Operations the dialog's checks and its OK use.
    void SetInputDatasets(const ostrel::NameList& names);
    void LoadRowIntoFields(const BatchGridModel::Texts& values);
    void EnableAllFields(bool on);
    void EnableGridOptions(bool on);
    std::string GetUnitsText(const std::string& path);
    void SetUnitsLabels(const std::string& text);
    void ShowInputPathTips();
    void ShowOutputPathTip();
    void ValidatePendingChanges();
    // True when every check that ran passed.
    bool ValidateBatchCells(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void PressOK();
    // Input selection: the three browse buttons, a drop on the input field,
    // and leaving it.
    void BrowseForInput();
    void BrowseForOutput();
    void ChooseProjectionFile();
    void TakeDroppedFiles(const std::vector<std::string>& paths);
    void ClearGridOptionsOfCoverRows();
    // The requests of the request row (single mode) or of every grid row
    // (batch mode), finished for the engine; none when they cannot be formed.
    std::optional<std::vector<std::string>> BuildRequestList();
    // The answer to the grid's column selection: only those columns' fields enabled.
    void ShowColumnsOnly(int firstColumn, int lastColumn);
    void Unload();
    // Batch mode: the Batch button's switch, and the check of every cell of
    // the rows from the first to the last data row.
    void SwitchMode();
    void SwitchToBatchMode();
    void SwitchToSingleMode();
    void ValidateRows(int firstRow);
    // Batch scripts: the grid's save and open.
    void SaveBatchScript();
    void OpenBatchScript();
    std::string ChooseScriptFile(bool save);
    void LoadScriptLines(std::vector<std::string> lines);

    static bool IsEditingKey(int keyCode, int shift);

    // State, read by the checks, OK and tests.
    bool IsLoaded() const { return loaded_; }
    bool BatchMode() const { return batchMode_; }
    bool LastCheckPassed() const { return lastCheckPassed_; }
    ChangeMarks& Marks() { return marks_; }
    BatchGridModel& Grid() { return grid_; }
    const KeywordTables& Keywords() const { return *keywords_; }
    const DialogLayout& Layout() const { return layout_; }
    // The host's engine object, or the dialog's own once one was needed.
    const std::shared_ptr<vel::VelAutomationServer>& Engine() const { return engine_; }
    vel::MessageList& Messages();
    const std::vector<ControlId>& SingleModeControls() const { return singleModeControls_; }
    // The Type cell of the current row.
    std::string CurrentType() const;

private:
    void Mirror(ControlId control, RequestColumn column);
    void CheckThenSelectAll(ControlId control);
    void ShowHelp(std::int32_t contextId);
    DatasetBrowser* Browser();
    void TakeFirstDroppedFile(const std::string& path);
    void TakeProjectionFileFromDisk();
    void ReportFault(const std::exception* fault);
    template <typename Handler>
    void Guarded(Handler&& handler);
    void ApplyInputKind(const std::string& path, bool isGrid);
    vel::VelAutomationServer* EngineObject();
    bool CheckBeforeRun(bool edited);
    void ResizeForMode();
    void LoadRowWithoutMirroring(const BatchGridModel::Texts& values);
    void PutUserOnCell(int column, int row);
    void PutUserOnRefusedCell(int column, int row);
    void MarkFields(int firstColumn, int lastColumn);
    std::optional<std::vector<std::string>> BuildBatchRequestList();

    // Where a check step works: the single-mode field of its column, or the
    // cells of its column in the rows first to last.
    struct CheckScope {
        bool cells = false;
        int firstRow = 0;
        int lastRow = 0;
    };
    struct CheckRun {
        bool passed = true;
        bool stopped = false;  // ended early, at a refused field or by a closed dialog
        int failedColumn = 0;  // the first column refused
    };
    CheckRun CheckCells(int firstRow, int lastRow, int firstColumn, int lastColumn);
    CheckRun RunFieldChecks(const CheckScope& scope, int firstColumn, int lastColumn);
    bool CheckField(FieldCheck check, const CheckScope& scope);
    bool CheckInputField(const CheckScope& scope);
    void ApplyInputKindToCells(const std::string& path, bool isGrid, const CheckScope& scope);
    bool CheckOutputField(const CheckScope& scope);
    bool CheckProjectionFileField(const CheckScope& scope);
    bool CheckCellSizeField(const CheckScope& scope);
    bool CheckRegisterField(RequestColumn column, const CheckScope& scope);
    bool CheckRegisterBoxes(const RegisterSides& sides);
    bool CheckRegisterCells(const RegisterSides& sides, const CheckScope& scope);
    std::string FirstCellOf(RequestColumn column, const CheckScope& scope) const;
    void EmptyCellsOf(RequestColumn column, const CheckScope& scope);
    void StopAtField(ControlId focus, RequestColumn column);
    void FocusIfEnabled(ControlId control);

    QuarnetDialogView& view_;
    DialogServices services_;
    BatchGridModel grid_;
    DialogLayout layout_;
    std::shared_ptr<vel::VelAutomationServer> engine_;
    std::unique_ptr<vel::MessageList> messages_;
    std::unique_ptr<DatasetBrowser> browser_;
    std::optional<KeywordTables> keywords_;
    ValidationState projectionState_;
    std::vector<ControlId> singleModeControls_;
    ChangeMarks marks_;
    bool loaded_ = false;
    bool unitsBusy_ = false;
    bool mirroring_ = true;
    bool batchMode_ = false;
    bool lastCheckPassed_ = false;
    bool checking_ = false;
    // A batch cell's check gave a field the focus.
    bool fieldFocusedByCheck_ = false;

    // Sets a busy flag for the life of a routine, however it ends, and then
    // gives it back the value it had.
    struct FlagScope {
        explicit FlagScope(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
        ~FlagScope() { flag_ = before_; }
        FlagScope(const FlagScope&) = delete;
        FlagScope& operator=(const FlagScope&) = delete;
        bool& flag_;
        bool before_;
    };
};

// Every event handler ends here: a fault goes to the common error report.
template <typename Handler>
void QuarnetDialog::Guarded(Handler&& handler) {
    RunGuarded(handler, [this](const std::exception* fault) { ReportFault(fault); });
}

}  // namespace quarnet
