/*
 * Loads the icon from the compiled-in resources, where the SVG must be named exactly after the
 * application identifier.
 */
#include "ui/providers/KelvoIcon.h"

#include "platform/desktop/AppIdentity.h"

#include <QString>

namespace kelvo::ui {

QIcon kelvoIcon() {
    const auto id = QString::fromUtf8(platform::kAppId.data(), static_cast<qsizetype>(platform::kAppId.size()));
    return QIcon(QStringLiteral(":/kelvo/") + id + QStringLiteral(".svg"));
}

} // namespace kelvo::ui
