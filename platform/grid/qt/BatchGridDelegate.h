#pragma once
// The editors of the batch grid's cells: a list to choose from for a column
// with choices (the Type, the resampling method), a line of text otherwise.
// A choice is taken as soon as it is made.

#include <QStyledItemDelegate>

namespace quarnet {

class BatchGridModel;

class BatchGridDelegate final : public QStyledItemDelegate {
public:
    BatchGridDelegate(const BatchGridModel& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const BatchGridModel& grid_;
};

}  // namespace quarnet
