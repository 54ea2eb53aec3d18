#pragma once
// The batch grid without its window: rows of request cells, the current cell,
// the selected block, request texts, and the events it raises.
//
// How this grid settles what the control's contract leaves open:
// - Rows are numbered from 1; after the data rows there is always one new,
//   empty row, whose number RowCount and GetLastRow give. Giving a cell of
//   the new row a value that is not empty makes it a data row (its other
//   cells take their column defaults) and a new empty row appears below.
// - Operations called by the dialog never raise events. Events come from the
//   user's actions, which the grid's window reports through the User...
//   members; each raises the event of the contract.
// - ChangeCount counts the cell changes, by the user or by the dialog, since
//   the grid last got the focus; getting the focus raises the event first
//   and then sets it back to 0.
// - A request text is formed from columns 1 to the last column asked for:
//   the values joined by single blanks, "#" for an optional cell without a
//   value: empty, or holding the unset text ("<optional>") the dialog puts
//   in the grid options of a grid row. A row
//   with an empty required cell (Type, Input, Output, Prj File) forms none,
//   and so does a row with a value that would spill into the next word (a
//   blank, a tab, a line break or another control character in it).
//   The flag argument of the request operations is accepted and ignored.
// - ReturnBatchCommands gives none when there is no data row or a data row
//   forms none; it then makes the first such row current, with its first
//   empty required cell as the current column.
// - ReturnCmdsCollection writes "#" for an empty cell, so that a column's
//   list ends where its values end.
// - ColumnHasValues holds when there is a data row and every data row has a
//   value in that column.
// - ColLocks of the Project grid asks READ for Input and Prj File and WRITE
//   for Output, so that two runs never write one output at once and no run
//   reads what another is writing.
// - AddRowText takes up to 8 TAB-separated values; missing ones are empty.
//   AddRowValues takes the values as they are, so a tab in one stays in it.
// - HighLightCells and HighLightRow mark cells for the window to draw; the
//   marks stay until ClearHighlights or until the user gives the cell a new
//   value, and tests read them back.
// - The user's edits: typing into a cell of the new row, or pasting a block
//   that reaches it, adds data rows; a pasted cell left empty in a new row
//   takes its column's default. Clearing a block gives its data cells their
//   defaults. Deleting rows deletes the data rows of the selected block; the
//   new row stays. Resetting a row gives its cells their defaults before
//   the event. Each of these raises CellsChanged for the block it changed,
//   except the reset, which raises RowReset.
// - Selecting columns selects them over every data row, keeps the current
//   row and moves the current cell into the first of them.
// - Moving the current cell into another row raises CurrentRowChanged, an
//   event of this grid's own beyond the contract, so that the dialog's
//   fields can show the row its edits are written into.
// - The window showing the grid (SetObserver) hears of every change.
// - A row or column outside the grid raises std::out_of_range.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "datasets/EditableCells.h"
#include "execution/FailedRowView.h"
#include "request/RequestFields.h"

namespace quarnet {

class BatchGridListener;
class BatchGridObserver;

class BatchGridModel final : public FailedRowView, public EditableCells {
public:
    static constexpr int kColumns = kRequestColumnCount;
    using Row = std::array<std::string, kColumns>;
    using Texts = std::vector<std::string>;

    BatchGridModel();
    ~BatchGridModel();

    // Design settings.
    int ColCount() const { return kColumns; }
    // The rows, without the new row.
    const std::vector<Row>& Rows() const { return rows_; }
    const std::string& ColLocks() const { return colLocks_; }
    void SetColLocks(std::string locks) { colLocks_ = std::move(locks); }
    // Captions separated by CR LF.
    void SetColCaptions(const std::string& captions);
    // The text that stands in an optional cell without a value.
    void SetUnsetText(std::string text) { unsetText_ = std::move(text); }
    const Texts& ColCaptions() const { return captions_; }
    const std::string& ToolName() const { return toolName_; }
    const std::array<int, kColumns>& ColWidths() const { return widths_; }
    bool ColRequired(int column) const;
    // The values a cell of the column is chosen from; none for free text.
    // An optional column may also be left empty.
    Texts ColChoices(int column) const;

    void SetListener(BatchGridListener* listener) { listener_ = listener; }
    void SetObserver(BatchGridObserver* observer) { observer_.observer = observer; }
    void InitGrid();

    // Cells.
    std::string GetCellValue(int column, int row) const;
    void SetCellValue(const std::string& text, int column, int row) override;
    void SetActiveRowValue(const std::string& text, int column);
    std::string GetCellValue(RequestColumn column, int row) const { return GetCellValue(Number(column), row); }
    void SetCellValue(const std::string& text, RequestColumn column, int row) { SetCellValue(text, Number(column), row); }
    void SetActiveRowValue(const std::string& text, RequestColumn column) { SetActiveRowValue(text, Number(column)); }
    void AddRowText(const std::string& tabSeparatedValues);
    void AddRowValues(const Texts& values);
    void DeleteRow(int row);
    int GetLastRow() const { return RowCount(); }
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
    Texts GetSelectedRowText(int row) const;
    Texts GetDefValColl() const;

    // Current cell and selection.
    int CurrentRow() const { return currentRow_; }
    int CurrentCol() const { return currentCol_; }
    int SelStartRow() const { return selStartRow_; }
    int SelEndRow() const { return selEndRow_; }
    int SelStartCol() const { return selStartCol_; }
    int SelEndCol() const { return selEndCol_; }
    void SelectRow(int row);
    void SetCurrentCell(int column, int row);
    void SelectBlock(int firstColumn, int firstRow, int lastColumn, int lastRow);

    // Marks.
    void HighLightCells(int column1, int row1, int column2, int row2) override;
    void HighLightRow(int row);
    // A failed batch's last failed request: its row is highlighted.
    void ShowFailedRow(int row) override { HighLightRow(row); }
    bool IsHighlighted(int column, int row) const { return highlighted_.count({column, row}) != 0; }
    void ClearHighlights();

    // Requests.
    std::optional<Texts> ReturnRowCommand(int row, int lastColumn, int flag) const;
    std::optional<Texts> ReturnBatchCommands(int lastColumn, int flag);
    Texts ReturnCmdsCollection(const std::string& separator, int firstColumn, int lastColumn) const;
    bool ColumnHasValues(int column) const;

    int ChangeCount() const { return changeCount_; }

    // What the user does in the grid's window; each raises its event.
    void UserFocus();
    bool UserLeave();  // false when the listener cancels leaving
    void UserSelectRow(int row);
    void UserSelectColumns(int firstColumn, int lastColumn);
    void UserResetRow();
    void UserEditCell(int column, int row, const std::string& text);
    void UserRequestSave();
    void UserRequestOpen();
    void UserMoveTo(int column, int row);
    // The block only; the current cell stays.
    void UserSelectBlock(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // Lines of values from the cell (column, row) on, right and down; values
    // beyond the last column are dropped.
    void UserPasteBlock(int column, int row, const std::vector<Texts>& lines);
    void UserClearBlock();
    void UserDeleteRows();

private:
    void CheckColumn(int column) const;
    // The block's bounds, checked and ordered; nothing else changes.
    void SetSelectedBlock(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void CheckRow(int row) const;
    const Row& RowAt(int row) const;
    std::optional<std::string> RequestText(const Row& row, int lastColumn) const;
    int FirstEmptyRequired(const Row& row) const;
    void AppendRow(const Row& row);
    void StoreCell(const std::string& text, int column, int row);
    void NotifyCells(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void NotifySelection();
    void RaiseCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);

    std::vector<Row> rows_;
    Row newRow_{};
    Texts captions_;
    Row defaults_{};
    std::array<int, kColumns> widths_{};
    std::array<bool, kColumns> required_{};
    std::string toolName_;
    std::string colLocks_;
    std::string unsetText_;
    std::set<std::pair<int, int>> highlighted_;  // (column, row)
    int currentRow_ = 1, currentCol_ = 1;
    int selStartRow_ = 1, selEndRow_ = 1, selStartCol_ = 1, selEndCol_ = 1;
    int changeCount_ = 0;
    BatchGridListener* listener_ = nullptr;
    // A copy of the grid is a grid of its own, shown in no window.
    struct ObserverSlot {
        BatchGridObserver* observer = nullptr;
        ObserverSlot() = default;
        ObserverSlot(const ObserverSlot&) {}
        ObserverSlot& operator=(const ObserverSlot&) { return *this; }
        BatchGridObserver* operator->() const { return observer; }
        explicit operator bool() const { return observer != nullptr; }
    };
    ObserverSlot observer_;
};

}  // namespace quarnet
