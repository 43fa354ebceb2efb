// Draws the window's pictures and synthesises the stone sound, so that the
// art lives in the repository as code and the build embeds what it makes:
//
//   make_resources OUTPUT_FOLDER
//
// writes board.png (432 x 432), stones.png (46 x 230, five frames), icon16.png,
// icon32.png and stone.wav. The drawing code and the click mapping rely on the
// geometry here: a 24-pixel margin, 48-pixel squares with a 1-pixel line after
// each, and stones drawn 46 x 46 one pixel inside their cell.
//
// For high-density screens every picture is drawn a second time at twice the
// size (board@2x.png, stones@2x.png, icon16@2x.png, icon32@2x.png), from the
// same shapes rather than by enlarging the first drawing, so that an edge is
// one screen pixel wide there too. The desktop's icons are drawn into
// hicolor/SIZE/apps (the program) and hicolor/SIZE/mimetypes (its record
// files), each at its own size.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <utility>
#include <vector>

namespace {

const QColor kWood(231, 181, 107);
const QColor kLabelGrey(64, 64, 64);
const QColor kField(0, 107, 66);
const QColor kGrid(0, 53, 13);
const QColor kMark(192, 192, 0);

constexpr int kBoardSize = 432;
constexpr int kFieldFirst = 24;
constexpr int kFieldLast = 406;
constexpr int kPitch = 48;
constexpr int kStoneSize = 46;
// The sizes a desktop's icon theme looks for; each is drawn at its own size.
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A repeatable pseudo-random sequence, so every build makes the same art.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    // In [-1, 1).
    double Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

  private:
    std::uint32_t m_state;
};

int Clamp255(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

QColor Shade(const QColor& base, double factor) {
    return QColor(Clamp255(base.red() * factor), Clamp255(base.green() * factor),
                  Clamp255(base.blue() * factor));
}

// Sets the scale x scale block of device pixels that stands for the pixel
// (x, y) of the picture at its first size.
void SetScaledPixel(QImage& image, int scale, int x, int y, const QColor& color) {
    for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
            image.setPixelColor(scale * x + dx, scale * y + dy, color);
        }
    }
}

// Light brown wood with wavy lighter and darker grain running across. The
// grain is a smooth function of the position, sampled at each device pixel.
void PaintWood(QImage& image, int scale) {
    const int size = kBoardSize * scale;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The centre of the device pixel, in pixels of the first size.
            const double u = (x + 0.5) / scale - 0.5;
            const double v = (y + 0.5) / scale - 0.5;
            const double wave = v + 4.0 * std::sin(u / 41.0) + 2.0 * std::sin(u / 13.0 + v / 29.0);
            const double grain = 0.06 * std::sin(wave * 0.55) + 0.04 * std::sin(wave * 1.7 + 1.3);
            image.setPixelColor(x, y, Shade(kWood, 1.0 + grain));
        }
    }
    // A darker outermost pixel gives the frame an edge.
    const QColor edge = Shade(kWood, 0.62);
    for (int i = 0; i < kBoardSize; ++i) {
        SetScaledPixel(image, scale, i, 0, edge);
        SetScaledPixel(image, scale, i, kBoardSize - 1, edge);
        SetScaledPixel(image, scale, 0, i, edge);
        SetScaledPixel(image, scale, kBoardSize - 1, i, edge);
    }
}

void PaintField(QImage& image, int scale) {
    for (int y = kFieldFirst; y <= kFieldLast; ++y) {
        for (int x = kFieldFirst; x <= kFieldLast; ++x) {
            SetScaledPixel(image, scale, x, y, kField);
        }
    }
    for (int i = kFieldFirst - 1; i <= kFieldLast + 1; ++i) {
        for (int line : {kFieldFirst - 1, kFieldLast + 1}) {
            SetScaledPixel(image, scale, i, line, kLabelGrey);
            SetScaledPixel(image, scale, line, i, kLabelGrey);
        }
    }
    for (int k = 0; k < 7; ++k) {
        const int line = 71 + kPitch * k;
        for (int i = kFieldFirst; i <= kFieldLast; ++i) {
            SetScaledPixel(image, scale, i, line, kGrid);
            SetScaledPixel(image, scale, line, i, kGrid);
        }
    }
    // Dots on the crossings shared by B2, C2, B3, C3 and their mirror images:
    // the device pixels whose centres lie within sqrt(5) pixels of the
    // crossing's centre, which at the first size are the 21 pixels of a
    // rounded 5 x 5 block.
    for (int cx : {119, 311}) {
        for (int cy : {119, 311}) {
            for (int y = (cy - 3) * scale; y < (cy + 4) * scale; ++y) {
                for (int x = (cx - 3) * scale; x < (cx + 4) * scale; ++x) {
                    const double dx = (x + 0.5) / scale - (cx + 0.5);
                    const double dy = (y + 0.5) / scale - (cy + 0.5);
                    if (dx * dx + dy * dy <= 5.0) {
                        image.setPixelColor(x, y, kGrid);
                    }
                }
            }
        }
    }
}

void PaintLabels(QImage& image, int scale) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(16 * scale);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(kLabelGrey);
    const auto scaled = [scale](int x, int y, int width, int height) {
        return QRect(scale * x, scale * y, scale * width, scale * height);
    };
    for (int i = 0; i < 8; ++i) {
        const int cellStart = kFieldFirst + kPitch * i;
        const QRect above = scaled(cellStart, 1, kPitch - 1, kFieldFirst - 3);
        painter.drawText(above, Qt::AlignCenter, QString(QChar('A' + i)));
        const QRect beside = scaled(1, cellStart, kFieldFirst - 3, kPitch - 1);
        painter.drawText(beside, Qt::AlignCenter, QString::number(i + 1));
    }
}

QImage MakeBoard(int scale) {
    QImage image(kBoardSize * scale, kBoardSize * scale, QImage::Format_RGB32);
    PaintWood(image, scale);
    PaintLabels(image, scale);
    PaintField(image, scale);
    return image.convertToFormat(QImage::Format_RGB888);
}

// A shaded disc about 44 pixels across, centred in the frame at top.
void PaintStone(QPainter& painter, int top, bool white) {
    const QRectF disc(1.0, top + 1.0, 44.0, 44.0);
    // A soft shadow on the field below and right of the disc.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 60, 30));
    painter.drawEllipse(disc.translated(0.8, 0.8));

    QRadialGradient body(disc.center() + QPointF(-7, -8), 30, disc.center() + QPointF(-9, -10));
    if (white) {
        body.setColorAt(0.0, QColor(255, 255, 255));
        body.setColorAt(0.55, QColor(238, 238, 234));
        body.setColorAt(1.0, QColor(178, 178, 172));
    } else {
        body.setColorAt(0.0, QColor(110, 110, 110));
        body.setColorAt(0.35, QColor(38, 38, 38));
        body.setColorAt(1.0, QColor(0, 0, 0));
    }
    painter.setBrush(body);
    painter.drawEllipse(disc);
}

// A right triangle with its right angle at (2, 2) of the frame and legs of 6
// pixels: 21 pixels at the first size, and the same triangle in finer steps
// (78 pixels) at twice the size.
void PaintMark(QImage& image, int scale, int top) {
    const int legs = 6 * scale;
    for (int row = 0; row < legs; ++row) {
        for (int column = 0; column < legs - row; ++column) {
            image.setPixelColor(2 * scale + column, top + 2 * scale + row, kMark);
        }
    }
}

QImage MakeStones(int scale) {
    const int size = kStoneSize * scale;
    QImage image(size, 5 * size, QImage::Format_RGB32);
    image.fill(kField);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (scale != 1) {
            painter.scale(scale, scale);
        }
        PaintStone(painter, 1 * kStoneSize, true);
        PaintStone(painter, 2 * kStoneSize, false);
    }
    // Frames 3 and 4 are frames 1 and 2 with the last-move mark.
    for (int frame = 3; frame <= 4; ++frame) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                image.setPixel(x, frame * size + y, image.pixel(x, (frame - 2) * size + y));
            }
        }
        PaintMark(image, scale, frame * size);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

// The four stones of the starting position on a dark teal-green ground.
QImage MakeIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 86, 78));
    const double corner = size / 8.0;
    painter.drawRoundedRect(QRectF(0, 0, size, size), corner, corner);
    const double half = size / 2.0;
    const double inset = size / 16.0;
    const double diameter = half - 1.5 * inset;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const bool white = row == column;
            painter.setBrush(white ? QColor(240, 240, 236) : QColor(16, 16, 16));
            painter.setPen(QPen(white ? QColor(150, 150, 146) : QColor(70, 70, 70), size / 32.0));
            painter.drawEllipse(
                QRectF(column * half + inset, row * half + inset, diameter, diameter));
        }
    }
    return image;
}

// A record file: a sheet of paper with a folded corner, two lines of writing
// and, below them, the four starting stones on the board's green. Edges lie
// on whole pixels so that the small sizes stay crisp.
QImage MakeRecordIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto at = [size](double fraction) { return std::round(size * fraction); };
    const double pen = std::max(1.0, std::round(size / 32.0));
    const double left = at(0.14) + pen / 2;
    const double right = at(0.86) - pen / 2;
    const double top = at(0.03) + pen / 2;
    const double bottom = at(0.97) - pen / 2;
    const double fold = at(0.22);

    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(104, 104, 100), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(QColor(250, 250, 246));
    painter.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    painter.setBrush(QColor(212, 212, 206));
    painter.drawPath(corner);

    if (size >= 32) {
        painter.setPen(QPen(QColor(150, 150, 146), pen, Qt::SolidLine, Qt::FlatCap));
        for (double y : {at(0.16), at(0.26)}) {
            const double lineY = y + pen / 2;
            painter.drawLine(QPointF(left + at(0.08), lineY),
                             QPointF(right - fold - at(0.06), lineY));
        }
    }

    const double side = at(0.5);
    const QRectF field(std::round((size - side) / 2), std::round(bottom - at(0.07) - side), side,
                       side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kField);
    painter.drawRect(field);
    const double half = side / 2;
    const double inset = side / 16;
    const double diameter = half - 1.5 * inset;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const bool white = row == column;
            painter.setBrush(white ? QColor(240, 240, 236) : QColor(16, 16, 16));
            painter.drawEllipse(QRectF(field.left() + column * half + inset,
                                       field.top() + row * half + inset, diameter, diameter));
        }
    }
    return image;
}

void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A wooden click: two damped partials and a little noise under an envelope
// that rises to its peak 30 ms in and dies away by the end.
std::vector<char> MakeStoneSound() {
    constexpr int kRate = 44100;
    constexpr int kChannels = 2;
    constexpr int kFrames = 3703;  // 14,812 data bytes
    constexpr double kPeak = 0.030;
    constexpr double kShape = 3.0;
    const double twoPi = 2.0 * std::numbers::pi;

    std::vector<char> wave;
    const std::uint32_t dataBytes = kFrames * kChannels * 2;
    wave.insert(wave.end(), {'R', 'I', 'F', 'F'});
    PutLittleEndian(wave, 36 + dataBytes, 4);
    wave.insert(wave.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(wave, 16, 4);
    PutLittleEndian(wave, 1, 2);  // PCM
    PutLittleEndian(wave, kChannels, 2);
    PutLittleEndian(wave, kRate, 4);
    PutLittleEndian(wave, kRate * kChannels * 2, 4);
    PutLittleEndian(wave, kChannels * 2, 2);
    PutLittleEndian(wave, 16, 2);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(wave, dataBytes, 4);

    Noise noise(0x5EED);
    for (int i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double r = t / kPeak;
        double envelope = std::pow(r, kShape) * std::exp(kShape * (1.0 - r));
        const int framesLeft = kFrames - i;
        if (framesLeft < 400) {
            envelope *= framesLeft / 400.0;
        }
        const double tone = 0.55 * std::sin(twoPi * 880.0 * t) +
                            0.30 * std::sin(twoPi * 2270.0 * t) + 0.15 * noise.Next();
        const double value = 0.8 * envelope * tone;
        const auto sample = static_cast<std::int16_t>(std::lround(32767.0 * value));
        for (int channel = 0; channel < kChannels; ++channel) {
            PutLittleEndian(wave, static_cast<std::uint16_t>(sample), 2);
        }
    }
    return wave;
}

bool WriteFile(const QString& path, const std::vector<char>& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    // Text needs a font database, which needs a GUI application; no display
    // is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_resources OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "make_resources: cannot create %s\n", argv[1]);
        return 1;
    }
    const std::pair<const char*, QImage> pictures[] = {
        {"board.png", MakeBoard(1)},   {"board@2x.png", MakeBoard(2)},
        {"stones.png", MakeStones(1)}, {"stones@2x.png", MakeStones(2)},
        {"icon16.png", MakeIcon(16)},  {"icon16@2x.png", MakeIcon(32)},
        {"icon32.png", MakeIcon(32)},  {"icon32@2x.png", MakeIcon(64)},
    };
    bool written = true;
    for (const auto& [name, picture] : pictures) {
        written = written && picture.save(out.filePath(name));
    }
    for (int size : kDesktopIconSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/").arg(size);
        written = written && out.mkpath(folder + "apps") && out.mkpath(folder + "mimetypes") &&
                  MakeIcon(size).save(out.filePath(folder + "apps/larkstonefold.png")) &&
                  MakeRecordIcon(size).save(
                      out.filePath(folder + "mimetypes/application-x-larkstonefold-record.png"));
    }
    written = written && WriteFile(out.filePath("stone.wav"), MakeStoneSound());
    if (!written) {
        std::fprintf(stderr, "make_resources: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
