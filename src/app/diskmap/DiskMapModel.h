#pragma once
// The Disk Map's state: the breadcrumb stack of folders (the last one is the
// folder shown), its tiles, whether they are being measured, and the tile under
// the pointer. One per Disk Map screen, made and discarded with it.
//
// Main thread only. Each load() measures the folder shown on a pool thread and
// comes back through a watcher owned by the model, so a model that has gone
// away receives nothing; a generation count lets only the newest load publish
// (an older one still runs to its end, and its result is dropped).
#include "core/diskmap/TreeNode.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace kelvo {

class DiskMapModel : public QObject {
    Q_OBJECT
    // One title per stack element: the first as a path ("~" for home), each
    // later one as its last component.
    Q_PROPERTY(QStringList breadcrumb READ breadcrumb NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    // The last path component of the folder shown ("Measuring <name>…").
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentChanged)
    Q_PROPERTY(int count READ count NOTIFY nodesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The hovered tile's index, -1 for none.
    Q_PROPERTY(int hover READ hoverIndex WRITE setHoverIndex NOTIFY hoverChanged)
    // The status line under the map.
    Q_PROPERTY(QString hoverText READ hoverText NOTIFY hoverTextChanged)

public:
    // Measures one folder's tiles; called on a pool thread, several at once.
    using Measure = std::function<std::vector<TreeNode>(const std::string& folder)>;

    // At the home folder, empty, not loading; measures with measureChildren
    // on the global pool.
    explicit DiskMapModel(QObject* parent = nullptr);
    // `pool` (not owned; null means the global one) must outlive the
    // measurements it runs.
    DiskMapModel(Measure measure, QThreadPool* pool, QObject* parent = nullptr);
    ~DiskMapModel() override;

    const std::vector<std::string>& stack() const { return stack_; }
    // Replaces the stack (never empty: an empty list is refused). Does not load.
    void setStack(std::vector<std::string> stack);
    // The folder shown: the last element of the stack.
    const std::string& current() const { return stack_.back(); }
    const std::vector<TreeNode>& nodes() const { return nodes_; }
    void setNodes(std::vector<TreeNode> nodes);
    bool loading() const { return loading_; }
    const std::optional<int>& hover() const { return hover_; }
    void setHover(std::optional<int> hover);
    // How many times load() was called.
    int generation() const { return generation_; }

    // Starts measuring the folder shown: loading turns true and the tiles
    // empty at once; the result is published later unless another load()
    // came meanwhile. Returns at once.
    Q_INVOKABLE void load();
    // With at least two folders on the stack: drops the last and loads.
    Q_INVOKABLE void up();
    // Keeps the stack up to and including `index` and loads, also when that
    // is the last one. An index outside the stack does nothing.
    Q_INVOKABLE void goTo(int index);
    // Zooming into tile `index`: when it is a folder and not the bucket, its
    // path goes on the stack and it loads. False (and nothing changed) otherwise.
    Q_INVOKABLE bool zoomInto(int index);
    // "Open Folder": the stack becomes one folder of the profile's places
    // ("home", "applications", "library"), which loads. Unknown names do nothing.
    Q_INVOKABLE void openPlace(const QString& place);
    // "Choose…": the stack becomes the chosen folder, which loads. False (and
    // nothing changed) for an empty URL or one that is not a local file.
    Q_INVOKABLE bool openFolderUrl(const QUrl& url);

    // The tile under the pointer, when `hover` designates a tile.
    const TreeNode* hoveredTile() const;
    // A tile's parts for QML; empty or false for an index outside the tiles.
    Q_INVOKABLE QString tileName(int index) const;
    Q_INVOKABLE qint64 tileSize(int index) const;
    Q_INVOKABLE bool tileIsDir(int index) const;
    Q_INVOKABLE bool tileIsOther(int index) const;

    QStringList breadcrumb() const;
    int depth() const { return static_cast<int>(stack_.size()); }
    QString currentName() const;
    int count() const { return static_cast<int>(nodes_.size()); }
    int hoverIndex() const { return hover_.value_or(-1); }
    void setHoverIndex(int index);
    // The hovered tile's name, " — " and size, with " · click to open" for a
    // folder that is not the bucket; without a hovered tile the folder shown
    // ("~" for home), " — ", the total and " in N items"; a single space when
    // the tiles add up to less than 1 byte (none, say while loading).
    QString hoverText() const;

Q_SIGNALS:
    void stackChanged();
    void currentChanged();
    void nodesChanged();
    void loadingChanged();
    void hoverChanged();
    void hoverTextChanged();

private:
    void setLoading(bool loading);
    const TreeNode* tile(int index) const;

    Measure measure_;
    QThreadPool* pool_;
    // Set when the model goes: measurements still running skip what is left.
    std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);

    std::vector<std::string> stack_;
    std::vector<TreeNode> nodes_;
    bool loading_ = false;
    std::optional<int> hover_;
    int generation_ = 0;
};

} // namespace kelvo
