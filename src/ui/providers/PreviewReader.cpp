/*
 * Builds the preview of one file, starting with its facts and going on to an image or text where
 * the type allows. readPreview() checks in a fixed order: what the path is, whether it opens, its
 * type, whether it is a program, then image, then text. Each check that ends the preview returns
 * what has been gathered, with the kind still `facts`. The head read to find the type is used
 * again for the image or the text, so the file is opened once and read forwards.
 */
#include "ui/providers/PreviewReader.h"

#include "app/lists/HistoryText.h"
#include "app/state/QtDate.h"
#include "platform/places/ByteFormat.h"
#include "platform/places/PathText.h"
#include "platform/files/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QVariantMap>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::ui {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

QVariantMap fact(const QString& label, const QString& value) {
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

// Closes the descriptor on every way out.
struct Fd {
    // -1 means nothing to close. A copy would close the same descriptor twice, so keep this in one
    // place.
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads up to `limit` bytes; stops early at the end of the file or on an error.
QByteArray readUpTo(int fd, qint64 limit) {
    QByteArray out;
    char buf[64 * 1024];
    while (out.size() < limit) {
        // Never asks for more than is left: a limit of 100 KiB is read as at most 65536 bytes,
        // then 36864.
        const qint64 want = std::min<qint64>(sizeof buf, limit - out.size());
        const ssize_t n = ::read(fd, buf, static_cast<size_t>(want));
        // A signal can interrupt the read before any byte arrives; that is neither the end of the
        // file nor a failure, so it tries again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, n);
    }
    return out;
}

bool isProgramType(const QMimeType& type) {
    for (const char* name : {"application/x-executable", "application/x-sharedlib", "application/x-elf",
                             "application/x-pie-executable", "application/x-shellscript", "application/x-desktop",
                             "application/vnd.microsoft.portable-executable", "application/x-ms-dos-executable",
                             "application/x-msdownload", "application/x-appimage"})
        if (type.inherits(QString::fromLatin1(name))) return true;
    return false;
}

QString kindOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return QStringLiteral("Folder");
    if (S_ISLNK(st.st_mode)) return QStringLiteral("Symbolic link");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("Named pipe");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("Socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("Device");
    return QStringLiteral("File");
}

// The start of a text file when `head` looks like text (no NUL, valid UTF-8
// apart from a character cut at the end); empty otherwise.
std::optional<QString> textHead(QByteArray head, bool more) {
    if (head.contains('\0')) return std::nullopt;
    // A multi-byte character may be cut by the read limit: drop its start.
    if (more) {
        // Counts the continuation bytes at the end, then drops them with their lead byte. A
        // three-byte character cut after E2 82 gives cut = 1 and loses two bytes. A whole
        // character at the end is dropped as well, which costs one character at most.
        int cut = 0;
        while (cut < 4 && cut < head.size() && (static_cast<unsigned char>(head[head.size() - 1 - cut]) & 0xC0) == 0x80)
            ++cut;
        if (cut < head.size() && (static_cast<unsigned char>(head[head.size() - 1 - cut]) & 0xC0) == 0xC0)
            head.chop(cut + 1);
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder's result is lazy: storing it in a QString runs the decoding, so hasError() must
    // come after this line.
    QString out = decode(head);
    if (decode.hasError()) return std::nullopt;
    return out;
}

} // namespace

PreviewContent readPreview(const FileEntry& entry) {
    PreviewContent c;
    c.name = text(platform::lastComponent(entry.path));
    c.facts.append(fact(QStringLiteral("Where"), text(platform::displayPath(platform::parentOf(entry.path)))));
    c.facts.append(fact(QStringLiteral("Size"), text(platform::formatBytes(entry.size))));
    if (entry.modified) c.facts.append(fact(QStringLiteral("Modified"), abbreviatedDateTime(toQDateTime(*entry.modified))));

    // lstat() describes a link itself and not its target, so a link ends at the regular-file test
    // below.
    struct stat st {};
    if (::lstat(entry.path.c_str(), &st) != 0) {
        c.note = QStringLiteral("This item is no longer there.");
        return c;
    }
    static const QMimeDatabase db;
    if (!S_ISREG(st.st_mode)) {
        // Links are shown as what they are, never followed into a device or pipe.
        c.facts.prepend(fact(QStringLiteral("Kind"), kindOf(st)));
        return c;
    }
    const bool executableBit = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;

    // Opened as every read of ours is: the preview leaves the access time
    // alone, which the old-file and old-download findings go by.
    Fd file;
    struct stat opened {};
    file.fd = platform::openRegularFile(entry.path, opened);
    if (file.fd < 0) {
        c.facts.prepend(fact(QStringLiteral("Kind"), QStringLiteral("File")));
        c.note = QStringLiteral("No preview: the file cannot be read.");
        return c;
    }
    // This moves the descriptor past the head; the image branch reads on from there.
    const QByteArray head = readUpTo(file.fd, textHeadBytes);
    const QMimeType type = db.mimeTypeForFileNameAndData(c.name, head);
    c.facts.prepend(fact(QStringLiteral("Kind"), type.comment().isEmpty() ? type.name() : type.comment()));

    // Tested after the head is read, because the type depends on it, and before the image and text
    // branches, so a script with an execute bit is not shown as text.
    if (executableBit || isProgramType(type)) {
        c.note = QStringLiteral("Programs are not previewed.");
        return c;
    }

    // An image type with no installed reader goes on to the text test, so it may still be shown as
    // text or end with its facts.
    if (type.name().startsWith(QLatin1String("image/")) &&
        QImageReader::supportedMimeTypes().contains(type.name().toLatin1())) {
        if (opened.st_size > maxImageBytes) {
            c.note = QStringLiteral("No preview: the image is too large.");
            return c;
        }
        // Joins the head to the rest of the file. The limit counts the head too, so a file that
        // grows after the size test still stays within maxImageBytes.
        QByteArray bytes = head + readUpTo(file.fd, maxImageBytes - head.size());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Asks the reader to scale while decoding, which saves memory: 4000 by 3000 comes out as
        // 1600 by 1200.
        if (size.isValid() && (size.width() > maxImageSide || size.height() > maxImageSide))
            reader.setScaledSize(size.scaled(maxImageSide, maxImageSide, Qt::KeepAspectRatio));
        QImage image = reader.read();
        if (image.isNull()) {
            c.note = QStringLiteral("No preview: the image cannot be read.");
            return c;
        }
        // Catches images whose reader gave no size beforehand or did not scale as asked.
        if (image.width() > maxImageSide || image.height() > maxImageSide)
            image = image.scaled(maxImageSide, maxImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Prefers the size the reader reported, so a picture shrunk for display is still listed as
        // 4000 × 3000.
        c.facts.append(fact(QStringLiteral("Dimensions"),
                            QStringLiteral("%1 \u00D7 %2").arg(size.isValid() ? size.width() : image.width())
                                .arg(size.isValid() ? size.height() : image.height())));
        c.kind = PreviewContent::Kind::image;
        c.image = std::move(image);
        return c;
    }

    const bool more = opened.st_size > head.size();
    // The default type means the database did not recognise the file, so its bytes decide whether
    // it is text.
    if (type.inherits(QStringLiteral("text/plain")) || type.isDefault()) {
        if (std::optional<QString> t = textHead(head, more)) {
            // Keep at most textHeadLines lines.
            qsizetype at = -1;
            int lines = 0;
            bool cut = false;
            while ((at = t->indexOf(QLatin1Char('\n'), at + 1)) >= 0)
                if (++lines == textHeadLines) {
                    // Cutting at the newline that ends the last allowed line keeps that line whole
                    // and drops the newline itself.
                    t->truncate(at);
                    cut = true;
                    break;
                }
            c.kind = PreviewContent::Kind::text;
            c.text = *t;
            c.truncated = more || cut;
            return c;
        }
    }
    // Reached by other types and by supposed text that failed to decode: facts only, without a
    // note.
    return c;
}

} // namespace kelvo::ui
