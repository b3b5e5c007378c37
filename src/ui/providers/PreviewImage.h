#pragma once
// Draws a FilePreview's picture, fitted into the item and centred, keeping
// its proportions. It only draws.
#include <QPointer>
#include <QQuickPaintedItem>

namespace kelvo::ui {

class FilePreview;

class PreviewImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelvo::ui::FilePreview* preview READ preview WRITE setPreview NOTIFY previewChanged)

public:
    explicit PreviewImage(QQuickItem* parent = nullptr);

    FilePreview* preview() const { return preview_; }
    void setPreview(FilePreview* p);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void previewChanged();

private:
    QPointer<FilePreview> preview_;
};

} // namespace kelvo::ui
