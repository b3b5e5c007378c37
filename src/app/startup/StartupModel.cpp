/*
 * Runs slow work off the main thread and brings the results back through whenDone(). Reading and
 * switching launch items goes through postTool() to the shared tool queue; status reads and
 * changes of the registration chain on selfTail_ through enqueue(); the login items are read
 * directly on the pool. The work captures copies and shared pointers, not the model, so it can
 * outlive the model, whose own state changes only in its methods and in the whenDone() callbacks.
 */
#include "app/startup/StartupModel.h"

#include "platform/places/Wording.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>

namespace kelvo {
namespace {

// Hands a finished future's result to `apply` on the owner's thread; nothing
// when the owner has gone first (the watcher is its child) or when the work
// gave no result.
template <class T, class Apply> void whenDone(QObject* owner, const QFuture<T>& future, Apply apply) {
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, apply = std::move(apply)] {
        watcher->deleteLater();
        QFuture<T> f = watcher->future();
        // A dropped or failed tool job ends without a result, so there would be nothing for
        // result() to return.
        if (f.resultCount() > 0) apply(f.result());
    });
    // Set only after the connection is made, so a future that has already finished is still
    // reported.
    watcher->setFuture(future);
}

// The defaults describe a failed change, because enqueue() returns T{} when the work throws; the
// model then shows this text.
struct SelfOutcome {
    LoginItemStatus status = LoginItemStatus::notFound;
    std::optional<std::string> error = std::string("The change could not be made.");
};

} // namespace

// Each call hangs its work on the current tail and then becomes the tail itself, so A, B and C
// queued in quick succession run in that order even on a pool of many threads.
template <class F> auto StartupModel::enqueue(QFuture<void>& tail, F work) {
    using T = std::invoke_result_t<F>;
    QThreadPool* pool = env_.pool ? env_.pool : QThreadPool::globalInstance();
    // No exception may leave the work: it would end the queue for good.
    QFuture<T> next = tail.then(pool, [work = std::move(work)]() -> T {
        try {
            return work();
        } catch (...) {
            if constexpr (!std::is_void_v<T>) return T{};
        }
    });
    // The tail carries the order alone; a typed result reaches the caller through `next`.
    if constexpr (std::is_void_v<T>)
        tail = next;
    else
        tail = QFuture<void>(next);
    return next;
}

template <class T, class F> QFuture<T> StartupModel::postTool(F work, const std::string& key) {
    // std::function needs a copyable job and QPromise can only be moved, hence the shared pointer.
    // When a job is dropped unrun, the last reference goes with it, which cancels the future.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    toolQueue_->post(
        [promise, work = std::move(work)](const platform::ChildDeadline& deadline) {
            try {
                if constexpr (std::is_void_v<T>)
                    work(deadline);
                else
                    promise->addResult(work(deadline));
            } catch (...) {
            }
            // Reached after an exception too: the future then finishes without a result and the
            // model keeps its old state.
            promise->finish();
        },
        key);
    return future;
}

StartupModel::StartupModel(StartupEnvironment env, QObject* parent)
    : QObject(parent), env_(std::move(env)), items_(this),
      toolQueue_(env_.toolQueue ? env_.toolQueue : ServiceToolQueue::processQueue()),
      selfTail_(QtFuture::makeReadyFuture()) {
    // A reset is what can change the row count; a flipped switch does not emit itemsChanged.
    connect(&items_, &QAbstractItemModel::modelReset, this, &StartupModel::itemsChanged);
    if (!env_.registration) return;
    whenDone(this, enqueue(selfTail_, [registration = env_.registration] { return registration->status(); }),
             [this](LoginItemStatus status) { applySelfStatus(status, selfError_); });
}

StartupModel::~StartupModel() = default;

QStringList StartupModel::loginItems() const {
    QStringList out;
    if (loginItems_)
        for (const std::string& name : *loginItems_) out << QString::fromStdString(name);
    return out;
}

std::optional<std::string> StartupModel::itemPath(int row) const {
    if (std::optional<platform::LaunchItem> item = items_.row(row)) return item->path;
    return std::nullopt;
}

void StartupModel::reload() {
    using Items = std::vector<platform::LaunchItem>;
    QFuture<Items> loaded = postTool<Items>([launch = env_.launch](const platform::ChildDeadline& deadline) {
        platform::LaunchSetup setup = withFoldersFollowed(launch);
        setup.deadline = &deadline;
        return platform::LaunchControl::load(setup);
    });
    // A failed read gives no result, so the rows already shown stay.
    whenDone(this, loaded, [this](const Items& items) { items_.setRows(items); });
}

void StartupModel::setItemEnabled(int row, bool enabled) {
    const std::optional<platform::LaunchItem> item = items_.row(row);
    if (!item) return;
    // Shown at once, whatever the tool will answer.
    items_.setEnabledOfFirstEqual(*item, enabled);
    // The path is the key, so on, off, on in quick succession leaves just the latest switch
    // waiting. `item` was copied before the row was edited and still holds the former enabled
    // value.
    postTool<void>(
        [launch = env_.launch, item = *item, enabled](const platform::ChildDeadline& deadline) {
            platform::LaunchSetup setup = launch;
            setup.deadline = &deadline;
            platform::LaunchControl::set(setup, item, enabled);
        },
        item->path);
}

void StartupModel::loadLoginItems() {
    if (!env_.loginItems) return;
    QThreadPool* pool = env_.pool ? env_.pool : QThreadPool::globalInstance();
    QFuture<LoginItemsAnswer> asked = QtConcurrent::run(pool, [source = env_.loginItems]() -> LoginItemsAnswer {
        try {
            return source->read();
        } catch (...) {
            return {std::nullopt, std::string("Couldn't read login items.")};
        }
    });
    whenDone(this, asked, [this](const LoginItemsAnswer& answer) {
        // Names and error are replaced together, so an answer without an error clears an earlier
        // message.
        loginItems_ = answer.names;
        loginError_ = answer.error;
        Q_EMIT loginItemsChanged();
    });
}

void StartupModel::setOpenAtLogin(bool on) {
    if (!env_.registration) return;
    // Shows the request at once; applySelfStatus() puts the reported state in its place when the
    // change ends.
    openAtLogin_ = on;
    Q_EMIT selfChanged();
    QFuture<SelfOutcome> changed = enqueue(selfTail_, [registration = env_.registration, on] {
        SelfOutcome outcome;
        outcome.error = registration->change(on);
        // Read after the change and within the same queued step, so no later request can come
        // between the two.
        outcome.status = registration->status();
        return outcome;
    });
    whenDone(this, changed, [this](const SelfOutcome& outcome) {
        std::optional<std::string> error;
        if (outcome.error)
            error = platform::localWording("macOS couldn't change this (it works for the packaged app): ", env_.profile) +
                    *outcome.error;
        applySelfStatus(outcome.status, std::move(error));
    });
}

// A status other than enabled shows as off, and passing no error clears the last one.
void StartupModel::applySelfStatus(LoginItemStatus status, std::optional<std::string> error) {
    openAtLogin_ = status == LoginItemStatus::enabled;
    selfError_ = std::move(error);
    Q_EMIT selfChanged();
}

} // namespace kelvo
