/*
 * Translates between QML and the data model's categories: a raw string or a ring index goes in, a
 * Qt colour or title comes out, and unknown input gives a transparent colour or an empty title
 * instead of failing.
 */
#include "ui/format/Categories.h"

#include "core/model/KelvoCategory.h"

namespace kelvo::ui {
namespace {
QColor toQColor(Rgb c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue)); }
// The length is passed because a string_view need not end in a null.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
} // namespace

QStringList Categories::all() const {
    QStringList out;
    for (KelvoCategory c : allCategories) out << text(rawValue(c));
    return out;
}

QColor Categories::color(const QString& raw) const {
    auto c = categoryFromRaw(raw.toStdString());
    return c ? toQColor(kelvo::color(*c)) : QColor(0, 0, 0, 0);
}

QString Categories::title(const QString& raw) const {
    auto c = categoryFromRaw(raw.toStdString());
    return c ? text(kelvo::title(*c)) : QString();
}

QColor Categories::colorOf(int index) {
    if (index < 0 || index >= static_cast<int>(allCategories.size())) return QColor(0, 0, 0, 0);
    return toQColor(kelvo::color(allCategories[static_cast<std::size_t>(index)]));
}

} // namespace kelvo::ui
