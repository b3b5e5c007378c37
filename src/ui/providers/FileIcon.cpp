/*
 * Looks icons up by name in the current icon theme and paints the first one found. The first
 * FileIcon built settles the theme for the process; after that each call to found() or paint()
 * repeats the lookup, so a changed name needs only a signal and a repaint.
 */
#include "ui/providers/FileIcon.h"

#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QQuickWindow>

namespace kelvo::ui {
namespace {

// Once per process, main thread: a theme when the desktop named none.
void ensureTheme() {
    static bool done = false;
    if (done) return;
    // Set before the search, so when none of these themes is installed later icons do not search
    // the disk again.
    done = true;
    const QString current = QIcon::themeName();
    // hicolor is the base theme others fall back on, so it counts as no theme chosen.
    if (!current.isEmpty() && current != QLatin1String("hicolor")) return;
    for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("Papirus")})
        for (const QString& dir : QIcon::themeSearchPaths())
            if (QDir(dir + QLatin1Char('/') + theme).exists(QStringLiteral("index.theme"))) {
                QIcon::setThemeName(theme);
                return;
            }
}

} // namespace

FileIcon::FileIcon(QQuickItem* parent) : QQuickPaintedItem(parent) { ensureTheme(); }

void FileIcon::setName(const QString& n) {
    if (n == name_) return;
    name_ = n;
    Q_EMIT iconChanged();
    update();
}

void FileIcon::setFallback(const QString& f) {
    if (f == fallback_) return;
    fallback_ = f;
    Q_EMIT iconChanged();
    update();
}

QIcon FileIcon::icon() const {
    // Because the generic names are in this list, found() is also true when neither `name` nor
    // `fallback` matched.
    for (const QString& n : {name_, fallback_, QStringLiteral("application-x-generic"), QStringLiteral("text-x-generic")}) {
        if (n.isEmpty()) continue;
        QIcon i = QIcon::fromTheme(n);
        if (!i.isNull()) return i;
    }
    return {};
}

bool FileIcon::found() const { return !icon().isNull(); }

void FileIcon::paint(QPainter* painter) {
    const QIcon i = icon();
    if (i.isNull()) return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize px(qRound(width() * dpr), qRound(height() * dpr));
    QPixmap pixmap = i.pixmap(px);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The theme may supply a smaller pixmap than asked for, so the source rectangle takes the
    // pixmap's real size.
    painter->drawPixmap(QRectF(0, 0, width(), height()), pixmap, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
}

} // namespace kelvo::ui
