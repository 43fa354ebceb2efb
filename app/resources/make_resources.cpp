// Draws the window's pictures and synthesises the stone sound, so that the
// art lives in the repository as code and the build embeds what it makes:
//
//   make_resources OUTPUT_FOLDER
//
// writes board.png (432 x 432), stones.png (46 x 230, five frames), icon16.png,
// icon32.png and stone.wav. The drawing code and the click mapping rely on the
// geometry here: a 24-pixel margin, 48-pixel squares with a 1-pixel line after
// each, and stones drawn 46 x 46 one pixel inside their cell.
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

// Light brown wood with wavy lighter and darker grain running across.
void PaintWood(QImage& image) {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const double wave = y + 4.0 * std::sin(x / 41.0) + 2.0 * std::sin(x / 13.0 + y / 29.0);
            const double grain = 0.06 * std::sin(wave * 0.55) + 0.04 * std::sin(wave * 1.7 + 1.3);
            image.setPixelColor(x, y, Shade(kWood, 1.0 + grain));
        }
    }
    // A darker outermost pixel gives the frame an edge.
    const QColor edge = Shade(kWood, 0.62);
    for (int i = 0; i < kBoardSize; ++i) {
        image.setPixelColor(i, 0, edge);
        image.setPixelColor(i, kBoardSize - 1, edge);
        image.setPixelColor(0, i, edge);
        image.setPixelColor(kBoardSize - 1, i, edge);
    }
}

void PaintField(QImage& image) {
    for (int y = kFieldFirst; y <= kFieldLast; ++y) {
        for (int x = kFieldFirst; x <= kFieldLast; ++x) {
            image.setPixelColor(x, y, kField);
        }
    }
    for (int i = kFieldFirst - 1; i <= kFieldLast + 1; ++i) {
        for (int line : {kFieldFirst - 1, kFieldLast + 1}) {
            image.setPixelColor(i, line, kLabelGrey);
            image.setPixelColor(line, i, kLabelGrey);
        }
    }
    for (int k = 0; k < 7; ++k) {
        const int line = 71 + kPitch * k;
        for (int i = kFieldFirst; i <= kFieldLast; ++i) {
            image.setPixelColor(i, line, kGrid);
            image.setPixelColor(line, i, kGrid);
        }
    }
    // Dots on the crossings shared by B2, C2, B3, C3 and their mirror images.
    for (int cx : {119, 311}) {
        for (int cy : {119, 311}) {
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (dx * dx + dy * dy <= 5) {
                        image.setPixelColor(cx + dx, cy + dy, kGrid);
                    }
                }
            }
        }
    }
}

void PaintLabels(QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(kLabelGrey);
    for (int i = 0; i < 8; ++i) {
        const int cellStart = kFieldFirst + kPitch * i;
        const QRect above(cellStart, 1, kPitch - 1, kFieldFirst - 3);
        painter.drawText(above, Qt::AlignCenter, QString(QChar('A' + i)));
        const QRect beside(1, cellStart, kFieldFirst - 3, kPitch - 1);
        painter.drawText(beside, Qt::AlignCenter, QString::number(i + 1));
    }
}

QImage MakeBoard() {
    QImage image(kBoardSize, kBoardSize, QImage::Format_RGB32);
    PaintWood(image);
    PaintLabels(image);
    PaintField(image);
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

void PaintMark(QImage& image, int top) {
    // A right triangle of 21 pixels, its right angle at (2, 2) of the frame.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6 - row; ++column) {
            image.setPixelColor(2 + column, top + 2 + row, kMark);
        }
    }
}

QImage MakeStones() {
    QImage image(kStoneSize, 5 * kStoneSize, QImage::Format_RGB32);
    image.fill(kField);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintStone(painter, 1 * kStoneSize, true);
        PaintStone(painter, 2 * kStoneSize, false);
    }
    // Frames 3 and 4 are frames 1 and 2 with the last-move mark.
    for (int frame = 3; frame <= 4; ++frame) {
        for (int y = 0; y < kStoneSize; ++y) {
            for (int x = 0; x < kStoneSize; ++x) {
                image.setPixel(x, frame * kStoneSize + y,
                               image.pixel(x, (frame - 2) * kStoneSize + y));
            }
        }
        PaintMark(image, frame * kStoneSize);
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
    const bool written = MakeBoard().save(out.filePath("board.png")) &&
                         MakeStones().save(out.filePath("stones.png")) &&
                         MakeIcon(16).save(out.filePath("icon16.png")) &&
                         MakeIcon(32).save(out.filePath("icon32.png")) &&
                         WriteFile(out.filePath("stone.wav"), MakeStoneSound());
    if (!written) {
        std::fprintf(stderr, "make_resources: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
