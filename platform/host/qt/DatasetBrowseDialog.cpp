/*
 * Lets the user pick existing datasets, or a folder and a name for a new one, in a tree of
 * folders. Each browse builds a Window with a CatalogModel of its own, and KindFilter stands
 * between that model and the tree. Indexes from the tree must therefore be mapped to the source
 * before the catalog is asked, and the catalog's indexes mapped back before the tree gets them.
 * Choose leaves the result in the public fields of Window, which are read after exec. Only an
 * accepted browse changes lastFolder_.
 */
#include "platform/host/qt/DatasetBrowseDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "platform/host/catalog/CatalogModel.h"
#include "platform/host/catalog/NameTypeFilter.h"

namespace zandrel {
namespace {

// Folders to walk through and the datasets of the kinds asked; files and
// other datasets are not offered.
class KindFilter final : public QSortFilterProxyModel {
public:
    KindFilter(CatalogModel& catalog, std::vector<CatalogItemKind> kinds, QObject* parent)
        : QSortFilterProxyModel(parent), catalog_(catalog), kinds_(std::move(kinds)) {
        setSourceModel(&catalog);
    }

    bool Offers(CatalogItemKind kind) const { return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end(); }

protected:
    // Folders pass whatever kinds are asked, since a dataset below a rejected folder could not be
    // reached. The parent is an index of the source model, so the catalog can be asked directly.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto kind = catalog_.KindOf(catalog_.index(row, 0, parent));
        return kind && (*kind == CatalogItemKind::Folder || Offers(*kind));
    }

private:
    CatalogModel& catalog_;
    std::vector<CatalogItemKind> kinds_;
};

// An empty folder stands for the home folder. A missing one gives way to its parent: "/data/new"
// gives "/data" when only that exists. The root is the last resort.
QString ExistingFolderOf(const QString& folder) {
    QDir dir(folder.isEmpty() ? QDir::homePath() : folder);
    while (!dir.exists() && !dir.isRoot()) {
        if (!dir.cdUp()) break;
    }
    return dir.exists() ? dir.absolutePath() : QDir::rootPath();
}

}  // namespace

// One browse: the tree from the root, opened at the start folder, a name
// field when saving, OK and Cancel.
class DatasetBrowseDialog::Window final : public QDialog {
public:
    Window(QWidget* owner, const QString& title, const std::string& types, bool several, bool save,
           const QString& startFolder)
        : QDialog(owner), catalog_(QDir::rootPath()), filter_(catalog_, KindsOfTypes(types), this), save_(save) {
        setWindowTitle(title);
        setObjectName(save ? "datasetBrowseSave" : "datasetBrowseOpen");
        tree_ = new QTreeView(this);
        tree_->setObjectName("tree");
        tree_->setModel(&filter_);
        tree_->setHeaderHidden(true);
        tree_->setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        // The tree begins at the children of the top item, so the root itself is not shown as a
        // row.
        tree_->setRootIndex(filter_.mapFromSource(catalog_.RootIndex()));
        name_ = new QLineEdit(this);
        name_->setObjectName("name");
        buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto* layout = new QGridLayout(this);
        layout->addWidget(new QLabel(save ? "Save in:" : "Look in:", this), 0, 0, 1, 2);
        layout->addWidget(tree_, 1, 0, 1, 2);
        auto* nameLabel = new QLabel("&Name:", this);
        nameLabel->setBuddy(name_);
        layout->addWidget(nameLabel, 2, 0);
        layout->addWidget(name_, 2, 1);
        layout->addWidget(buttons_, 3, 0, 1, 2);
        nameLabel->setVisible(save);
        name_->setVisible(save);
        connect(buttons_, &QDialogButtonBox::accepted, this, [this] { Choose(); });
        connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { DoubleClicked(index); });
        // This has to come after setModel, which gives the tree a new selection model.
        connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { TakeNameOf(current); });
        resize(480, 420);
        OpenAt(startFolder);
        // To save, the name box has the focus, as in a save dialog: a name
        // typed at once is the new dataset's, not a search of the tree's
        // that would pick an existing dataset.
        if (save) name_->setFocus(Qt::OtherFocusReason);
    }

    // The results of the browse: names is filled when opening, path when saving, and folder in
    // both cases.
    ostrel::NameList names;
    QString path;
    QString folder;

private:
    void OpenAt(const QString& startFolder) {
        // IndexOfPath reads the folders on the way, so their rows exist by the time the index is
        // mapped. The index is invalid when the folder is not shown, for example a hidden one; the
        // tree then stays at its top with no start folder set.
        const QModelIndex found = filter_.mapFromSource(catalog_.IndexOfPath(ExistingFolderOf(startFolder)));
        if (!found.isValid()) return;
        // Expands the folder itself and each one above it, as a row shows only when all its
        // ancestors are open.
        for (QModelIndex up = found; up.isValid(); up = up.parent()) tree_->expand(up);
        tree_->setCurrentIndex(found);
        tree_->scrollTo(found, QAbstractItemView::PositionAtCenter);
        folder = catalog_.PathOf(filter_.mapToSource(found));
    }

    std::optional<CatalogItemKind> KindAt(const QModelIndex& index) const {
        return catalog_.KindOf(filter_.mapToSource(index));
    }
    QString PathAt(const QModelIndex& index) const { return catalog_.PathOf(filter_.mapToSource(index)); }
    // Folders are ruled out by name because the filter lets them through. An invalid index has no
    // kind and is no dataset.
    bool IsDataset(const QModelIndex& index) const {
        const auto kind = KindAt(index);
        return kind && *kind != CatalogItemKind::Folder && filter_.Offers(*kind);
    }

    // A dataset chosen when saving offers its name, as a file dialog does.
    void TakeNameOf(const QModelIndex& current) {
        if (save_ && IsDataset(current)) name_->setText(QFileInfo(PathAt(current)).fileName());
    }

    // On a folder nothing is done here: the tree expands or collapses it by itself.
    void DoubleClicked(const QModelIndex& index) {
        if (IsDataset(index)) Choose();
    }

    // The folder the choice lies in: the current folder, or a dataset's own.
    QString CurrentFolder() const {
        const QModelIndex current = tree_->currentIndex();
        // With nothing current, the folder set before stands, at first the one OpenAt found.
        if (!current.isValid()) return folder;
        // For the dataset "/data/run/roads" this gives "/data/run".
        return IsDataset(current) ? QFileInfo(PathAt(current)).absolutePath() : PathAt(current);
    }

    void Choose() {
        // Set before the two ways part: ChooseToSave builds its path on it, and the next browse
        // starts from it.
        folder = CurrentFolder();
        if (save_) return ChooseToSave();
        // selectedRows gives one index for each row. Folders in the selection are passed over, so
        // a mixed selection yields just its datasets.
        for (const QModelIndex& index : tree_->selectionModel()->selectedRows()) {
            if (IsDataset(index)) names.push_back(catalog_.NameOf(filter_.mapToSource(index)));
        }
        // A folder chosen is opened, not taken.
        if (names.empty()) {
            tree_->expand(tree_->currentIndex());
            return;
        }
        accept();
    }

    void ChooseToSave() {
        const QString name = name_->text().trimmed();
        // Without a name there is nothing to save to: the current folder is opened and the dialog
        // stays, waiting for a name.
        if (name.isEmpty()) {
            tree_->expand(tree_->currentIndex());
            name_->setFocus();
            return;
        }
        // "roads" typed in "/data/run" gives "/data/run/roads"; a name that is already an absolute
        // path is kept as typed.
        path = QDir(folder).filePath(name);
        accept();
    }

    // Declared before filter_, which is built on it and must be destroyed first.
    CatalogModel catalog_;
    KindFilter filter_;
    bool save_;
    QTreeView* tree_ = nullptr;
    QLineEdit* name_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

DatasetBrowseDialog::DatasetBrowseDialog(QWidget* owner) : owner_(owner) {}

DatasetBrowseDialog::~DatasetBrowseDialog() = default;

QString DatasetBrowseDialog::StartFolder(const QString& startFolder) const {
    return lastFolder_.isEmpty() ? startFolder : lastFolder_;
}

ostrel::NameList DatasetBrowseDialog::BrowseToOpen(const QString& title, const std::string& types, bool several,
                                                   const QString& startFolder) {
    Window window(owner_, title, types, several, false, StartFolder(startFolder));
    // A cancelled browse returns before lastFolder_ is touched, so the next one starts where this
    // one did if it is given the same start folder.
    if (window.exec() != QDialog::Accepted) return {};
    lastFolder_ = window.folder;
    return window.names;
}

QString DatasetBrowseDialog::BrowseToSave(const QString& title, const std::string& types, const QString& startFolder) {
    // Never several: a dataset selected here only lends its name to the name field.
    Window window(owner_, title, types, false, true, StartFolder(startFolder));
    if (window.exec() != QDialog::Accepted) return {};
    lastFolder_ = window.folder;
    return window.path;
}

}  // namespace zandrel
