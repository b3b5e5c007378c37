#pragma once
// A file type's icon from the desktop icon theme, drawn at the item's size:
// `name`, else `fallback`, else the theme's generic file icon. Without a
// theme from the desktop (a bare X server, offscreen), an installed common
// theme is used so rows still show proper icons.
#include <QQuickPaintedItem>

namespace kelvo::ui {

class FileIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY iconChanged)
    Q_PROPERTY(QString fallback READ fallback WRITE setFallback NOTIFY iconChanged)
    // Whether the theme had any of the names (else nothing is drawn).
    Q_PROPERTY(bool found READ found NOTIFY iconChanged)

public:
    explicit FileIcon(QQuickItem* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& n);
    QString fallback() const { return fallback_; }
    void setFallback(const QString& f);
    bool found() const;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void iconChanged();

private:
    QIcon icon() const;
    QString name_;
    QString fallback_;
};

} // namespace kelvo::ui
