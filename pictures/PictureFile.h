#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Where a picture comes from: a file chosen or dropped, or an image pasted (its encoded bytes
// when the clipboard offers them, else the image itself).
struct PictureSource {
    QString name; // what the user is told about it: the file's name, or "Pasted picture"
    QString path;
    QByteArray bytes;
    QImage image;
};

// A picture read and checked, ready to store: the bytes as given, its thumbnail and its size as
// shown; or, when it can't be used, why not.
struct PreparedPicture {
    QString name;
    QString error; // empty when the picture can be stored
    QByteArray image;
    QByteArray thumb;
    int width = 0;
    int height = 0;
    bool IsGood() const { return error.isEmpty(); }
};

// Reads and checks pictures and makes their thumbnails. Thread-safe: the strip runs it off the
// window's thread.
class PictureFile {
public:
    static constexpr qint64 MaxFileBytes = 100LL * 1024 * 1024;
    static constexpr qint64 MaxPixels = 64LL * 1000 * 1000;
    static constexpr int ThumbSide = 256;

    static PreparedPicture Prepare(const PictureSource& source);
    // The picture's format from its content ("jpeg", "png", "webp"); empty for anything else.
    static QByteArray FormatOf(const QByteArray& bytes);
    // True when a JPEG's markers run from its start to its end marker. The decoder fills a JPEG
    // that stops short with grey and calls it a success; this is how a cut one is told apart.
    static bool IsCompleteJpeg(const QByteArray& bytes);
    // The whole picture, turned as its camera meant it; a null image when it can't be decoded.
    static QImage Decode(const QByteArray& bytes);
    // The file name extension that suits the picture's format, with its dot.
    static QString Extension(const QByteArray& bytes);

private:
    static QString ReadFile(const QString& path, QByteArray& bytes);
    static QString Check(const QByteArray& bytes, QByteArray& format);
    static QString MakeThumb(const QByteArray& bytes, PreparedPicture& out);
};
