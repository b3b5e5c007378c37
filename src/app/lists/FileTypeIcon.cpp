/*
 * Picks icon names from one stat, which follows symbolic links, and otherwise from the file name;
 * a path that cannot be read is treated as a file.
 */
#include "app/lists/FileTypeIcon.h"

#include <QMimeDatabase>

#include <sys/stat.h>

namespace kelvo {

FileIconNames fileIconNames(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return {QStringLiteral("folder"), QStringLiteral("inode-directory")};
    static const QMimeDatabase db;  // thread-safe to query
    const QMimeType type = db.mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    QString generic = type.genericIconName();
    // The default type means the name matched nothing.
    if (type.isDefault() || generic.isEmpty()) generic = QStringLiteral("application-x-generic");
    return {type.iconName(), generic};
}

} // namespace kelvo
