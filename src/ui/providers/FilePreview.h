#pragma once
// The sheets' previewer, standing in for the system's quick look: one per
// sheet, showing one file at a time (chosen by its finding and position or by
// its plan position, so the path stays in C++). Reading happens on the main
// thread when asked; see PreviewReader for what is read and what never is.
#include "ui/providers/PreviewReader.h"

#include <QImage>
#include "app/state/AppModel.h"

#include <QObject>
#include <QQmlEngine>

namespace kelvo::ui {

class FilePreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether a file is being previewed; false once closed.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // "image", "text" or "facts".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool truncated READ truncated NOTIFY changed)
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY changed)

public:
    explicit FilePreview(QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString name() const { return content_.name; }
    QString kind() const;
    QString text() const { return content_.text; }
    bool truncated() const { return content_.truncated; }
    QVariantList facts() const { return content_.facts; }
    QString note() const { return content_.note; }
    QSize imageSize() const { return content_.image.size(); }
    const QImage& image() const { return content_.image; }

    // Item `index` of the finding `findingId`; nothing happens when it is gone.
    Q_INVOKABLE void showFindingItem(kelvo::AppModel* app, const QString& findingId, int index);
    // Entry `index` of the open plan.
    Q_INVOKABLE void showPlanEntry(kelvo::AppModel* app, int index);
    Q_INVOKABLE void close();

    void show(const FileEntry& entry);

Q_SIGNALS:
    void changed();

private:
    bool shown_ = false;
    PreviewContent content_;
};

} // namespace kelvo::ui
