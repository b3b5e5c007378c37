#include "ui/TrayIcon.h"

#include "app/AppModel.h"
#include "platform/ByteFormat.h"
#include "ui/Symbols.h"
#include "ui/SymbolTable.h"

#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace kelvo::ui {
namespace {

// The symbol in white on a small blue-to-purple tile, readable on light and
// dark panels alike.
QIcon driveIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, size, size);
        g.setColorAt(0, QColor(10, 132, 255));
        g.setColorAt(1, QColor(175, 82, 222));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.28, size * 0.28);
        QFont f(QString::fromUtf8(iconFontFamily.data(), static_cast<qsizetype>(iconFontFamily.size())));
        f.setPixelSize(int(size * 0.7));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, Symbols::glyphText(QStringLiteral("internaldrive")));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

TrayIcon::TrayIcon(kelvo::AppModel* model, Hooks hooks, QObject* parent)
    : QObject(parent), model_(model), hooks_(std::move(hooks)), menu_(std::make_unique<QMenu>()),
      icon_(std::make_unique<QSystemTrayIcon>()) {
    menu_->addAction(QStringLiteral("Open Kelvo"), this, [this] {
        if (hooks_.openMainWindow) hooks_.openMainWindow();
    });
    menu_->addAction(QStringLiteral("Quit"), this, [this] {
        if (hooks_.quit) hooks_.quit();
    });
    icon_->setContextMenu(menu_.get());
    icon_->setIcon(driveIcon());
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger && hooks_.togglePanel) hooks_.togglePanel();
    });
    connect(model_, &AppModel::breakdownChanged, this, &TrayIcon::refresh);
    refresh();
    icon_->show();
}

TrayIcon::~TrayIcon() = default;

QRect TrayIcon::geometry() const { return icon_->geometry(); }

QString TrayIcon::toolTipFor(qint64 freeBytes) {
    return QString::fromStdString(platform::formatBytes(freeBytes)) + QStringLiteral(" free");
}

void TrayIcon::refresh() { icon_->setToolTip(toolTipFor(model_->breakdown().free)); }

} // namespace kelvo::ui
