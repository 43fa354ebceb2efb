// make_windows_art: turns the pictures that app/resources/make_resources draws
// into the forms the Windows resource script takes, so that the Windows art
// is the Linux art pixel for pixel:
//
//   make_windows_art PICTURES OUT
//
// reads board.png, board@2x.png, stones.png, stones@2x.png, the icons and
// stone.wav from PICTURES and writes into OUT board.bmp, board@2x.bmp,
// stones.bmp, stones@2x.bmp (24 bits per pixel, as the board view's
// bitmaps are), larkstonefold.ico (16, 32, 48, 64 and 256 pixels) and
// stone.wav.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Put16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// An icon image as Windows keeps it below 256 pixels: a 32-bit
// device-independent bitmap, bottom row first, of twice the height (the
// colours, then a 1-bit mask that here hides nothing, since the colours carry
// their own alpha).
QByteArray IconBitmap(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    QByteArray out;
    Put32(out, 40);
    Put32(out, static_cast<quint32>(size));
    Put32(out, static_cast<quint32>(2 * size));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            Put32(out, row[x]);
        }
    }
    const int maskRowBytes = ((size + 31) / 32) * 4;
    out.append(QByteArray(maskRowBytes * size, '\0'));
    return out;
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray IconFile(const std::vector<QImage>& images) {
    QByteArray header;
    Put16(header, 0);
    Put16(header, 1);
    Put16(header, static_cast<int>(images.size()));
    QByteArray bodies;
    const int start = 6 + 16 * static_cast<int>(images.size());
    for (const QImage& image : images) {
        // The largest picture is kept as PNG, as Windows keeps its own.
        const QByteArray body = image.width() >= 256 ? PngBytes(image) : IconBitmap(image);
        header.append(static_cast<char>(image.width() >= 256 ? 0 : image.width()));
        header.append(static_cast<char>(image.height() >= 256 ? 0 : image.height()));
        header.append('\0');
        header.append('\0');
        Put16(header, 1);
        Put16(header, 32);
        Put32(header, static_cast<quint32>(body.size()));
        Put32(header, static_cast<quint32>(start + bodies.size()));
        bodies.append(body);
    }
    return header + bodies;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_windows_art PICTURES OUT\n", stderr);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QDir in(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_windows_art: cannot create %s\n", argv[2]);
        return 1;
    }
    const auto load = [&](const QString& name) {
        QImage image(in.filePath(name));
        if (image.isNull()) {
            std::fprintf(stderr, "make_windows_art: cannot read %s\n",
                         qPrintable(in.filePath(name)));
            std::exit(1);
        }
        return image;
    };
    bool written = true;
    for (const char* name : {"board", "board@2x", "stones", "stones@2x"}) {
        const QString base = QString::fromLatin1(name);
        // Qt writes 24 bits per pixel for an image without alpha.
        const QImage picture = load(base + ".png").convertToFormat(QImage::Format_RGB32);
        written = written && picture.save(out.filePath(base + ".bmp"), "BMP");
    }
    const std::vector<QImage> icons = {
        load(QStringLiteral("icon16.png")), load(QStringLiteral("icon32.png")),
        load(QStringLiteral("hicolor/48x48/apps/larkstonefold.png")),
        load(QStringLiteral("icon32@2x.png")),
        load(QStringLiteral("hicolor/256x256/apps/larkstonefold.png"))};
    written =
        written && WriteFile(out.filePath(QStringLiteral("larkstonefold.ico")), IconFile(icons));
    QFile::remove(out.filePath(QStringLiteral("stone.wav")));
    written = written && QFile::copy(in.filePath(QStringLiteral("stone.wav")),
                                     out.filePath(QStringLiteral("stone.wav")));
    if (!written) {
        std::fprintf(stderr, "make_windows_art: cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
