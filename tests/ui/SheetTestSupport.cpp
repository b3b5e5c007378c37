// What the sheet and History tests need beyond TestSupport, as the QML
// singleton `SheetSupport` (module KelvoSheetTest): findings with notes,
// plans and History records made from plain descriptions, fixture files
// below the test's home, and a stand-in file manager that records what the
// views asked it to show. Registered when the application object is made,
// so the Quick Test main needs no change; the singleton itself is made on
// first use, once the rig's fixture home and AppModel exist.
#include "UiTestRig.h"
#include "app/state/AppModel.h"
#include "core/model/Rating.h"
#include "platform/places/Home.h"
#include "platform/places/Profile.h"
#include "support/FixtureHome.h"
#include "ui/FileActions.h"
#include "ui/ModelTypes.h"
#include "SupportSingleton.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QQmlEngine>
#include <QVariantMap>

#include <filesystem>
#include <sys/stat.h>

using namespace kelvo;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

class SheetSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList shownItems MEMBER shownItems NOTIFY recorded)
    Q_PROPERTY(QStringList openedFolders MEMBER openedFolders NOTIFY recorded)
    // Whether the stand-in file manager agrees to show items.
    Q_PROPERTY(bool fileManagerAnswers MEMBER fileManagerAnswers NOTIFY recorded)

public:
    QStringList shownItems;
    QStringList openedFolders;
    bool fileManagerAnswers = true;

    ui::FileActions::Hooks hooks() {
        ui::FileActions::Hooks h;
        h.showItem = [this](const QUrl& file, std::function<void(bool)> done) {
            shownItems << file.toString(QUrl::FullyEncoded);
            Q_EMIT recorded();
            done(fileManagerAnswers);
        };
        h.openFolder = [this](const QUrl& folder) {
            openedFolders << folder.toString(QUrl::FullyEncoded);
            Q_EMIT recorded();
        };
        return h;
    }

    AppModel* app = nullptr;  // the rig's model, taken when the singleton is first made
    AppModel& model() { return *app; }

    Q_INVOKABLE QString home() const { return QString::fromStdString(platform::homeFolder()); }
    Q_INVOKABLE QString path(const QString& rel) const { return QString::fromStdString(abs(rel)); }
    // The file URL the views should hand the file manager for a path below home.
    Q_INVOKABLE QString fileUrl(const QString& rel) const {
        return ui::FileActions::fileUrl(abs(rel)).toString(QUrl::FullyEncoded);
    }

    // Findings as TestSupport.setFindings takes them; items may carry a "note".
    Q_INVOKABLE void setFindings(const QVariantList& descriptions) {
        std::vector<Finding> findings = testing::findingsFrom(descriptions, platform::homeFolder());
        // A finding keeps its items largest first: notes are matched by path.
        for (std::size_t f = 0; f < findings.size() && f < static_cast<std::size_t>(descriptions.size()); ++f)
            for (const QVariant& iv : descriptions[static_cast<qsizetype>(f)].toMap().value("items").toList()) {
                const QVariantMap item = iv.toMap();
                if (!item.contains("note")) continue;
                for (FileEntry& e : findings[f].items)
                    if (e.path == abs(item.value("path").toString())) e.note = utf8(item.value("note").toString());
            }
        model().setFindings(std::move(findings));
    }
    // Selects exactly these paths (below home unless absolute).
    Q_INVOKABLE void select(const QStringList& rels) {
        std::set<std::string> s;
        for (const QString& r : rels) s.insert(abs(r));
        model().setSelection(std::move(s));
    }
    Q_INVOKABLE bool isSelected(const QString& rel) { return model().selection().count(abs(rel)) > 0; }
    Q_INVOKABLE int selectionSize() { return static_cast<int>(model().selection().size()); }

    // Opens a plan sheet: [{id, title, symbol, entries: [{path, size, rating?}]}].
    Q_INVOKABLE void openPlan(const QString& title, const QVariantList& sections) {
        CleanPlan plan;
        plan.title = utf8(title);
        for (const QVariant& sv : sections) {
            const QVariantMap s = sv.toMap();
            PlanSection section{utf8(s.value("id").toString()), utf8(s.value("title").toString()),
                                utf8(s.value("symbol").toString()), {}};
            for (const QVariant& ev : s.value("entries").toList()) {
                const QVariantMap e = ev.toMap();
                FileEntry entry;
                entry.path = abs(e.value("path").toString());
                entry.size = e.value("size").toLongLong();
                if (e.contains("rating")) entry.rating = ratingFromRaw(utf8(e.value("rating").toString()));
                section.entries.push_back(std::move(entry));
            }
            plan.sections.push_back(std::move(section));
        }
        model().setSheet(SheetKind::plan(std::move(plan)));
    }

    // Replaces History: [{title, date (ms since the epoch), failed, items: [{path, size, restored}]}],
    // newest first. Nothing is saved.
    Q_INVOKABLE void setHistory(const QVariantList& records) {
        std::vector<CleanRecord> out;
        for (const QVariant& rv : records) {
            const QVariantMap r = rv.toMap();
            CleanRecord record;
            record.title = utf8(r.value("title").toString());
            record.date = Date(std::chrono::milliseconds(r.value("date").toLongLong()));
            record.failed = r.value("failed").toInt();
            for (const QVariant& iv : r.value("items").toList()) {
                const QVariantMap i = iv.toMap();
                record.items.push_back({abs(i.value("path").toString()), "", i.value("size").toLongLong(),
                                        i.value("restored").toBool()});
            }
            out.push_back(std::move(record));
        }
        model().setHistory(std::move(out));
    }
    // `n` items named "many/file-<k>" of 1000 bytes each.
    Q_INVOKABLE QVariantList manyItems(int n) const {
        QVariantList items;
        for (int k = 0; k < n; ++k) items.append(QVariantMap{{"path", QString("many/file-%1").arg(k)}, {"size", 1000}});
        return items;
    }

    // ---- fixture files below home ----
    Q_INVOKABLE QString write(const QString& rel, const QString& text) {
        testing::writeFile(abs(rel), utf8(text));
        return path(rel);
    }
    Q_INVOKABLE void writeBytes(const QString& rel, const QByteArray& bytes) {
        testing::writeFile(abs(rel), bytes.toStdString());
    }
    Q_INVOKABLE bool writeImage(const QString& rel, int w, int h) {
        std::filesystem::create_directories(std::filesystem::path(abs(rel)).parent_path());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 220));
        return image.save(QString::fromStdString(abs(rel)), "PNG");
    }
    Q_INVOKABLE void makeExecutable(const QString& rel) { ::chmod(abs(rel).c_str(), 0755); }
    Q_INVOKABLE bool makeFifo(const QString& rel) { return ::mkfifo(abs(rel).c_str(), 0644) == 0; }
    Q_INVOKABLE void mkdir(const QString& rel) { std::filesystem::create_directories(abs(rel)); }
    Q_INVOKABLE bool exists(const QString& rel) const {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(abs(rel), ec));
    }
    Q_INVOKABLE void remove(const QString& rel) {
        std::error_code ec;
        std::filesystem::remove(abs(rel), ec);
    }
    Q_INVOKABLE QString read(const QString& rel) const { return QString::fromStdString(testing::readFile(abs(rel))); }
    // Names in the fixture Trash's files folder.
    Q_INVOKABLE QStringList trashNames() const {
        QStringList names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(platform::currentProfile().homeTrashFiles(), ec))
            names << QString::fromStdString(e.path().filename().string());
        names.sort();
        return names;
    }

    Q_INVOKABLE void resetRecords() {
        shownItems.clear();
        openedFolders.clear();
        fileManagerAnswers = true;
        Q_EMIT recorded();
    }

Q_SIGNALS:
    void recorded();

private:
    static std::string abs(const QString& rel) {
        const std::string r = utf8(rel);
        return !r.empty() && r.front() == '/' ? r : platform::homeFolder() + "/" + r;
    }
};

SheetSupport* support = nullptr;  // main thread; lives as long as the process

void registerSheetSupport() {
    support = testing::registerSupportSingleton<SheetSupport>("KelvoSheetTest", "SheetSupport");
    ui::FileActions::setInstance(new ui::FileActions(support->hooks(), support));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerSheetSupport)

#include "SheetTestSupport.moc"
