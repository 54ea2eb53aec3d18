/*
 * Holds the rows of request cells and turns them into request texts, keeping one empty row after
 * the data rows. Row and column numbers count from 1, while rows_ and the per-column arrays count
 * from 0, so the methods subtract one at each access. Single-cell writes meet in StoreCell, which
 * decides between changing a data row and creating one. Changes to rows are reported to observer_
 * in pairs, before and after rows_ changes, so the order of those calls matters. Events for
 * listener_ come from the User... members, after the state they describe has been updated.
 */
#include "batch/BatchGridModel.h"

#include <stdexcept>

#include "batch/BatchGridListener.h"
#include "batch/BatchGridObserver.h"
#include "common/AsciiText.h"
#include "common/TextHelpers.h"
#include "common/TextSplit.h"
#include "request/RequestFields.h"

namespace quarnet {


// captions_ is filled in the order of kRequestFields, while the other arrays are filled by column
// number. The fields must therefore stand in column order, or a caption would head the wrong
// column.
BatchGridModel::BatchGridModel() : toolName_("Project"), colLocks_(ColumnLockFlags()) {
    for (const RequestField& field : kRequestFields) {
        const auto index = static_cast<std::size_t>(Number(field.column) - 1);
        captions_.push_back(field.caption);
        defaults_[index] = field.defaultValue;
        widths_[index] = field.width;
        required_[index] = field.required;
    }
}

// The observer is told while the members still exist. A copied grid starts with an empty observer
// slot, so destroying the copy tells no window.
BatchGridModel::~BatchGridModel() {
    if (observer_) observer_->GridDestroyed();
}

void BatchGridModel::SetColCaptions(const std::string& captions) {
    Texts parsed = SplitAt(captions, "\r\n");
    if (!parsed.empty() && parsed.back().empty()) parsed.pop_back();  // each caption ends with CR LF
    // Surplus captions are dropped, and columns beyond the given ones keep the caption they had.
    for (std::size_t i = 0; i < parsed.size() && i < captions_.size(); ++i) captions_[i] = parsed[i];
    if (observer_) observer_->CaptionsChanged();
}

bool BatchGridModel::ColRequired(int column) const {
    CheckColumn(column);
    return required_[static_cast<std::size_t>(column - 1)];
}

// Empties the grid but keeps its settings: captions, defaults, column locks and unset text stay.
// The two observer calls must enclose all the assignments, since the row count changes between
// them.
void BatchGridModel::InitGrid() {
    if (observer_) observer_->GridAboutToBeReset();
    rows_.clear();
    newRow_ = Row{};
    highlighted_.clear();
    currentRow_ = currentCol_ = 1;
    selStartRow_ = selEndRow_ = selStartCol_ = selEndCol_ = 1;
    changeCount_ = 0;
    if (observer_) observer_->GridReset();
}

void BatchGridModel::CheckColumn(int column) const {
    if (column < 1 || column > kColumns) throw std::out_of_range("grid column " + std::to_string(column));
}

// The number of the new row passes, so with 3 data rows the rows 1 to 4 are accepted. Callers that
// need a data row test for that themselves.
void BatchGridModel::CheckRow(int row) const {
    if (row < 1 || row > RowCount()) throw std::out_of_range("grid row " + std::to_string(row));
}

// newRow_ is never given a value, so reading the new row yields empty cells, not the column
// defaults. The reference into rows_ lasts only until rows are added or removed.
const BatchGridModel::Row& BatchGridModel::RowAt(int row) const {
    CheckRow(row);
    return row == RowCount() ? newRow_ : rows_[static_cast<std::size_t>(row - 1)];
}

void BatchGridModel::NotifyCells(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    if (observer_) observer_->CellsChanged(firstColumn, firstRow, lastColumn, lastRow);
}

void BatchGridModel::NotifySelection() {
    if (observer_) observer_->SelectionChanged();
}

// The new row stays below the data rows: the window sees one more row at the end.
void BatchGridModel::AppendRow(const Row& row) {
    // With 3 data rows the new row is 4. The observer hears of an insertion at 5, and row 4, until
    // now the empty one, is then reported as changed because it holds the data.
    const int added = RowCount() + 1;
    if (observer_) observer_->RowsAboutToBeInserted(added, added);
    rows_.push_back(row);
    if (observer_) observer_->RowsInserted();
    NotifyCells(1, added - 1, kColumns, added - 1);
}

std::string BatchGridModel::GetCellValue(int column, int row) const {
    CheckColumn(column);
    return RowAt(row)[static_cast<std::size_t>(column - 1)];
}

// Column and row must have been checked by the caller. Text for the new row creates a data row
// from the defaults with this one cell replaced; the count rises by one for that whole row. In a
// data row each call counts, even when the text equals the old value.
void BatchGridModel::StoreCell(const std::string& text, int column, int row) {
    const auto index = static_cast<std::size_t>(column - 1);
    if (row == RowCount()) {
        if (text.empty()) return;  // the new row stays empty
        Row created = defaults_;
        created[index] = text;
        AppendRow(created);
    } else {
        rows_[static_cast<std::size_t>(row - 1)][index] = text;
        NotifyCells(column, row, column, row);
    }
    ++changeCount_;
}

void BatchGridModel::SetCellValue(const std::string& text, int column, int row) {
    CheckColumn(column);
    CheckRow(row);
    StoreCell(text, column, row);
}

void BatchGridModel::SetActiveRowValue(const std::string& text, int column) { SetCellValue(text, column, currentRow_); }

// Missing values stay empty here: the column defaults are not filled in, unlike a row that
// StoreCell creates.
void BatchGridModel::AddRowText(const std::string& tabSeparatedValues) {
    Row row{};
    for (int c = 1; c <= kColumns; ++c) row[static_cast<std::size_t>(c - 1)] = GetWord(tabSeparatedValues, c, "\t");
    AddRowValues(Texts(row.begin(), row.end()));
}

// Before the new row, which keeps its number's place after the data rows.
void BatchGridModel::AddRowValues(const Texts& values) {
    Row row{};
    for (std::size_t c = 0; c < row.size() && c < values.size(); ++c) row[c] = values[c];
    // The row takes the number the new row has now, and the new row moves down by one. With 3 data
    // rows the insertion is reported at 4, and no separate cell report is needed because the whole
    // row is new to the observer.
    const int added = RowCount();
    if (observer_) observer_->RowsAboutToBeInserted(added, added);
    rows_.push_back(row);
    if (observer_) observer_->RowsInserted();
    ++changeCount_;
}

// Asking to delete the new row does nothing, so the grid keeps its last empty row.
void BatchGridModel::DeleteRow(int row) {
    CheckRow(row);
    if (row == RowCount()) return;
    if (observer_) observer_->RowsAboutToBeRemoved(row, row);
    rows_.erase(rows_.begin() + (row - 1));
    if (observer_) observer_->RowsRemoved();
    // Removing a row lowers RowCount, which could leave these numbers past the end. With 3 data
    // rows and the current row at 4, deleting row 1 brings it to 3, which is again the new row.
    currentRow_ = std::min(currentRow_, RowCount());
    selStartRow_ = std::min(selStartRow_, RowCount());
    selEndRow_ = std::min(selEndRow_, RowCount());
    ++changeCount_;
    NotifySelection();
}

BatchGridModel::Texts BatchGridModel::GetSelectedRowText(int row) const {
    const Row& values = RowAt(row);
    return Texts(values.begin(), values.end());
}

BatchGridModel::Texts BatchGridModel::ColChoices(int column) const {
    CheckColumn(column);
    if (column == Number(RequestColumn::Type)) return {kCoverType, kGridType};
    if (column == Number(RequestColumn::Method)) return Texts(kResamplingMethods.begin(), kResamplingMethods.end());
    return {};
}

BatchGridModel::Texts BatchGridModel::GetDefValColl() const { return Texts(defaults_.begin(), defaults_.end()); }

// Only rows are set; the current column and the selected columns stay as they were.
void BatchGridModel::SelectRow(int row) {
    CheckRow(row);
    currentRow_ = selStartRow_ = selEndRow_ = row;
    NotifySelection();
}

void BatchGridModel::SetCurrentCell(int column, int row) {
    CheckColumn(column);
    CheckRow(row);
    currentRow_ = selStartRow_ = selEndRow_ = row;
    currentCol_ = selStartCol_ = selEndCol_ = column;
    NotifySelection();
}

// All four bounds are checked before the first assignment, so an exception leaves the old block
// intact. The observer is not told here; SelectBlock does that after it has also moved the current
// cell.
void BatchGridModel::SetSelectedBlock(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    CheckColumn(firstColumn);
    CheckColumn(lastColumn);
    CheckRow(firstRow);
    CheckRow(lastRow);
    selStartCol_ = std::min(firstColumn, lastColumn);
    selEndCol_ = std::max(firstColumn, lastColumn);
    selStartRow_ = std::min(firstRow, lastRow);
    selEndRow_ = std::max(firstRow, lastRow);
}

void BatchGridModel::SelectBlock(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    SetSelectedBlock(firstColumn, firstRow, lastColumn, lastRow);
    // The current cell is the first corner as given, not the top left one. From column 5, row 3 to
    // column 2, row 1 the block covers columns 2 to 5 and rows 1 to 3, with the current cell at
    // column 5, row 3.
    currentRow_ = firstRow;
    currentCol_ = firstColumn;
    NotifySelection();
}

void BatchGridModel::HighLightCells(int column1, int row1, int column2, int row2) {
    for (int c = std::min(column1, column2); c <= std::max(column1, column2); ++c) {
        for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) highlighted_.insert({c, r});
    }
    // One report covers the whole block, with its corners ordered, whichever way round they were
    // given.
    NotifyCells(std::min(column1, column2), std::min(row1, row2), std::max(column1, column2), std::max(row1, row2));
}

void BatchGridModel::HighLightRow(int row) { HighLightCells(1, row, kColumns, row); }

void BatchGridModel::ClearHighlights() {
    if (highlighted_.empty()) return;
    highlighted_.clear();
    // Marks can lie anywhere, so the whole grid is reported, the new row included.
    NotifyCells(1, 1, kColumns, RowCount());
}

// Gives the column number, or 0 when no required cell is empty; 0 is free for this because columns
// start at 1.
int BatchGridModel::FirstEmptyRequired(const Row& row) const {
    for (int c = 1; c <= kColumns; ++c) {
        if (required_[static_cast<std::size_t>(c - 1)] && row[static_cast<std::size_t>(c - 1)].empty()) return c;
    }
    return 0;
}

// Forms one line, or nothing if a value would break it into the wrong words. Required cells "a"
// and "b" followed by an optional cell holding the unset text give "a b #". The "#" keeps later
// values in their places.
std::optional<std::string> BatchGridModel::RequestText(const Row& row, int lastColumn) const {
    CheckColumn(lastColumn);
    std::string text;
    for (int c = 1; c <= lastColumn; ++c) {
        const std::string& value = row[static_cast<std::size_t>(c - 1)];
        const bool required = required_[static_cast<std::size_t>(c - 1)];
        if (value.empty() && required) return std::nullopt;
        if (value.find(' ') != std::string::npos || HasControlCharacter(value)) return std::nullopt;
        // The unset text counts only in optional columns; in a required one it is passed on as an
        // ordinary value.
        const bool unset = value.empty() || (!required && !unsetText_.empty() && value == unsetText_);
        if (c > 1) text += ' ';
        text += unset ? "#" : value;
    }
    return text;
}

std::optional<BatchGridModel::Texts> BatchGridModel::ReturnRowCommand(int row, int lastColumn, int /*flag*/) const {
    // The new row and numbers outside the grid give none instead of the exception RowAt would
    // throw for the latter.
    if (row < 1 || row >= RowCount()) return std::nullopt;
    const auto text = RequestText(RowAt(row), lastColumn);
    if (!text) return std::nullopt;
    return Texts{*text};
}

std::optional<BatchGridModel::Texts> BatchGridModel::ReturnBatchCommands(int lastColumn, int /*flag*/) {
    if (rows_.empty()) return std::nullopt;
    Texts requests;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const auto text = RequestText(rows_[r], lastColumn);
        if (!text) {
            const int column = FirstEmptyRequired(rows_[r]);
            // A row can also fail because of a blank or control character in a value;
            // FirstEmptyRequired may then find 0, and column 1 becomes current. The requests
            // gathered before this row are not returned.
            SetCurrentCell(column > 0 ? column : 1, static_cast<int>(r) + 1);
            return std::nullopt;
        }
        requests.push_back(*text);
    }
    return requests;
}

// Gives one line for each data row, without the checks of RequestText: values with blanks pass,
// and the unset text is written as it stands.
BatchGridModel::Texts BatchGridModel::ReturnCmdsCollection(const std::string& separator, int firstColumn,
                                                           int lastColumn) const {
    CheckColumn(firstColumn);
    CheckColumn(lastColumn);
    Texts lines;
    for (const Row& row : rows_) {
        std::string line;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn) line += separator;
            const std::string& value = row[static_cast<std::size_t>(c - 1)];
            line += value.empty() ? "#" : value;
        }
        lines.push_back(line);
    }
    return lines;
}

bool BatchGridModel::ColumnHasValues(int column) const {
    CheckColumn(column);
    // Without this test the loop would find no empty cell in a grid without data rows and answer
    // true.
    if (rows_.empty()) return false;
    for (const Row& row : rows_) {
        if (row[static_cast<std::size_t>(column - 1)].empty()) return false;
    }
    return true;
}

void BatchGridModel::RaiseCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    if (listener_) listener_->OnCellsChanged(firstRow, lastRow, firstColumn, lastColumn);
}

void BatchGridModel::UserFocus() {
    if (listener_) listener_->OnGotFocus();
    // The count is cleared after the event, so the listener can still read the changes made since
    // the last focus.
    changeCount_ = 0;
}

// Without a listener nothing sets cancel, and leaving is allowed.
bool BatchGridModel::UserLeave() {
    bool cancel = false;
    if (listener_) listener_->OnValidate(cancel);
    return !cancel;
}

void BatchGridModel::UserSelectRow(int row) {
    SelectRow(row);
    // SelectRow has checked the row and set it, but leaves the columns alone. They are widened to
    // the full row here, which needs a second report to the observer.
    selStartCol_ = 1;
    selEndCol_ = kColumns;
    NotifySelection();
    if (listener_) listener_->OnRowSelected(GetSelectedRowText(row));
}

// The columns over every data row; the current row stays, in the first column.
void BatchGridModel::UserSelectColumns(int firstColumn, int lastColumn) {
    CheckColumn(firstColumn);
    CheckColumn(lastColumn);
    selStartCol_ = std::min(firstColumn, lastColumn);
    selEndCol_ = std::max(firstColumn, lastColumn);
    selStartRow_ = 1;
    // The new row is left out. In a grid without data rows RowCount is 1, and the bound of 1 keeps
    // the block from ending at row 0.
    selEndRow_ = std::max(1, RowCount() - 1);
    currentCol_ = selStartCol_;
    NotifySelection();
    if (listener_) listener_->OnColumnsSelected(selStartCol_, selEndCol_);
}

void BatchGridModel::UserResetRow() {
    // The new row has nothing to reset, but the listener still gets its event.
    if (currentRow_ < RowCount()) {
        rows_[static_cast<std::size_t>(currentRow_ - 1)] = defaults_;
        highlighted_.clear();
        ++changeCount_;
        NotifyCells(1, currentRow_, kColumns, currentRow_);
    }
    if (listener_) listener_->OnRowReset();
}

void BatchGridModel::UserEditCell(int column, int row, const std::string& text) {
    CheckColumn(column);
    CheckRow(row);
    // The mark goes before the value is stored, so that an observer redrawing on the cell report
    // already finds the cell unmarked.
    highlighted_.erase({column, row});
    StoreCell(text, column, row);
    RaiseCellsChanged(row, row, column, column);
}

void BatchGridModel::UserRequestSave() {
    if (listener_) listener_->OnSaveRequested();
}

void BatchGridModel::UserRequestOpen() {
    if (listener_) listener_->OnOpenRequested();
}

void BatchGridModel::UserMoveTo(int column, int row) {
    CheckColumn(column);
    CheckRow(row);
    // Compared before currentRow_ is overwritten. A move within the row raises no event, and the
    // selected block stays in either case.
    const bool otherRow = row != currentRow_;
    currentRow_ = row;
    currentCol_ = column;
    if (otherRow && listener_) listener_->OnCurrentRowChanged(GetSelectedRowText(row));
}

void BatchGridModel::UserSelectBlock(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    SetSelectedBlock(firstColumn, firstRow, lastColumn, lastRow);
}

// Writes each line into the row at target and goes down one row. At the new row a line becomes a
// data row, after which RowCount has grown by one, so the next line meets the new row again. With
// 3 data rows, two lines pasted at row 4 become rows 4 and 5.
void BatchGridModel::UserPasteBlock(int column, int row, const std::vector<Texts>& lines) {
    CheckColumn(column);
    CheckRow(row);
    int target = row, lastColumn = column;
    for (const Texts& line : lines) {
        // Column is at least 1 and at most kColumns, so there is room for one value or more. With
        // 8 columns, four values pasted at column 7 are cut to two.
        const std::size_t width = std::min<std::size_t>(line.size(), static_cast<std::size_t>(kColumns - column + 1));
        // A line without values takes no row: target stays, and the following line goes there.
        if (width == 0) continue;
        lastColumn = std::max(lastColumn, column + static_cast<int>(width) - 1);
        if (target == RowCount()) {
            Row added = defaults_;
            for (std::size_t i = 0; i < width; ++i) {
                // An empty value keeps the default in an added row, while in a data row the branch
                // below overwrites the cell with the empty text.
                if (!line[i].empty()) added[static_cast<std::size_t>(column - 1) + i] = line[i];
            }
            AppendRow(added);
            ++changeCount_;
        } else {
            for (std::size_t i = 0; i < width; ++i) {
                highlighted_.erase({column + static_cast<int>(i), target});
                StoreCell(line[i], column + static_cast<int>(i), target);
            }
        }
        ++target;
    }
    // No line held a value, so selection and listener are left alone.
    if (target == row) return;
    selStartRow_ = row;
    selEndRow_ = target - 1;
    selStartCol_ = column;
    selEndCol_ = lastColumn;
    NotifySelection();
    RaiseCellsChanged(row, target - 1, column, lastColumn);
}

void BatchGridModel::UserClearBlock() {
    // Leaving out the new row matters: storing a default that is not empty there would add a data
    // row. If the block lies wholly in the new row, nothing is left to clear.
    const int lastRow = std::min(selEndRow_, RowCount() - 1);
    if (lastRow < selStartRow_) return;
    for (int r = selStartRow_; r <= lastRow; ++r) {
        for (int c = selStartCol_; c <= selEndCol_; ++c) {
            highlighted_.erase({c, r});
            StoreCell(defaults_[static_cast<std::size_t>(c - 1)], c, r);
        }
    }
    RaiseCellsChanged(selStartRow_, lastRow, selStartCol_, selEndCol_);
}

void BatchGridModel::UserDeleteRows() {
    const int first = selStartRow_;
    const int last = std::min(selEndRow_, RowCount() - 1);
    if (last < first) return;
    if (observer_) observer_->RowsAboutToBeRemoved(first, last);
    // The end of the range is exclusive: for rows 2 to 3 it runs from begin() + 1 up to, but not
    // including, begin() + 3.
    rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
    if (observer_) observer_->RowsRemoved();
    // Marks are kept by row number, and the rows below have moved up, so old marks would point at
    // other rows.
    highlighted_.clear();
    ++changeCount_;
    // The row that moved up into the gap becomes current. Deleting rows 4 and 5 of 5 leaves row 4,
    // which is then the new row.
    currentRow_ = selStartRow_ = selEndRow_ = std::min(first, RowCount());
    NotifySelection();
    // Raised even if the current row number is unchanged, because that number now stands for
    // another row's values.
    if (listener_) listener_->OnCurrentRowChanged(GetSelectedRowText(currentRow_));
}

}  // namespace quarnet
