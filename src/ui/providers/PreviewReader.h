#pragma once
// What the in-process previewer shows for one file: the picture of an image
// (decoded by the platform's image readers), the start of a text file, or
// else the file's facts. It only ever reads bytes: an executable file (any
// execute bit, or a program or library type) is never decoded, run or
// opened, and only its facts are shown. Files are opened as every other read
// of ours (platform/RegularFile): regular files only, links not followed,
// without waiting (a FIFO or device in a finding cannot hang the window), and
// leaving the access time alone where the kernel permits.
// Blocking file reads; main thread or any thread.
#include "core/model/FileEntry.h"

#include <QImage>
#include <QString>
#include <QVariantList>

namespace kelvo::ui {

struct PreviewContent {
    enum class Kind { image, text, facts };
    Kind kind = Kind::facts;
    QString name;     // the last path component
    QImage image;     // Kind::image: at most maxImageSide on its longer side
    QString text;     // Kind::text: the start of the file
    bool truncated = false;  // Kind::text: the file goes on past `text`
    QVariantList facts;      // always: [{label, value}] in display order
    QString note;            // why only facts are shown, "" when nothing to say
};

inline constexpr int maxImageSide = 1600;
inline constexpr qint64 maxImageBytes = 128LL * 1024 * 1024;  // larger images are not decoded
inline constexpr qint64 textHeadBytes = 16 * 1024;
inline constexpr int textHeadLines = 400;

PreviewContent readPreview(const FileEntry& entry);

} // namespace kelvo::ui
