/*
 * Hands QML's calls to the platform layer's text functions, converting between QString and
 * std::string; only count relies on Qt, through the default QLocale.
 */
#include "ui/format/Format.h"

#include "platform/places/ByteFormat.h"
#include "platform/places/PathText.h"
#include "platform/places/Wording.h"

#include <QLocale>

namespace kelvo::ui {
namespace {
QString text(const std::string& s) { return QString::fromStdString(s); }
} // namespace

QString Format::bytes(qint64 bytes) const { return text(platform::formatBytes(bytes)); }

QString Format::count(qint64 n) const { return QLocale().toString(n); }

QString Format::path(const QString& path) const { return text(platform::displayPath(path.toStdString())); }

// The parameter hides the helper text() here, hence the direct conversion.
QString Format::words(const QString& text) const {
    return QString::fromStdString(platform::localWording(text.toStdString()));
}

} // namespace kelvo::ui
