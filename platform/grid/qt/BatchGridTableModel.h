#pragma once
// The batch grid as Qt's table model: rows and columns of the grid (the new
// row last, its header "*"), the columns' captions, highlighted cells drawn
// so that they stand out, and edits handed to the control's logic. It hears
// of every change of the grid and tells the views at once.

#include <QAbstractTableModel>
#include <functional>

#include "batch/BatchGridObserver.h"

namespace quarnet {

class BatchGridControlEvents;
class BatchGridModel;

class BatchGridTableModel final : public QAbstractTableModel, public BatchGridObserver {
public:
    // Highlighted cells: a strong red on a pale red, in bold.
    static const QColor kHighlightBackground;
    static const QColor kHighlightText;

    BatchGridTableModel(BatchGridModel& grid, BatchGridControlEvents& events, QObject* parent = nullptr);
    ~BatchGridTableModel() override;

    // None once the grid is gone.
    BatchGridModel* Grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void RowsAboutToBeInserted(int firstRow, int lastRow) override;
    void RowsInserted() override;
    void RowsAboutToBeRemoved(int firstRow, int lastRow) override;
    void RowsRemoved() override;
    void GridAboutToBeReset() override;
    void GridReset() override;
    void CellsChanged(int firstColumn, int firstRow, int lastColumn, int lastRow) override;
    void CaptionsChanged() override;
    void SelectionChanged() override;
    void GridDestroyed() override;

    // Set by the view: told when the grid's current cell or block moves, and
    // when the grid is gone.
    void SetSelectionFollower(std::function<void()> follower) { selectionFollower_ = std::move(follower); }
    void SetGoneListener(std::function<void()> listener) { goneListener_ = std::move(listener); }

private:
    BatchGridModel* grid_;
    BatchGridControlEvents& events_;
    std::function<void()> selectionFollower_;
    std::function<void()> goneListener_;
};

}  // namespace quarnet
