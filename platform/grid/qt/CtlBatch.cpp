#include "platform/grid/qt/CtlBatch.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <utility>

#include "batch/BatchGridModel.h"
#include "platform/grid/qt/BatchGridDelegate.h"
#include "platform/grid/qt/BatchGridTableModel.h"

namespace quarnet {
namespace {

// What the grid makes of a key; the table's own keys (arrows, F2, Page Up
// and Down, Home, End) are Other.
GridKey GridKeyOf(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Copy)) return GridKey::Copy;
    if (event.matches(QKeySequence::Paste)) return GridKey::Paste;
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return GridKey::Enter;
        case Qt::Key_Tab: return event.modifiers() & Qt::ControlModifier ? GridKey::Other : GridKey::Tab;
        case Qt::Key_Backtab: return GridKey::BackTab;
        case Qt::Key_Delete: return GridKey::Delete;
        default: return GridKey::Other;
    }
}

struct MenuEntry {
    GridMenuCommand command;
    const char* text;
    bool separatorAfter;
};

constexpr MenuEntry kMenu[] = {
    {GridMenuCommand::SaveScript, "&Save batch script...", false},
    {GridMenuCommand::OpenScript, "&Open batch script...", true},
    {GridMenuCommand::Copy, "&Copy", false},
    {GridMenuCommand::Paste, "&Paste", true},
    {GridMenuCommand::ResetRow, "&Reset row", false},
    {GridMenuCommand::DeleteRows, "&Delete rows", false},
};

// A column as wide as that many characters of the font, and room for a
// bold one: a marked cell is drawn in bold.
int ColumnPixels(const QWidget& widget, int characters) {
    QFont bold = widget.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(QString(characters, 'n')) + 12;
}

}  // namespace

CtlBatch::CtlBatch(QWidget* parent) : QTableView(parent) {
    setObjectName("ctlBatch");
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(false);  // Tab is the grid's, through keyPressEvent
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    // A path too long for its cell shows its end, the dataset's name.
    setTextElideMode(Qt::ElideLeft);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(true);
}

CtlBatch::~CtlBatch() {
    setModel(nullptr);
    delete table_;
}

void CtlBatch::SetGrid(BatchGridModel& grid) {
    control_ = std::make_unique<BatchGridControl>(grid, *this);
    auto* table = new BatchGridTableModel(grid, *control_, nullptr);
    table->SetSelectionFollower([this] { FollowTheGridsSelection(); });
    table->SetGoneListener([this] { control_.reset(); });
    setModel(table);
    delete table_;
    table_ = table;
    setItemDelegate(new BatchGridDelegate(grid, this));
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (control_) control_->OnRowHeaderClicked(section + 1);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) {
        if (!control_ || !selectionModel()) return;
        const QModelIndexList columns = selectionModel()->selectedColumns();
        int first = currentIndex().column() + 1, last = first;
        for (const QModelIndex& column : columns) {
            first = std::min(first, column.column() + 1);
            last = std::max(last, column.column() + 1);
        }
        control_->OnColumnHeadersSelected(first, last);
    });
    SizeColumns();
    FollowTheGridsSelection();
}

BatchGridModel* CtlBatch::Grid() const { return table_ != nullptr ? table_->Grid() : nullptr; }

// The design's widths are in characters.
void CtlBatch::SizeColumns() {
    const auto& widths = table_->Grid()->ColWidths();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        setColumnWidth(static_cast<int>(i), ColumnPixels(*this, widths[i]));
    }
}

// The grid's current cell and block, shown; nothing of it is reported back.
void CtlBatch::FollowTheGridsSelection() {
    BatchGridModel* grid = Grid();
    if (grid == nullptr || selectionModel() == nullptr) return;
    if (committing_ > 0) placedByAnswer_ = true;
    following_ = true;
    const QModelIndex current = model()->index(grid->CurrentRow() - 1, grid->CurrentCol() - 1);
    const QItemSelection block(model()->index(grid->SelStartRow() - 1, grid->SelStartCol() - 1),
                               model()->index(grid->SelEndRow() - 1, grid->SelEndCol() - 1));
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
    following_ = false;
}

void CtlBatch::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!following_ && control_ && current.isValid()) control_->OnCurrentCellChanged(current.column() + 1, current.row() + 1);
}

void CtlBatch::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    if (!following_) ReportSelection();
}

// The block that holds every selected cell; Qt may keep it in pieces.
void CtlBatch::ReportSelection() {
    if (!control_ || selectionModel() == nullptr) return;
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) return;
    int top = selection.front().top(), bottom = selection.front().bottom();
    int left = selection.front().left(), right = selection.front().right();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top()), bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left()), right = std::max(right, range.right());
    }
    control_->OnSelectionChanged(left + 1, top + 1, right + 1, bottom + 1);
}

void CtlBatch::keyPressEvent(QKeyEvent* event) {
    if (control_ && state() != QAbstractItemView::EditingState && control_->OnKey(GridKeyOf(*event))) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// An edit's value goes to the grid, whose listener answers it; an answer
// may put the user on a cell of its choosing (a refused value: the cell
// itself).
void CtlBatch::commitData(QWidget* editor) {
    ++committing_;
    QTableView::commitData(editor);
    --committing_;
}

// Enter ends an edit and moves down, Tab moves right, as in a spreadsheet;
// the next cell is not edited until the user types. Where the answer to the
// edit put the user, the user stays.
void CtlBatch::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (std::exchange(placedByAnswer_, false) || !control_) return;
    if (hint == QAbstractItemDelegate::SubmitModelCache) control_->OnKey(GridKey::Enter);
    if (hint == QAbstractItemDelegate::EditNextItem) control_->OnKey(GridKey::Tab);
    if (hint == QAbstractItemDelegate::EditPreviousItem) control_->OnKey(GridKey::BackTab);
}

bool CtlBatch::HoldsFocusOf(const QWidget* widget) const { return widget != nullptr && isAncestorOf(widget); }

// The window coming back, a popup closing or the cell editor giving the
// focus back is no arrival of the user's in the grid.
void CtlBatch::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    const bool fromEditor = std::exchange(focusInEditor_, false);
    const Qt::FocusReason reason = event->reason();
    if (fromEditor || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (control_) control_->OnFocusIn();
}

void CtlBatch::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    if (HoldsFocusOf(QApplication::focusWidget())) {
        focusInEditor_ = true;
        return;
    }
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (control_) control_->OnFocusOut();
}

std::unique_ptr<QMenu> CtlBatch::ContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("ctlBatchMenu");
    for (const MenuEntry& entry : kMenu) {
        QAction* action = menu->addAction(entry.text);
        action->setEnabled(control_ && control_->IsMenuCommandEnabled(entry.command));
        const GridMenuCommand command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] {
            if (control_) control_->OnMenuCommand(command);
        });
        if (entry.separatorAfter) menu->addSeparator();
    }
    return menu;
}

void CtlBatch::contextMenuEvent(QContextMenuEvent* event) {
    if (!control_) return;
    ContextMenu()->exec(event->globalPos());
}

std::string CtlBatch::ClipboardText() const { return QApplication::clipboard()->text().toStdString(); }

void CtlBatch::SetClipboardText(const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

void CtlBatch::MoveCurrentTo(int column, int row) {
    setCurrentIndex(model()->index(row - 1, column - 1));
}

// Tab and Shift+Tab move within the grid; the focus leaves it past its last
// cell, or with Ctrl+Tab.
bool CtlBatch::focusNextPrevChild(bool next) {
    if (!control_ || IsEditing()) return QTableView::focusNextPrevChild(next);
    control_->OnKey(next ? GridKey::Tab : GridKey::BackTab);
    return true;
}

void CtlBatch::FocusNextControl() { QTableView::focusNextPrevChild(true); }

}  // namespace quarnet
