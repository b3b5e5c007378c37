/*
 * Holds the preview of one file and tells its observers when it changes. Both lookups end in
 * show(), which reads the file before it emits, so observers see the new content complete. A
 * lookup that finds no entry leaves the current preview as it was.
 */
#include "ui/providers/FilePreview.h"

#include "app/state/AppModel.h"

namespace kelvo::ui {

FilePreview::FilePreview(QObject* parent) : QObject(parent) {}

QString FilePreview::kind() const {
    switch (content_.kind) {
    case PreviewContent::Kind::image: return QStringLiteral("image");
    case PreviewContent::Kind::text: return QStringLiteral("text");
    case PreviewContent::Kind::facts: return QStringLiteral("facts");
    }
    return QStringLiteral("facts");
}

void FilePreview::showFindingItem(kelvo::AppModel* app, const QString& findingId, int index) {
    if (!app) return;
    if (std::optional<FileEntry> e = app->findingItem(findingId.toStdString(), index)) show(*e);
}

void FilePreview::showPlanEntry(kelvo::AppModel* app, int index) {
    if (!app) return;
    if (std::optional<FileEntry> e = app->planEntry(index)) show(*e);
}

void FilePreview::show(const FileEntry& entry) {
    content_ = readPreview(entry);
    shown_ = true;
    Q_EMIT changed();
}

void FilePreview::close() {
    if (!shown_) return;
    shown_ = false;
    // Resetting the content also lets go of the decoded image; kind() is then "facts" again.
    content_ = PreviewContent{};
    Q_EMIT changed();
}

} // namespace kelvo::ui
