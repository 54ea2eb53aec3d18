#pragma once
// The batch grid control ctlBatch: a spreadsheet-like table over a batch
// grid. It reports the user's keys, clicks, edits, focus and menu commands to
// the control's logic (BatchGridControl) and shows whatever the grid holds;
// it decides nothing itself.
//
// Cells are edited by typing (which starts an edit), F2 or a double click;
// Enter ends an edit and moves down, Tab moves right, unless the grid's
// listener answered the edit by making a cell current (a refused value). The context menu saves
// and opens batch scripts, copies and pastes, resets the current row and
// deletes the selected rows.

#include <QTableView>
#include <memory>

#include "platform/grid/BatchGridControl.h"
#include "platform/grid/BatchGridControlView.h"

class QMenu;

namespace quarnet {

class BatchGridModel;
class BatchGridTableModel;

class CtlBatch final : public QTableView, public BatchGridControlView {
public:
    explicit CtlBatch(QWidget* parent = nullptr);
    ~CtlBatch() override;

    // The grid shown and edited from now on; the control starts without one.
    void SetGrid(BatchGridModel& grid);
    BatchGridModel* Grid() const;
    // A cell editor is open.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // The menu as the context menu shows it; for tests.
    std::unique_ptr<QMenu> ContextMenu();

    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;
    void MoveCurrentTo(int column, int row) override;
    void FocusNextControl() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;

private:
    void FollowTheGridsSelection();
    void ReportSelection();
    void SizeColumns();
    bool HoldsFocusOf(const QWidget* widget) const;

    std::unique_ptr<BatchGridControl> control_;
    BatchGridTableModel* table_ = nullptr;
    // Set while the view takes over the grid's selection, which it must not report back.
    bool following_ = false;
    // The focus went to the control's own cell editor and comes back from it.
    bool focusInEditor_ = false;
    // An edit's value is being handed to the grid (a commit may nest in
    // another, when a message of its answer takes the focus from the editor).
    int committing_ = 0;
    // The grid's current cell was set while a commit was answered: the move
    // that ends the edit is dropped.
    bool placedByAnswer_ = false;
};

}  // namespace quarnet
