#include "ui/Preferences.h"

#include "platform/places/Profile.h"

#include <QSettings>

namespace kelvo::ui {
namespace {
const QString onboardedKey = QStringLiteral("onboarded");
}

QString Preferences::storePath() {
    const std::string folder = platform::currentProfile().settingsDir();
    if (folder.empty()) return {};  // no usable home: keep the flag in memory only
    return QString::fromStdString(folder) + QStringLiteral("/Kelvo.conf");
}

Preferences::Preferences(QObject* parent) : QObject(parent) {
    const QString path = storePath();
    if (path.isEmpty()) return;
    QSettings store(path, QSettings::IniFormat);
    onboarded_ = store.value(onboardedKey, false).toBool();
}

void Preferences::setOnboarded(bool value) {
    if (value == onboarded_) return;
    onboarded_ = value;
    if (const QString path = storePath(); !path.isEmpty()) {
        QSettings store(path, QSettings::IniFormat);
        store.setValue(onboardedKey, value);
        store.sync();  // a failed write is not reported; the flag still holds for this run
    }
    Q_EMIT onboardedChanged();
}

} // namespace kelvo::ui
