// The drawing on a high-density screen (device pixel ratio 2): the pictures
// drawn at twice the size keep the board's geometry, and the view composes and
// shows the board from them, as sharp as at scale 1 and as large as ever in
// the window's own pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "app/larkstonefold_view.h"
#include "app_test_support.h"
#include "flow/shared_state.h"
#include "record/document.h"

namespace {

const QRgb kField = qRgb(0, 107, 66);
const QRgb kMarkYellow = qRgb(192, 192, 0);

QImage Picture(const char* name) {
    return QImage(QStringLiteral(":/larkstonefold/") + QString::fromLatin1(name))
        .convertToFormat(QImage::Format_RGB32);
}

QImage StoneFrame(int frame) {
    return Picture("stones@2x.png").copy(0, 92 * frame, 92, 92);
}

QImage Enlarged(const QImage& image) {
    return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

class HighDensityTest : public testing::Test {
  protected:
    void SetUp() override {
        m_view.OnInitialUpdate();
        g_modeText.Set("");
    }

    // The block of 46 x 46 window pixels at (left, top), in device pixels.
    static QImage Block(const QImage& picture, int left, int top) {
        return picture.convertToFormat(QImage::Format_RGB32).copy(2 * left, 2 * top, 92, 92);
    }

    MessageRecorder m_messages;
    CLarkstonefoldDoc m_document;
    ViewWithoutFrame m_frameless{m_document};
    CLarkstonefoldView& m_view = m_frameless.View();
};

}  // namespace

TEST(HighDensityPictures, FieldGridAndBorderLieWhereTheyLieAtScaleOne) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    const QImage single = Picture("board.png");
    const QImage twice = Picture("board@2x.png");
    ASSERT_EQ(single.size(), QSize(432, 432));
    ASSERT_EQ(twice.size(), QSize(864, 864));
    // From the border line at 23 to the one at 407, every pixel of the first
    // picture is a 2 x 2 block of the same colour in the second, but near the
    // four dots, which are drawn rounder there.
    const auto nearDot = [](int x, int y) {
        return (std::abs(x - 119) <= 3 || std::abs(x - 311) <= 3) &&
               (std::abs(y - 119) <= 3 || std::abs(y - 311) <= 3);
    };
    int different = 0;
    for (int y = 23; y <= 407; ++y) {
        for (int x = 23; x <= 407; ++x) {
            if (nearDot(x, y)) {
                continue;
            }
            for (int d = 0; d < 4; ++d) {
                different += twice.pixel(2 * x + d % 2, 2 * y + d / 2) != single.pixel(x, y);
            }
        }
    }
    EXPECT_EQ(different, 0);

    const QImage stones = Picture("stones@2x.png");
    ASSERT_EQ(stones.size(), QSize(92, 460));
    EXPECT_EQ(CountPixels(stones.copy(0, 0, 92, 92), kField), 92 * 92);
    // The mark: the same right triangle in finer steps, on frames 3 and 4.
    const int markPixels[] = {0, 0, 0, 78, 78};
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(CountPixels(StoneFrame(frame), kMarkYellow), markPixels[frame]) << frame;
    }
    EXPECT_EQ(StoneFrame(3).copy(0, 20, 92, 72), StoneFrame(1).copy(0, 20, 92, 72));
}

TEST_F(HighDensityTest, BoardIsComposedFromThePicturesAtTwiceTheSize) {
    ASSERT_TRUE(m_view.Controller().Game().m_board.PlayMove(Move{6, 5}));  // black F5 flips E5
    m_view.DrawBoard();
    const QImage picture = m_view.LastComposedImage();
    EXPECT_EQ(picture.size(), QSize(864, 864));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(Block(picture, 169, 169), StoneFrame(1));  // white D4
    EXPECT_EQ(Block(picture, 217, 169), StoneFrame(2));  // black E4
    EXPECT_EQ(Block(picture, 217, 217), StoneFrame(2));  // black E5
    EXPECT_EQ(Block(picture, 265, 217), StoneFrame(4));  // black F5, marked
    EXPECT_EQ(CountPixels(picture, kMarkYellow), 78);
    EXPECT_EQ(Block(picture, 265, 265), Block(Picture("board@2x.png"), 265, 265));
}

TEST_F(HighDensityTest, StoneEdgesAreAsSharpAsAtScaleOne) {
    m_view.DrawBoard();
    const double edge = WhiteStoneEdgeWidth(Block(m_view.LastComposedImage(), 169, 169));
    EXPECT_LT(edge, 0.75);
    // What the screen would show from the first picture: edges twice as wide.
    const QImage enlarged = Enlarged(Picture("stones.png").copy(0, 46, 46, 46));
    EXPECT_GT(WhiteStoneEdgeWidth(enlarged), 0.9);
}

TEST_F(HighDensityTest, WindowShowsTheComposedPictureUnscaledAtTheSameLogicalPlaces) {
    m_view.resize(604, 432);
    const QImage window = m_view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(window.size(), QSize(1208, 864));
    const QImage composed = m_view.LastComposedImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(composed.size(), QSize(864, 864));
    EXPECT_EQ(window.copy(0, 0, 864, 864), composed.copy(0, 0, 864, 864));
    // Sizes and places in the window's own pixels are those of scale 1.
    EXPECT_EQ(m_view.size(), QSize(604, 432));
    EXPECT_EQ(m_view.m_btnNext->geometry(), QRect(522, 399, 67, 21));
}
