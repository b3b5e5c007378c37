/*
 * Lists the installed apps for a view, narrows them by a search text, and finds the selected app's
 * leftovers for an uninstall plan. A load runs on the pool, then publishes the names at once while
 * sizes and icons follow from further pool jobs. The vectors names_ and icons_ run parallel to
 * apps_, and filtered_ holds ascending indexes into it, one per visible row. Results come back on
 * the main thread, where run_ tells those of the latest load from stale ones. The selection is a
 * copy of an app's record, not a row, so it outlasts filtering and reloading.
 */
#include "app/apps/AppsModel.h"

#include "core/apps/AppListing.h"
#include "core/apps/Leftovers.h"
#include "core/scanner/FS.h"
#include "platform/desktop/AppIdentity.h"
#include "platform/places/LeftoverLocations.h"
#include "platform/places/PathText.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <type_traits>

namespace kelvo {
namespace {

// The number of measuring chains a load starts; a finished measuring starts the next, so the disk
// isn't asked for every app at once.
constexpr std::size_t maxMeasurings = 4;

AppsEnvironment& defaultEnvironment() {
    static AppsEnvironment env;  // main thread only
    return env;
}

// Fills in just the members left empty, so a caller may replace one and keep the real others.
// Later code uses these three without testing them.
AppsEnvironment completed(AppsEnvironment env) {
    if (!env.catalogue) env.catalogue = platform::appCatalogue(platform::currentProfile().kind);
    if (!env.measure) env.measure = [](const std::string& path) { return FS::allocatedSize(path); };
    if (!env.findLeftovers) env.findLeftovers = [](const std::string& id, const std::string& name) {
        return Leftovers::find(id, name);
    };
    return env;
}

// Runs `work` on the pool and hands its result to `done` on the main thread,
// through a watcher owned by `owner` (gone with it, and then `done` never
// runs). `work` catches what it throws: a failed job gives its empty result.
template <typename Work, typename Done>
void runAsync(QObject* owner, QThreadPool* pool, Work work, Done done) {
    using T = std::invoke_result_t<Work>;
    // Without this catch a throwing job would leave a future with no result, `done` would be
    // skipped, and a load would stay marked as loading. With it, a failed listing arrives as an
    // empty list and a failed measuring as 0.
    auto guarded = [work = std::move(work)]() -> T {
        try {
            return work();
        } catch (...) {
            return T{};
        }
    };
    // Connected before setFuture, so that a job that ends quickly can't finish unnoticed.
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        QFuture<T> f = watcher->future();
        if (f.resultCount() == 0) return;
        done(f.result());
    });
    watcher->setFuture(pool ? QtConcurrent::run(pool, std::move(guarded)) : QtConcurrent::run(std::move(guarded)));
}

QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

AppsModel::AppsModel(QObject* parent) : AppsModel(defaultEnvironment(), parent) {}

AppsModel::AppsModel(AppsEnvironment env, QObject* parent)
    : QAbstractListModel(parent), env_(completed(std::move(env))) {}

AppsModel::~AppsModel() = default;

// Models copy the default when they are built, so this affects those made afterwards.
void AppsModel::setDefaultEnvironment(AppsEnvironment env) { defaultEnvironment() = std::move(env); }

void AppsModel::setApp(AppModel* app) {
    if (app == app_) return;
    app_ = app;
    Q_EMIT appChanged();
}

void AppsModel::setSearch(const QString& text) {
    if (text == search_) return;
    search_ = text;
    Q_EMIT searchChanged();
    refilter();
}

// Rebuilds the visible rows inside a model reset. It needs a name for every app, and keeps the
// indexes ascending, which rowOf relies on. The selected app may now sit on another row, or on
// none, hence the last signal.
void AppsModel::refilter() {
    beginResetModel();
    filtered_.clear();
    for (std::size_t i = 0; i < apps_.size(); ++i)
        if (search_.isEmpty() || names_[i].contains(search_, Qt::CaseInsensitive)) filtered_.push_back(i);
    endResetModel();
    Q_EMIT countChanged();
    Q_EMIT selectedRowChanged();
}

// Binary search over the ascending indexes: with filtered_ {0, 3, 5}, app 3 is on row 1, while app
// 4 lands on the 5 and gives -1, not visible.
int AppsModel::rowOf(std::size_t appIndex) const {
    auto it = std::lower_bound(filtered_.begin(), filtered_.end(), appIndex);
    return it != filtered_.end() && *it == appIndex ? static_cast<int>(it - filtered_.begin()) : -1;
}

void AppsModel::load() {
    // Raising the number makes results still under way for an earlier load stale; their handlers
    // compare it and return.
    const unsigned run = ++run_;
    if (!loading_) {
        loading_ = true;
        Q_EMIT loadingChanged();
    }
    // The jobs capture what they need and not the model, so one still running when the model is
    // destroyed doesn't touch it.
    auto catalogue = env_.catalogue;
    runAsync(
        this, env_.pool, [catalogue] { return AppListing::list(*catalogue, platform::kAppId); },
        [this, run](std::vector<AppInfo> apps) { publish(std::move(apps), run); });
}

void AppsModel::publish(std::vector<AppInfo> apps, unsigned run) {
    // A newer load has started and will publish its own list; it also clears loading_.
    if (run != run_) return;
    apps_ = std::move(apps);
    names_.clear();
    for (const AppInfo& a : apps_) names_.push_back(text(a.name));
    // Empty icons hold the places until the real ones arrive. They must be there before refilter,
    // whose reset makes views read the rows.
    icons_.assign(apps_.size(), QByteArray());
    refilter();
    loading_ = false;
    Q_EMIT loadingChanged();

    cursor_ = 0;
    // With ten apps this starts the first four and leaves cursor_ at 4; whichever finishes first
    // starts the fifth. With fewer than four, the spare calls return at once.
    for (std::size_t i = 0; i < maxMeasurings; ++i) measureNext(run);

    std::vector<std::string> paths;
    for (const AppInfo& a : apps_) paths.push_back(a.path);
    auto catalogue = env_.catalogue;
    runAsync(
        this, env_.pool,
        [catalogue, paths = std::move(paths)] {
            std::vector<QByteArray> icons;
            for (const std::string& p : paths) {
                auto bytes = catalogue->icon(p);
                // An app without an icon still gets an entry, so that the positions keep matching
                // apps_.
                icons.push_back(bytes ? QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())) : QByteArray());
            }
            return icons;
        },
        [this, run](std::vector<QByteArray> icons) { iconsRead(std::move(icons), run); });
}

void AppsModel::measureNext(unsigned run) {
    if (cursor_ >= apps_.size()) return;
    const std::string path = apps_[cursor_++].path;
    auto measure = env_.measure;
    runAsync(
        this, env_.pool, [measure, path] { return measure(path); },
        [this, path, run](std::int64_t size) { sizeMeasured(path, size, run); });
}

// Stores one size and then continues its chain. The app is found by path, and the selected copy is
// updated separately because it doesn't share the list's record.
void AppsModel::sizeMeasured(const std::string& path, std::int64_t size, unsigned run) {
    // Returning here also ends the old load's chain, since measureNext isn't reached.
    if (run != run_) return;
    for (std::size_t i = 0; i < apps_.size(); ++i) {
        if (apps_[i].path != path) continue;
        apps_[i].size = size;
        // An app hidden by the search keeps its size but has no row to announce.
        if (const int row = rowOf(i); row >= 0) Q_EMIT dataChanged(index(row), index(row), {sizeRole, sizeKnownRole});
        break;
    }
    if (selected_ && selected_->path == path) {
        AppInfo next = *selected_;
        next.size = size;
        changeSelected(std::move(next));
    }
    measureNext(run);
}

void AppsModel::iconsRead(std::vector<QByteArray> icons, unsigned run) {
    // A failed icon job arrives as an empty vector; the size test then keeps the placeholders, so
    // icons_ never gets shorter than apps_.
    if (run != run_ || icons.size() != apps_.size()) return;
    icons_ = std::move(icons);
    // With no visible rows there is no first or last index to report.
    if (!filtered_.empty()) Q_EMIT dataChanged(index(0), index(count() - 1), {iconRole});
    Q_EMIT iconsChanged();
}

// The row counts visible rows, so it goes through filtered_ to reach the app. A row out of range,
// such as -1, clears the selection.
void AppsModel::select(int row) {
    if (row < 0 || row >= count()) {
        changeSelected(std::nullopt);
        return;
    }
    setSelected(apps_[filtered_[static_cast<std::size_t>(row)]].path);
}

// A path that isn't in the list clears the selection.
void AppsModel::setSelected(const std::string& path) {
    for (const AppInfo& a : apps_)
        if (a.path == path) {
            changeSelected(a);
            return;
        }
    changeSelected(std::nullopt);
}

// Every change of the selection passes through here. A newly measured size changes the record but
// not the app, so the icon, row and highlight signals are left out then.
void AppsModel::changeSelected(std::optional<AppInfo> next) {
    if (next == selected_) return;
    const bool otherApp = !next || !selected_ || next->path != selected_->path;
    selected_ = std::move(next);
    Q_EMIT selectedChanged();
    if (otherApp) {
        Q_EMIT iconsChanged();
        Q_EMIT selectedRowChanged();
        if (!filtered_.empty()) Q_EMIT dataChanged(index(0), index(count() - 1), {selectedRole});
    }
    // Needed after a size change too: a search under way compares its copy with the selection, no
    // longer matches, and drops its result.
    searchLeftovers();
}

void AppsModel::searchLeftovers() {
    // Cleared before the search starts, so the previous app's leftovers can't enter a plan for
    // this one.
    leftovers_.clear();
    if (!selected_) {
        Q_EMIT leftoversChanged();
        return;
    }
    loadingLeft_ = true;
    Q_EMIT leftoversChanged();
    const AppInfo searched = *selected_;
    auto find = env_.findLeftovers;
    runAsync(
        this, env_.pool, [find, searched] { return find(searched.bundleID, searched.name); },
        [this, searched](std::vector<FileEntry> found) {
            // A later change of the selection, its size included, started a
            // search of its own: only that one delivers.
            if (!selected_ || *selected_ != searched) return;
            leftovers_ = std::move(found);
            loadingLeft_ = false;
            Q_EMIT leftoversChanged();
        });
}

void AppsModel::uninstall() {
    if (!app_ || !selected_) return;
    // Nothing is removed here: the plan is handed to the app model as a sheet.
    app_->setSheet(SheetKind::plan(AppListing::uninstallPlan(*selected_, leftovers_)));
}

QString AppsModel::selectedName() const { return selected_ ? text(selected_->name) : QString(); }
QString AppsModel::selectedBundleID() const { return selected_ ? text(selected_->bundleID) : QString(); }
QString AppsModel::selectedPath() const {
    return selected_ ? text(platform::displayPath(selected_->path)) : QString();
}

// Looked up by path, as the selected app may be missing from a reloaded list; the icon is then
// empty.
QByteArray AppsModel::selectedIcon() const {
    if (!selected_) return {};
    for (std::size_t i = 0; i < apps_.size(); ++i)
        if (apps_[i].path == selected_->path) return icons_[i];
    return {};
}

// Gives -1 with no selection, and also when the selected app is hidden by the search or gone from
// the list.
int AppsModel::selectedRow() const {
    if (!selected_) return -1;
    for (std::size_t i = 0; i < apps_.size(); ++i)
        if (apps_[i].path == selected_->path) return rowOf(i);
    return -1;
}

// A size not measured yet counts as 0.
qint64 AppsModel::appSize() const { return selected_ ? selected_->size.value_or(0) : 0; }

qint64 AppsModel::leftoversSize() const {
    qint64 sum = 0;
    for (const FileEntry& e : leftovers_) sum += e.size;
    return sum;
}

bool AppsModel::appleWarning() const {
    return selected_ && platform::leftoverAppleTest(platform::currentProfile().kind) &&
           selected_->bundleID.rfind("com.apple.", 0) == 0;
}

QString AppsModel::identifierName() const {
    const std::string_view n = env_.catalogue->identifierName();
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

QVariantList AppsModel::leftoversValue() const {
    QVariantList out;
    for (const FileEntry& e : leftovers_)
        out.append(QVariantMap{{"name", text(platform::lastComponent(e.path))},
                               {"note", text(e.note.value_or(std::string()))},
                               {"path", text(platform::displayPath(e.path))},
                               {"size", static_cast<qint64>(e.size)}});
    return out;
}

int AppsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant AppsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const std::size_t i = filtered_[static_cast<std::size_t>(index.row())];
    const AppInfo& a = apps_[i];
    switch (role) {
    case nameRole: return names_[i];
    case bundleIDRole: return text(a.bundleID);
    case sizeRole: return static_cast<qint64>(a.size.value_or(0));
    // Lets a view tell an app still to be measured from one whose size is 0, since sizeRole gives
    // 0 for both.
    case sizeKnownRole: return a.size.has_value();
    case iconRole: return icons_[i];
    case selectedRole: return selected_ && selected_->path == a.path;
    default: return {};
    }
}

QHash<int, QByteArray> AppsModel::roleNames() const {
    return {{nameRole, "name"},         {bundleIDRole, "bundleID"}, {sizeRole, "size"},
            {sizeKnownRole, "sizeKnown"}, {iconRole, "icon"},         {selectedRole, "selected"}};
}

} // namespace kelvo
