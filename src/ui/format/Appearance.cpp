/*
 * Reads the window colour at construction and again on each palette change seen by the
 * application's event filter, and signals only when dark flips.
 */
#include "ui/format/Appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace kelvo::ui {

Appearance::Appearance(QObject* parent) : QObject(parent) {
    refresh();
    if (qApp) qApp->installEventFilter(this);
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) refresh();
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void Appearance::refresh() {
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    if (dark == dark_) return;
    dark_ = dark;
    Q_EMIT darkChanged();
}

} // namespace kelvo::ui
