/*
 * Turns a file, encoded bytes or a pasted image into bytes ready to store, with a thumbnail and
 * the size as shown. Prepare() reads, checks and makes the thumbnail in that order, and the first
 * error stops the later steps. Pictures are judged by content, not by file name, and their
 * dimensions are checked before they are decoded. The functions keep no shared state: each opens
 * its own reader over the bytes.
 */
#include "pictures/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>

namespace {

// Rounds up, so that a file one byte over 100 MB is reported as 101 MB and not as the limit
// itself.
QString Megabytes(qint64 bytes) {
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + QStringLiteral(" MB");
}

// The reader for bytes in memory; the buffer must outlive it. Qt refuses by default to decode a
// picture of more than 128 MB, a PNG of about 33 megapixels; the largest picture taken, decoded at
// 16 bits a channel (8 bytes a pixel), must fit.
void OpenReader(QBuffer& buffer, QImageReader& reader) {
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setAutoTransform(true);
    // 64,000,000 pixels at 8 bytes are 488.3 MB; the division drops the fraction, so one is added,
    // giving 489.
    reader.setAllocationLimit(static_cast<int>(PictureFile::MaxPixels * 8 / (1024 * 1024) + 1));
}

} // namespace

PreparedPicture PictureFile::Prepare(const PictureSource& source) {
    PreparedPicture out;
    out.name = source.name;
    QByteArray bytes = source.bytes;
    // A path wins over bytes, and bytes over an image. A source with none of them goes on with
    // empty bytes, which Check() reports.
    if (!source.path.isEmpty()) {
        out.error = ReadFile(source.path, bytes);
    } else if (bytes.isEmpty() && !source.image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!source.image.save(&buffer, "PNG"))
            out.error = QStringLiteral("the picture could not be made into a PNG file.");
    }
    QByteArray format;
    if (out.IsGood())
        out.error = Check(bytes, format);
    if (out.IsGood())
        out.error = MakeThumb(bytes, out);
    if (out.IsGood())
        out.image = bytes;
    return out;
}

QString PictureFile::ReadFile(const QString& path, QByteArray& bytes) {
    // A pipe or a device would keep the reading waiting, or never end.
    const QFileInfo info(path);
    // A path that doesn't exist passes on to open(), whose error text then tells the user why.
    if (info.exists() && !info.isFile())
        return QStringLiteral("it is not a file that can be read as a picture.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the file could not be read (%1).").arg(file.errorString());
    if (file.size() > MaxFileBytes)
        return QStringLiteral("the file is too large (%1; pictures of up to %2 are taken).")
            .arg(Megabytes(file.size()), Megabytes(MaxFileBytes));
    // One byte more than is taken, in case the file grew since it was measured.
    bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("the file could not be read (%1).").arg(file.errorString());
    if (bytes.size() > MaxFileBytes)
        return QStringLiteral("the file is too large (pictures of up to %1 are taken).")
            .arg(Megabytes(MaxFileBytes));
    return {};
}

// The tests go from cheap to costly, and each relies on the one before: the size is asked only of
// a known format, the markers are walked only for a picture of acceptable size.
QString PictureFile::Check(const QByteArray& bytes, QByteArray& format) {
    if (bytes.isEmpty())
        return QStringLiteral("the file is empty.");
    format = FormatOf(bytes);
    if (format.isEmpty())
        return QStringLiteral("it is not a JPEG, PNG or WebP picture.");
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader;
    OpenReader(buffer, reader);
    const QSize size = reader.size();
    if (!size.isValid())
        return QStringLiteral("the picture is damaged and could not be read.");
    // Widened before multiplying: 100,000 x 100,000 would overflow an int.
    if (static_cast<qint64>(size.width()) * size.height() > MaxPixels)
        return QStringLiteral("the picture is too large (%1 × %2 pixels; pictures of up to %3 megapixels are "
                              "taken).")
            .arg(size.width())
            .arg(size.height())
            .arg(MaxPixels / 1000000);
    if (format == "jpeg" && !IsCompleteJpeg(bytes))
        return QStringLiteral("the picture is incomplete: the file ends before the picture does.");
    return {};
}

QString PictureFile::MakeThumb(const QByteArray& bytes, PreparedPicture& out) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader;
    OpenReader(buffer, reader);
    const QSize size = reader.size();
    // Decoding at the thumbnail's size lets a JPEG skip most of its work.
    if (size.width() > ThumbSide || size.height() > ThumbSide)
        reader.setScaledSize(size.scaled(ThumbSide, ThumbSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage thumb = reader.read();
    if (thumb.isNull())
        return QStringLiteral("the picture is damaged and could not be read.");
    // The reader's size is the one before turning. This bit is set for every quarter turn, 270
    // degrees and mirrored ones included, so a 4000 x 3000 photo held upright is recorded as 3000
    // x 4000.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    out.width = turned ? size.height() : size.width();
    out.height = turned ? size.width() : size.height();
    QBuffer thumbBuffer(&out.thumb);
    thumbBuffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so a thumbnail with an alpha channel is kept as PNG.
    const bool saved =
        thumb.hasAlphaChannel() ? thumb.save(&thumbBuffer, "PNG") : thumb.save(&thumbBuffer, "JPEG", 85);
    return saved ? QString() : QStringLiteral("its thumbnail could not be made.");
}

QByteArray PictureFile::FormatOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return format == "jpeg" || format == "png" || format == "webp" ? format : QByteArray();
}

// Hops from marker to marker without decoding. Outside coded data `pos` must stand on an 0xFF at
// the top of the loop; each way back there keeps to that, and running out of bytes anywhere means
// the picture is cut short.
bool PictureFile::IsCompleteJpeg(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qsizetype pos = 2;
    while (pos < n) {
        if (data[pos] != 0xFF)
            return false;
        while (pos < n && data[pos] == 0xFF) // fill bytes
            ++pos;
        if (pos >= n)
            return false;
        const unsigned char marker = data[pos++];
        if (marker == 0xD9) // end of image; whatever follows (a camera's trailer) is not ours to judge
            return true;
        // These markers stand alone, with no length after them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (pos + 2 > n)
            return false;
        // The length is big-endian and counts its own two bytes, so less than 2 is invalid: 00 10
        // is 16, and adding it to `pos` lands on the next marker.
        const int length = (data[pos] << 8) | data[pos + 1];
        if (length < 2 || pos + length > n)
            return false;
        pos += length;
        if (marker != 0xDA) // start of scan: the coded data follows up to the next marker
            continue;
        // Scans the coded data for a real marker. A progressive JPEG has several scans, so finding
        // one returns to the outer loop, with `pos` on its 0xFF, instead of ending the walk.
        for (;;) {
            const void* ff = std::memchr(data + pos, 0xFF, static_cast<size_t>(n - pos));
            if (!ff)
                return false;
            pos = static_cast<const unsigned char*>(ff) - data;
            if (pos + 1 >= n)
                return false;
            // FF 00 is a data byte, skipped as a pair. After FF FF only one byte is skipped, since
            // the second FF may itself begin a marker.
            const unsigned char next = data[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                pos += 2; // a stuffed byte or a restart marker: still coded data
            else if (next == 0xFF)
                ++pos;
            else
                break;
        }
    }
    return false;
}

// Applies no checks of its own beyond the reader's allocation limit.
QImage PictureFile::Decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader;
    OpenReader(buffer, reader);
    return reader.read();
}

// Only "jpeg" differs from its extension; an unknown format gives an empty string, without a dot.
QString PictureFile::Extension(const QByteArray& bytes) {
    const QByteArray format = FormatOf(bytes);
    return format == "jpeg"   ? QStringLiteral(".jpg")
           : format.isEmpty() ? QString()
                              : QLatin1Char('.') + QString::fromLatin1(format);
}
