/*
 * Stands between the grid, which counts rows and columns from 1, and Qt's views, which count from
 * 0, and shifts the numbers on the way. Reads go straight to the grid; an edit goes to the
 * control's events, and what the grid then changes comes back through the observer calls, which
 * become Qt's signals. The calls before and after an insertion, a removal or a reset must come in
 * pairs, because Qt's begin and end calls must match. Once the grid is gone the model stays alive
 * but empty.
 */
#include "platform/grid/qt/BatchGridTableModel.h"

#include <QColor>
#include <QFont>

#include "batch/BatchGridModel.h"
#include "platform/grid/BatchGridControlEvents.h"

namespace quarnet {

const QColor BatchGridTableModel::kHighlightBackground(255, 205, 205);
const QColor BatchGridTableModel::kHighlightText(160, 0, 0);

BatchGridTableModel::BatchGridTableModel(BatchGridModel& grid, BatchGridControlEvents& events, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid), events_(events) {
    grid_->SetObserver(this);
}

BatchGridTableModel::~BatchGridTableModel() {
    // Without this the grid would go on calling a destroyed observer. If the grid went first,
    // GridDestroyed has already cleared the pointer.
    if (grid_) grid_->SetObserver(nullptr);
}

int BatchGridTableModel::rowCount(const QModelIndex& parent) const {
    // Qt asks with a valid parent for the children of a cell; a table's cells have none.
    return parent.isValid() || !grid_ ? 0 : grid_->RowCount();
}

int BatchGridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !grid_ ? 0 : grid_->ColCount();
}

QVariant BatchGridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !grid_) return {};
    const int column = index.column() + 1, row = index.row() + 1;
    const bool marked = grid_->IsHighlighted(column, row);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return QString::fromStdString(grid_->GetCellValue(column, row));
        case Qt::BackgroundRole: return marked ? QVariant(kHighlightBackground) : QVariant();
        case Qt::ForegroundRole: return marked ? QVariant(kHighlightText) : QVariant();
        case Qt::FontRole: {
            if (!marked) return {};
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        default: return {};
    }
}

bool BatchGridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !grid_) return false;
    // Nothing is stored here: the control passes the text on to the grid if it differs from the
    // cell's. The result is true in either case.
    events_.OnCellEdited(index.column() + 1, index.row() + 1, value.toString().toStdString());
    return true;
}

// The new row's header is "*", as a spreadsheet's row for new entries.
QVariant BatchGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !grid_) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        const auto& captions = grid_->ColCaptions();
        return section < static_cast<int>(captions.size()) ? QString::fromStdString(captions[static_cast<std::size_t>(section)])
                                                           : QVariant();
    }
    // With 3 rows the headers read 1, 2 and *.
    return section + 1 == grid_->RowCount() ? QStringLiteral("*") : QString::number(section + 1);
}

Qt::ItemFlags BatchGridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void BatchGridTableModel::RowsAboutToBeInserted(int firstRow, int lastRow) {
    // Grid rows 2 to 3 are Qt's rows 1 to 2. Qt has to hear of them before the row count changes.
    beginInsertRows(QModelIndex(), firstRow - 1, lastRow - 1);
}

// The rows' headers move on: the new row's "*" goes with it.
void BatchGridTableModel::RowsInserted() {
    endInsertRows();
    emit headerDataChanged(Qt::Vertical, 0, grid_->RowCount() - 1);
}

void BatchGridTableModel::RowsAboutToBeRemoved(int firstRow, int lastRow) {
    beginRemoveRows(QModelIndex(), firstRow - 1, lastRow - 1);
}

void BatchGridTableModel::RowsRemoved() {
    endRemoveRows();
    // The rows below the removed ones have new numbers, so the headers are announced as changed.
    emit headerDataChanged(Qt::Vertical, 0, grid_->RowCount() - 1);
}

void BatchGridTableModel::GridAboutToBeReset() { beginResetModel(); }

void BatchGridTableModel::GridReset() {
    endResetModel();
    // A reset makes the views drop their current cell and selection; the follower restores them
    // from the grid, and so must run after endResetModel.
    if (selectionFollower_) selectionFollower_();
}

void BatchGridTableModel::CellsChanged(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    emit dataChanged(index(firstRow - 1, firstColumn - 1), index(lastRow - 1, lastColumn - 1));
}

void BatchGridTableModel::CaptionsChanged() { emit headerDataChanged(Qt::Horizontal, 0, grid_->ColCount() - 1); }

void BatchGridTableModel::GridDestroyed() {
    beginResetModel();
    // Cleared inside the reset, so that views asking again find no rows and no later call reaches
    // the destroyed grid.
    grid_ = nullptr;
    endResetModel();
    // The listener comes last, when the model no longer refers to the grid.
    if (goneListener_) goneListener_();
}

void BatchGridTableModel::SelectionChanged() {
    if (selectionFollower_) selectionFollower_();
}

}  // namespace quarnet
