/*
 * Gives a cell a combo box when its column has choices, and Qt's own editor otherwise.
 * createEditor decides which; the other two methods tell by the editor's type and leave anything
 * but a combo box to the base class. Values go into the editor through setEditorData and back to
 * the model through setModelData.
 */
#include "platform/grid/qt/BatchGridDelegate.h"

#include <QComboBox>

#include "batch/BatchGridModel.h"

namespace quarnet {

QWidget* BatchGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const BatchGridModel::Texts choices = grid_.ColChoices(index.column() + 1);
    if (choices.empty()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* list = new QComboBox(parent);
    list->setObjectName("gridChoice");
    // An optional column may be left without a value.
    if (!grid_.ColRequired(index.column() + 1)) list->addItem(QString());
    for (const auto& choice : choices) list->addItem(QString::fromStdString(choice));
    connect(list, &QComboBox::activated, this, [this, list] {
        // createEditor is const, which makes this const as well, while the signals can be emitted
        // only on a non-const object.
        auto* self = const_cast<BatchGridDelegate*>(this);
        emit self->commitData(list);
        emit self->closeEditor(list, QAbstractItemDelegate::NoHint);
    });
    return list;
}

void BatchGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* list = qobject_cast<QComboBox*>(editor);
    if (list == nullptr) return QStyledItemDelegate::setEditorData(editor, index);
    const int found = list->findText(index.data(Qt::EditRole).toString());
    // A value that is not among the choices shows the first entry, which in an optional column is
    // the blank one.
    list->setCurrentIndex(found >= 0 ? found : 0);
}

void BatchGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* list = qobject_cast<QComboBox*>(editor);
    if (list == nullptr) return QStyledItemDelegate::setModelData(editor, model, index);
    model->setData(index, list->currentText(), Qt::EditRole);
}

}  // namespace quarnet
