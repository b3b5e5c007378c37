/*
 * Keeps a path of folders and measures the last one into tiles. Each navigation call replaces the
 * stack through setStack() and then calls load(), which empties the tiles, runs the measurement on
 * a pool thread and publishes back on the model's thread. The stack is never empty, which
 * current() relies on. Setters emit their signals after the state has changed, so slots read the
 * new values.
 */
#include "app/diskmap/DiskMapModel.h"

#include "core/diskmap/FolderChildren.h"
#include "platform/files/BackgroundThread.h"
#include "platform/places/ByteFormat.h"
#include "platform/places/DiskMapPlaces.h"
#include "platform/places/Home.h"
#include "platform/places/OneLine.h"
#include "platform/places/PathText.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

#include <limits>

namespace kelvo {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// Falls back to the root when no home folder is known, so the stack starts with a usable path.
std::string startFolder() {
    const std::string& home = platform::homeFolder();
    return home.empty() ? std::string("/") : home;
}

} // namespace

DiskMapModel::DiskMapModel(QObject* parent) : DiskMapModel(Measure{}, nullptr, parent) {}

DiskMapModel::DiskMapModel(Measure measure, QThreadPool* pool, QObject* parent)
    : QObject(parent), measure_(std::move(measure)), pool_(pool), stack_{startFolder()} {
    // Only the built-in measurement gets the gone flag; a function passed in by the caller runs
    // without it.
    if (!measure_) {
        // Below the interface's priority, so the walks' many threads never
        // keep the main thread waiting; later children are skipped once the
        // model has gone.
        measure_ = [gone = gone_](const std::string& folder) {
            std::vector<TreeNode> out;
            // An exception leaving a noexcept function ends the program, so a failure is caught
            // inside and becomes an empty result.
            platform::runBelowInterface([&]() noexcept {
                try {
                    out = measureChildren(folder, [gone] { return gone->load(); });
                } catch (...) {
                    out.clear();
                }
            });
            return out;
        };
    }
}

DiskMapModel::~DiskMapModel() { gone_->store(true); }

void DiskMapModel::setStack(std::vector<std::string> stack) {
    if (stack.empty()) return;
    // Compared before the move overwrites the old stack. Going from {"/a/b"} to {"/a", "/a/b"}
    // changes the breadcrumb but not the folder shown, so currentChanged stays silent.
    const bool moved = stack.back() != stack_.back();
    stack_ = std::move(stack);
    Q_EMIT stackChanged();
    if (moved) Q_EMIT currentChanged();
    Q_EMIT hoverTextChanged();
}

void DiskMapModel::setNodes(std::vector<TreeNode> nodes) {
    nodes_ = std::move(nodes);
    Q_EMIT nodesChanged();
    Q_EMIT hoverTextChanged();
}

void DiskMapModel::setLoading(bool loading) {
    if (loading_ == loading) return;
    loading_ = loading;
    Q_EMIT loadingChanged();
}

void DiskMapModel::setHover(std::optional<int> hover) {
    if (hover_ == hover) return;
    hover_ = hover;
    Q_EMIT hoverChanged();
    Q_EMIT hoverTextChanged();
}

void DiskMapModel::setHoverIndex(int index) { setHover(index < 0 ? std::nullopt : std::optional<int>(index)); }

void DiskMapModel::load() {
    const int token = ++generation_;
    // Copied, since the task outlives this call and the stack may be replaced meanwhile.
    const std::string folder = current();
    // Loading is raised before the tiles are emptied, so no slot sees an empty map that looks
    // finished.
    setLoading(true);
    setNodes({});

    auto* watcher = new QFutureWatcher<std::vector<TreeNode>>(this);
    // Connected before setFuture(), so that a measurement that ends quickly still reports. The
    // watcher is released before the token check, which frees it for outdated loads too.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, token] {
        watcher->deleteLater();
        if (generation_ != token) return;  // a newer load publishes instead
        QFuture<std::vector<TreeNode>> f = watcher->future();
        // A future without a result must not be asked for one; it counts as no tiles. The tiles
        // are set before loading ends.
        setNodes(f.resultCount() ? f.result() : std::vector<TreeNode>{});
        setLoading(false);
    });
    QThreadPool* pool = pool_ ? pool_ : QThreadPool::globalInstance();
    // The task holds its own copies of the function and the folder and never touches the model.
    watcher->setFuture(QtConcurrent::run(pool, [measure = measure_, folder]() -> std::vector<TreeNode> {
        try {
            return measure(folder);
        } catch (...) {
            return {};  // measured as a folder that holds nothing measurable
        }
    }));
}

void DiskMapModel::up() {
    if (stack_.size() < 2) return;
    std::vector<std::string> shorter(stack_.begin(), stack_.end() - 1);
    setStack(std::move(shorter));
    load();
}

void DiskMapModel::goTo(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= stack_.size()) return;
    // The end iterator is exclusive, hence the + 1: index 0 on a stack of three keeps one folder.
    std::vector<std::string> kept(stack_.begin(), stack_.begin() + index + 1);
    setStack(std::move(kept));
    load();
}

bool DiskMapModel::zoomInto(int index) {
    const TreeNode* t = tile(index);
    if (!t || !t->isDir || t->isOther) return false;
    std::vector<std::string> deeper = stack_;
    // The path is copied before load() clears the tiles, which leaves t dangling.
    deeper.push_back(t->path);
    setStack(std::move(deeper));
    load();
    return true;
}

void DiskMapModel::openPlace(const QString& place) {
    const platform::DiskMapPlaces places = platform::diskMapPlaces(platform::currentProfile().kind);
    std::string folder;
    if (place == QLatin1String("home")) folder = places.home;
    else if (place == QLatin1String("applications")) folder = places.applications;
    else if (place == QLatin1String("library")) folder = places.library;
    else return;
    setStack({folder});
    load();
}

bool DiskMapModel::openFolderUrl(const QUrl& url) {
    // An encoded path is plain ASCII, so Latin-1 loses nothing, and decoding "%FF" yields the
    // single byte 0xFF.
    if (url.isEmpty() || !url.isLocalFile()) return false;
    // The URL's own bytes: a name that is not valid text survives.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    std::string folder = platform::normalizePath(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (folder.empty() || folder.front() != '/') return false;
    setStack({folder});
    load();
    return true;
}

// Null for an index outside the tiles. A hover index can outlast its tiles, because load() empties
// them without resetting the hover.
const TreeNode* DiskMapModel::tile(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) return nullptr;
    return &nodes_[static_cast<std::size_t>(index)];
}

const TreeNode* DiskMapModel::hoveredTile() const { return hover_ ? tile(*hover_) : nullptr; }

QString DiskMapModel::tileName(int index) const {
    const TreeNode* t = tile(index);
    return t ? text(platform::oneLine(t->name)) : QString();
}
qint64 DiskMapModel::tileSize(int index) const {
    const TreeNode* t = tile(index);
    return t ? t->size : 0;
}
bool DiskMapModel::tileIsDir(int index) const {
    const TreeNode* t = tile(index);
    return t && t->isDir;
}
bool DiskMapModel::tileIsOther(int index) const {
    const TreeNode* t = tile(index);
    return t && t->isOther;
}

QStringList DiskMapModel::breadcrumb() const {
    QStringList out;
    for (std::size_t i = 0; i < stack_.size(); ++i)
        out << text(platform::oneLine(i == 0 ? platform::displayPath(stack_[i]) : platform::lastComponent(stack_[i])));
    return out;
}

// "/" has no last component: it is named as itself.
QString DiskMapModel::currentName() const {
    const std::string name = platform::lastComponent(current());
    return text(platform::oneLine(name.empty() ? current() : name));
}

QString DiskMapModel::hoverText() const {
    // With hover 5 and only 3 tiles there is no hovered tile, and the line for the whole folder is
    // shown.
    if (const TreeNode* t = hoveredTile()) {
        std::string s = platform::oneLine(t->name) + " \u2014 " + platform::formatBytes(t->size);
        if (t->isDir && !t->isOther) s += " \u00B7 click to open";
        return text(s);
    }
    // Summed in 128 bits, since the 64-bit sizes together may exceed 64 bits: two tiles of 2^62
    // bytes make 2^63, one above the largest qint64, and are shown as that largest value.
    __int128 total = 0;
    for (const TreeNode& n : nodes_) total += n.size;
    if (total < 1) return QStringLiteral(" ");
    const std::int64_t shown = total > std::numeric_limits<std::int64_t>::max() ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(total);
    return text(platform::oneLine(platform::displayPath(current())) + " \u2014 " + platform::formatBytes(shown) + " in " +
                std::to_string(nodes_.size()) + " items");
}

} // namespace kelvo
