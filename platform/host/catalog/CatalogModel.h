#pragma once
// The catalog pane's model: one top item for the start folder, its folders,
// datasets and files below, read as the user expands them. Coverages and
// grids are single, unexpandable items; each item carries the object
// library's name of what it stands for, which is what a drag hands on.
// Every folder that has been read is watched: when something is made, renamed
// or removed in it (a run's new output), it is read again by itself, a moment
// after the last change, so that a large tree costs only the folders shown.

#include <QAbstractItemModel>
#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "platform/host/catalog/CatalogItemKind.h"
#include "platform/objects/Names.h"

namespace zandrel {

class CatalogIcons;
class CatalogItem;

class CatalogModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1, KindRole };

    explicit CatalogModel(const QString& rootPath, QObject* parent = nullptr);
    ~CatalogModel() override;

    // The start folder, absolute and without a trailing separator.
    QString RootPath() const;
    QModelIndex RootIndex() const;

    // Full path, kind and name of an item; "", none and null for no item.
    QString PathOf(const QModelIndex& index) const;
    std::optional<CatalogItemKind> KindOf(const QModelIndex& index) const;
    ostrel::NamePtr NameOf(const QModelIndex& index) const;

    // The item of path, reading the folders on the way; invalid when the path
    // lies outside the start folder or is not shown (hidden, inside a dataset,
    // missing).
    QModelIndex IndexOfPath(const QString& path);
    // Re-reads the folder of path when it has been read, keeping the items that
    // are still there. A path without an item, or whose item went away or
    // changed kind, re-reads the nearest folder above it instead.
    void Refresh(const QString& path);
    // Re-reads every folder that has been read.
    void RefreshAll();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    CatalogItem* ItemOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const CatalogItem* item) const;
    const CatalogIcons& Icons() const;

    static std::filesystem::path NormalizedPath(const QString& path);
    // The path below the start folder ("." for the start folder itself).
    std::optional<std::filesystem::path> RelativeToRoot(const QString& path) const;
    // The deepest item along relative; reached tells whether it is the item of
    // the whole path.
    CatalogItem* DeepestItemOn(const std::filesystem::path& relative, bool fetchOnTheWay, bool& reached);

    void ReadChildren(CatalogItem* folder);
    void RereadIfRead(CatalogItem* item);
    void RereadTree(CatalogItem* item);
    void MergeChildren(CatalogItem* folder);
    void Watch(const CatalogItem* folder);
    void NoteChange(const QString& folder);
    void RefreshChanged();

    std::unique_ptr<CatalogItem> root_;
    mutable std::unique_ptr<CatalogIcons> icons_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    std::set<QString> changed_;
};

}  // namespace zandrel
