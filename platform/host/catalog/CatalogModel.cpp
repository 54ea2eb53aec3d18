/*
 * Serves a folder tree to Qt's views, reading each folder only when it is needed, and keeps it in
 * step with the disk. An index holds a pointer to its CatalogItem, so work passes from index to
 * item through ItemOf and back through IndexOf. Children first come in through ReadChildren, when
 * a view fetches them or a path is looked up. Later changes go through MergeChildren, which both
 * the public refreshes and the watcher reach by way of RereadIfRead. Watcher signals gather in
 * changed_ until the settle timer runs out.
 */
#include "platform/host/catalog/CatalogModel.h"

#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <set>

#include "platform/host/catalog/CatalogFolderReader.h"
#include "platform/host/catalog/CatalogIcons.h"
#include "platform/host/catalog/CatalogItem.h"
#include "platform/host/catalog/CatalogItemNames.h"
#include "platform/objects/NameFactory.h"

namespace zandrel {

namespace fs = std::filesystem;

namespace {

QString ToQString(const fs::path& path) { return QString::fromStdString(path.string()); }

// A binary search, so the entries must be sorted by ComesBefore. The equality test is needed
// because lower_bound also stops at the entry that would follow a missing one.
bool IsAmong(const std::vector<CatalogEntry>& sortedEntries, const CatalogEntry& entry) {
    const auto found =
        std::lower_bound(sortedEntries.begin(), sortedEntries.end(), entry, CatalogFolderReader::ComesBefore);
    return found != sortedEntries.end() && *found == entry;
}

// The kind counts as well as the name: a folder that has become a coverage under the same name is
// another item. A null item matches nothing.
bool Matches(const CatalogItem* item, const CatalogEntry& entry) {
    return item != nullptr && item->FileName() == entry.name && item->Kind() == entry.kind;
}

}  // namespace

// A burst of changes (a run writing its files, then renaming its folder into
// place) is read once, after it.
constexpr int kSettleMs = 250;

// The top item is made even when nothing is at the path; it then counts as a folder, so that it
// can still be expanded.
CatalogModel::CatalogModel(const QString& rootPath, QObject* parent) : QAbstractItemModel(parent) {
    const fs::path root = NormalizedPath(rootPath);
    root_ = std::make_unique<CatalogItem>(root, CatalogFolderReader::KindOf(root).value_or(CatalogItemKind::Folder));
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &CatalogModel::NoteChange);
    connect(&settle_, &QTimer::timeout, this, &CatalogModel::RefreshChanged);
}

// Defined here, where CatalogItem and CatalogIcons are complete types: the unique_ptr members need
// that to delete them.
CatalogModel::~CatalogModel() = default;

QString CatalogModel::RootPath() const { return ToQString(root_->Path()); }

QModelIndex CatalogModel::RootIndex() const { return IndexOf(root_.get()); }

QString CatalogModel::PathOf(const QModelIndex& index) const {
    const CatalogItem* item = ItemOf(index);
    return item != nullptr ? ToQString(item->Path()) : QString();
}

std::optional<CatalogItemKind> CatalogModel::KindOf(const QModelIndex& index) const {
    const CatalogItem* item = ItemOf(index);
    if (item == nullptr) return std::nullopt;
    return item->Kind();
}

ostrel::NamePtr CatalogModel::NameOf(const QModelIndex& index) const {
    const CatalogItem* item = ItemOf(index);
    return item != nullptr ? MakeCatalogItemName(item->Kind(), item->Path()) : nullptr;
}

// Not const: unread folders on the way are read, which inserts rows into the model.
QModelIndex CatalogModel::IndexOfPath(const QString& path) {
    const auto relative = RelativeToRoot(path);
    if (!relative) return {};
    bool reached = false;
    CatalogItem* item = DeepestItemOn(*relative, true, reached);
    return reached ? IndexOf(item) : QModelIndex();
}

void CatalogModel::Refresh(const QString& path) {
    const auto relative = RelativeToRoot(path);
    if (!relative) return;
    bool reached = false;
    CatalogItem* item = DeepestItemOn(*relative, false, reached);
    // What went away or turned into something else is settled by its parent.
    while (item->Parent() != nullptr && CatalogFolderReader::KindOf(item->Path()) != item->Kind()) {
        // The top item ends the climb, whatever is at its path now.
        item = item->Parent();
    }
    RereadIfRead(item);
}

void CatalogModel::RefreshAll() { RereadTree(root_.get()); }

QModelIndex CatalogModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex checks row and column against rowCount and columnCount, so the row handed to Child
    // below is in range.
    if (!hasIndex(row, column, parent)) return {};
    if (!parent.isValid()) return IndexOf(root_.get());
    return createIndex(row, column, ItemOf(parent)->Child(row));
}

QModelIndex CatalogModel::parent(const QModelIndex& child) const {
    const CatalogItem* item = ItemOf(child);
    // The top item has no parent item, and IndexOf turns that null into the invalid index Qt
    // expects.
    return item != nullptr ? IndexOf(item->Parent()) : QModelIndex();
}

// The invisible root has one row, the top item. An unread folder counts no rows until fetchMore;
// hasChildren is what makes a view offer to expand it.
int CatalogModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return 1;
    if (parent.column() != 0) return 0;
    return ItemOf(parent)->ChildCount();
}

int CatalogModel::columnCount(const QModelIndex&) const { return 1; }

bool CatalogModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return true;
    const CatalogItem* item = ItemOf(parent);
    // An unread folder offers to expand; reading it tells the truth.
    return parent.column() == 0 && item->IsExpandable() && (!item->IsFetched() || item->ChildCount() > 0);
}

bool CatalogModel::canFetchMore(const QModelIndex& parent) const {
    const CatalogItem* item = ItemOf(parent);
    return item != nullptr && item->IsExpandable() && !item->IsFetched();
}

void CatalogModel::fetchMore(const QModelIndex& parent) {
    // The check keeps a folder from being read twice, which would insert its children a second
    // time.
    if (canFetchMore(parent)) ReadChildren(ItemOf(parent));
}

QVariant CatalogModel::data(const QModelIndex& index, int role) const {
    const CatalogItem* item = ItemOf(index);
    if (item == nullptr) return {};
    switch (role) {
        case Qt::DisplayRole:
            // The top item shows its whole path, since the file name of a root such as "/" is
            // empty.
            return item == root_.get() ? ToQString(item->Path()) : QString::fromStdString(item->FileName());
        case Qt::ToolTipRole:
        case PathRole:
            return ToQString(item->Path());
        case Qt::DecorationRole:
            return Icons().IconOf(item->Kind());
        case KindRole:
            return static_cast<int>(item->Kind());
        default:
            return {};
    }
}

Qt::ItemFlags CatalogModel::flags(const QModelIndex& index) const {
    const CatalogItem* item = ItemOf(index);
    if (item == nullptr) return Qt::NoItemFlags;
    Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (!item->IsExpandable()) itemFlags |= Qt::ItemNeverHasChildren;
    return itemFlags;
}

QStringList CatalogModel::mimeTypes() const {
    return {QString::fromLatin1(ostrel::NameFactory::kMimeType), QStringLiteral("text/plain")};
}

// Hands on the same items in two forms: the packed names for the tools, and the full paths, one to
// a line, as plain text. Null when no index stands for an item; otherwise the caller owns the
// result.
QMimeData* CatalogModel::mimeData(const QModelIndexList& indexes) const {
    ostrel::NameList names;
    QStringList paths;
    std::set<const CatalogItem*> taken;  // a row selected in several columns is dragged once
    for (const QModelIndex& index : indexes) {
        const CatalogItem* item = ItemOf(index);
        if (item == nullptr || !taken.insert(item).second) continue;
        names.push_back(MakeCatalogItemName(item->Kind(), item->Path()));
        paths << ToQString(item->Path());
    }
    if (names.empty()) return nullptr;
    const std::string packed = ostrel::NameFactory::Pack(names);
    auto* mime = new QMimeData;
    // The size is given so that a zero byte in the packed names does not cut the data short.
    mime->setData(QString::fromLatin1(ostrel::NameFactory::kMimeType),
                  QByteArray(packed.data(), static_cast<qsizetype>(packed.size())));
    mime->setText(paths.join(QLatin1Char('\n')));
    return mime;
}

Qt::DropActions CatalogModel::supportedDragActions() const { return Qt::CopyAction; }

CatalogItem* CatalogModel::ItemOf(const QModelIndex& index) const {
    // An index of a proxy over this model has a pointer of the proxy's own, which must not be
    // taken for a CatalogItem. Callers map such indexes to the source first.
    if (!index.isValid() || index.model() != this) return nullptr;
    return static_cast<CatalogItem*>(index.internalPointer());
}

QModelIndex CatalogModel::IndexOf(const CatalogItem* item) const {
    if (item == nullptr) return {};
    return createIndex(item->Row(), 0, const_cast<CatalogItem*>(item));
}

const CatalogIcons& CatalogModel::Icons() const {
    // Made on first paint: icons need the application object, names do not.
    if (!icons_) icons_ = std::make_unique<CatalogIcons>();
    return *icons_;
}

// Makes paths comparable part by part. "/data/run/" normalizes to a path with an empty file name,
// so its parent "/data/run" is taken; "/" has no relative part and stays as it is.
fs::path CatalogModel::NormalizedPath(const QString& path) {
    std::error_code ec;
    fs::path normal = fs::absolute(fs::path(path.toStdString()), ec).lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

// Compares the paths as text, without looking at the disk. Under the start folder "/data",
// "/data/run/out" gives "run/out", while "/other" gives "../other" and is refused. An empty result
// means that no relative path exists.
std::optional<fs::path> CatalogModel::RelativeToRoot(const QString& path) const {
    const fs::path relative = NormalizedPath(path).lexically_relative(root_->Path());
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return relative;
}

// Never returns null: when a part has no item, the item reached so far comes back with reached
// false. For "run/out" with "run" in the tree but no "out", that is the item of "run". Without
// fetchOnTheWay the walk also ends at an unread folder, as it has no children yet.
CatalogItem* CatalogModel::DeepestItemOn(const fs::path& relative, bool fetchOnTheWay, bool& reached) {
    CatalogItem* item = root_.get();
    reached = false;
    for (const fs::path& part : relative) {
        if (part == ".") continue;
        if (fetchOnTheWay && item->IsExpandable() && !item->IsFetched()) ReadChildren(item);
        const int row = item->FindChild(part.string());
        if (row < 0) return item;
        item = item->Child(row);
    }
    reached = true;
    return item;
}

// A folder read again after its item went and came back is watched already:
// the watcher leaves it as it is.
void CatalogModel::Watch(const CatalogItem* folder) { watcher_.addPath(ToQString(folder->Path())); }

void CatalogModel::NoteChange(const QString& folder) {
    changed_.insert(folder);
    // Starting a running timer sets it back to the full 250 ms, so the refresh waits for a pause
    // in the changes.
    settle_.start();
}

void CatalogModel::RefreshChanged() {
    // The set is taken over before the loop, so that folders noted from here on wait for the next
    // round.
    const std::set<QString> changed = std::move(changed_);
    changed_.clear();
    for (const QString& folder : changed) Refresh(folder);
}

void CatalogModel::ReadChildren(CatalogItem* folder) {
    // Marked and watched before it is read: a change made during the reading is then signalled
    // instead of lost, and an empty folder is not fetched again and again.
    folder->MarkFetched();
    Watch(folder);
    const std::vector<CatalogEntry> entries = CatalogFolderReader::ReadFolder(folder->Path());
    // Without entries the last row would be -1, which beginInsertRows does not accept.
    if (entries.empty()) return;
    beginInsertRows(IndexOf(folder), 0, static_cast<int>(entries.size()) - 1);
    for (std::size_t row = 0; row < entries.size(); ++row) {
        folder->InsertChild(static_cast<int>(row), entries[row].name, entries[row].kind);
    }
    endInsertRows();
}

// An unread folder is left alone: its first reading will find what is there then.
void CatalogModel::RereadIfRead(CatalogItem* item) {
    if (item->IsExpandable() && item->IsFetched()) MergeChildren(item);
}

void CatalogModel::RereadTree(CatalogItem* item) {
    RereadIfRead(item);
    // The child count is taken after the merge, so new items are visited too. They are unread and
    // have no children, which ends the recursion there.
    for (int row = 0; row < item->ChildCount(); ++row) RereadTree(item->Child(row));
}

// Both the children and the entries are in catalog order, so after the gone
// ones are removed the children are a subsequence of the entries: one pass
// inserts the rest, and kept items (with their own read children) stay.
void CatalogModel::MergeChildren(CatalogItem* folder) {
    const std::vector<CatalogEntry> entries = CatalogFolderReader::ReadFolder(folder->Path());
    const QModelIndex folderIndex = IndexOf(folder);
    // From the last row to the first, so that a removal does not shift the rows still to be looked
    // at.
    for (int row = folder->ChildCount() - 1; row >= 0; --row) {
        const CatalogItem* child = folder->Child(row);
        // An item that kept its name but changed its kind goes here, with its read children, and
        // the pass below inserts it anew.
        if (IsAmong(entries, {child->FileName(), child->Kind()})) continue;
        beginRemoveRows(folderIndex, row, row);
        folder->RemoveChild(row);
        endRemoveRows();
    }
    // With the children a, c and the entries a, b, c: a matches at row 0; at row 1 c is not b, so
    // b is inserted and c moves to row 2, where it matches.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = static_cast<int>(i);
        if (Matches(folder->Child(row), entries[i])) continue;
        beginInsertRows(folderIndex, row, row);
        folder->InsertChild(row, entries[i].name, entries[i].kind);
        endInsertRows();
    }
}

}  // namespace zandrel
