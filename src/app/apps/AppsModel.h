#pragma once
// The Applications screen's state: the installed applications (listed off
// the main thread and published before any is measured), their sizes filling
// in one by one with at most four measurings at once, the search, the selected
// application and its leftovers, and the uninstall plan handed to AppModel's
// sheet, from where the review sheet, the clean-up and History take over.
//
// One model per visit of the screen: the view makes it and calls load(), so
// the listing and the measuring start over each time; nothing is stored. Main
// thread only. Work runs on the environment's pool and comes back through
// watchers owned by the model: a model that has gone away receives nothing,
// and no further measuring starts.
//
// The list model's rows are the applications that match the search (all of
// them while it is empty), in name order.
#include "app/state/AppModel.h"
#include "core/apps/AppInfo.h"
#include "core/model/FileEntry.h"
#include "platform/desktop/AppCatalogue.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace kelvo {

// What the screen reads from the world; main passes none (the defaults),
// tests their own.
struct AppsEnvironment {
    // Null: the catalogue of the profile in force when load() runs.
    std::shared_ptr<const platform::AppCatalogue> catalogue;
    // Allocated bytes of one application; blocking, on the pool.
    std::function<std::int64_t(const std::string&)> measure;
    // The leftovers of (identifier, name); blocking, on the pool.
    std::function<std::vector<FileEntry>(const std::string&, const std::string&)> findLeftovers;
    // Not owned; must outlive the work. Null: the global pool.
    QThreadPool* pool = nullptr;
};

class AppsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(kelvo::AppModel* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The selected application, for the detail pane.
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedBundleID READ selectedBundleID NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedPath READ selectedPath NOTIFY selectedChanged)  // for display, "~" for home
    Q_PROPERTY(QByteArray selectedIcon READ selectedIcon NOTIFY iconsChanged)
    // Its row among the rows shown; -1 when it is not among them or none is selected.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    // Its size, or 0 while it is not measured; the leftovers' sum; both together.
    Q_PROPERTY(qint64 appSize READ appSize NOTIFY selectedChanged)
    Q_PROPERTY(qint64 leftoversSize READ leftoversSize NOTIFY leftoversChanged)
    Q_PROPERTY(qint64 totalSize READ totalSize NOTIFY leftoversChanged)
    // Whether the detail pane warns of removing one of the system's own applications.
    Q_PROPERTY(bool appleWarning READ appleWarning NOTIFY selectedChanged)
    // What the identifier is called where the user reads it.
    Q_PROPERTY(QString identifierName READ identifierName CONSTANT)
    Q_PROPERTY(bool loadingLeft READ loadingLeft NOTIFY leftoversChanged)
    // Each {name (last path component), note, path (for display), size}, largest first.
    Q_PROPERTY(QVariantList leftovers READ leftoversValue NOTIFY leftoversChanged)

public:
    enum Role {
        nameRole = Qt::UserRole + 1,
        bundleIDRole,
        sizeRole,        // qint64; 0 until measured
        sizeKnownRole,   // whether it has been measured
        iconRole,        // the icon's bytes; empty when none was read
        selectedRole,    // the row's application is the selected one
    };
    Q_ENUM(Role)

    explicit AppsModel(QObject* parent = nullptr);
    AppsModel(AppsEnvironment env, QObject* parent = nullptr);
    ~AppsModel() override;

    // The environment models made by QML start with; tests set theirs before
    // the screen is made. Main thread.
    static void setDefaultEnvironment(AppsEnvironment env);

    AppModel* app() const { return app_; }
    void setApp(AppModel* app);
    bool loading() const { return loading_; }
    QString search() const { return search_; }
    void setSearch(const QString& text);
    int count() const { return static_cast<int>(filtered_.size()); }

    const std::vector<AppInfo>& apps() const { return apps_; }
    const std::optional<AppInfo>& selected() const { return selected_; }
    const std::vector<FileEntry>& leftovers() const { return leftovers_; }
    bool loadingLeft() const { return loadingLeft_; }
    // Selects the first listed application with that path; none: clears.
    void setSelected(const std::string& path);

    bool hasSelection() const { return selected_.has_value(); }
    QString selectedName() const;
    QString selectedBundleID() const;
    QString selectedPath() const;
    QByteArray selectedIcon() const;
    int selectedRow() const;
    qint64 appSize() const;
    qint64 leftoversSize() const;
    qint64 totalSize() const { return appSize() + leftoversSize(); }
    bool appleWarning() const;
    QString identifierName() const;
    QVariantList leftoversValue() const;

    // Lists, publishes, then measures, reading the icons alongside. Again
    // while it runs: starts over, and the earlier run's results are dropped.
    Q_INVOKABLE void load();
    // Selects the application of row `row` of the rows shown; -1 clears.
    Q_INVOKABLE void select(int row);
    // "Review & Uninstall…": the plan of the selected application and the
    // leftovers found so far, opened as AppModel's sheet. Nothing without a
    // selection or an AppModel.
    Q_INVOKABLE void uninstall();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void appChanged();
    void loadingChanged();
    void searchChanged();
    void countChanged();
    void selectedChanged();
    void selectedRowChanged();
    void leftoversChanged();
    void iconsChanged();

private:
    void publish(std::vector<AppInfo> apps, unsigned run);
    void measureNext(unsigned run);
    void sizeMeasured(const std::string& path, std::int64_t size, unsigned run);
    void iconsRead(std::vector<QByteArray> icons, unsigned run);
    void changeSelected(std::optional<AppInfo> next);
    void searchLeftovers();
    void refilter();
    int rowOf(std::size_t appIndex) const;

    AppsEnvironment env_;
    std::shared_ptr<const platform::AppCatalogue> catalogue_;  // of the current run
    QPointer<AppModel> app_;
    unsigned run_ = 0;  // moves on with each load(); results of earlier runs are dropped

    std::vector<AppInfo> apps_;       // name order
    std::vector<QString> names_;      // apps_' names as shown, for the search
    std::vector<QByteArray> icons_;   // parallel to apps_; empty until read
    std::vector<std::size_t> filtered_;  // indices into apps_ of the rows shown
    std::optional<AppInfo> selected_;
    std::vector<FileEntry> leftovers_;
    bool loadingLeft_ = false;
    QString search_;
    bool loading_ = true;
    std::size_t cursor_ = 0;  // the next application to measure
};

} // namespace kelvo
