#include "media_kit/room/LiveVideo.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QVideoSink>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace std::chrono_literals;

namespace {

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

/// Seven bars of 75 % colour, as a studio's test card has them, in a picture of the size with rows wider than the
/// picture; `full` codes them in the whole 0 to 255 span.
Frame colourBars(int width, int height, bool full) {
    Frame frame(av_frame_alloc());
    frame->format = full ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->color_range = full ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(frame.get(), 64) < 0)
        return nullptr;
    // Studio-range Y', Cb, Cr of white, yellow, cyan, green, magenta, red and blue.
    constexpr int bars[7][3] = {{180, 128, 128}, {162, 44, 142}, {131, 156, 44}, {112, 72, 58},
                                {84, 184, 198},  {65, 100, 212}, {35, 212, 114}};
    auto level = [full](int value, bool luma) {
        if (!full)
            return value;
        return luma ? (value - 16) * 255 / 219 : 128 + (value - 128) * 255 / 224;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(level(bars[x * 7 / width][0], true));
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < (height + 1) / 2; ++y)
            for (int x = 0; x < (width + 1) / 2; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] =
                    static_cast<std::uint8_t>(level(bars[std::min(6, x * 2 * 7 / width)][plane], false));
    return frame;
}

/// A VideoOutput fed through its sink beside one of our views fed from a feed, each at the same size and fill.
class LiveVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!LiveVideo::drawsDirectly())
            GTEST_SKIP() << "the scene does not draw with OpenGL";
        view.resize(2 * kWidth, kHeight);
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view.engine());
        component.setData(R"(
import QtQuick
import QtMultimedia
import Chengyutai.MediaKit
Item {
    property int mode: 2
    VideoOutput { objectName: "sinkOutput"; width: parent.width / 2; height: parent.height; fillMode: parent.mode }
    LiveVideo { objectName: "liveVideo"; x: parent.width / 2; width: parent.width / 2; height: parent.height
                fillMode: parent.mode }
}
)",
                          QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setSize(QSizeF(2 * kWidth, kHeight));
        root->setParentItem(view.contentItem());
        output = root->findChild<QQuickItem*>("sinkOutput");
        live = root->findChild<LiveVideo*>("liveVideo");
        ASSERT_TRUE(output && live);
        sink = output->property("videoSink").value<QVideoSink*>();
        ASSERT_TRUE(sink);
        live->setFeed(&feed);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    void TearDown() override {
        if (live)
            live->setFeed(nullptr);
    }

    /// The window once it has drawn what it was handed.
    QImage drawn() {
        QTest::qWait(50);
        return view.grabWindow();
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 240;
    QQuickView view;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* output = nullptr;
    LiveVideo* live = nullptr;
    QVideoSink* sink = nullptr;
    PictureFeed feed;
};

TEST_F(LiveVideoTest, DrawsTheDecodersPlanesAsTheSinksOutputDoesInEachFillMode) {
    struct Case {
        int mode;
        QSize size;
        bool full;
    };
    // Odd sizes, wider and taller than the view, in both ranges.
    const Case cases[] = {{LiveVideo::Crop, {187, 111}, false},
                          {LiveVideo::Fit, {187, 111}, false},
                          {LiveVideo::Stretch, {187, 111}, true},
                          {LiveVideo::Crop, {95, 301}, true},
                          {LiveVideo::Fit, {95, 301}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.size.width() << " x " << c.size.height()
                                        << (c.full ? ", full range" : ""));
        root->setProperty("mode", c.mode);
        // The sink's output is shown the bars in studio range: the same colours coded in the whole span must look
        // the same.
        Frame bars = colourBars(c.size.width(), c.size.height(), c.full);
        Frame studio = colourBars(c.size.width(), c.size.height(), false);
        ASSERT_TRUE(bars && studio);
        ASSERT_GT(bars->linesize[0], c.size.width()) << "rows wider than the picture";
        sink->setVideoFrame(VideoOutput::toVideoFrame(studio.get()));
        feed.put(bars.get());
        const QImage shot = drawn().convertToFormat(QImage::Format_RGB32);
        const qreal scale = shot.width() / (2.0 * kWidth);
        // Pixel by pixel, each half against the other, where the picture is flat: at the bars' edges the two filter
        // chroma a little differently, and mix the neighbours' colours in their own ways.
        auto difference = [](QRgb a, QRgb b) {
            return std::max(
                {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        };
        auto theirs = [&](int x, int y) {
            return shot.pixel(int(std::clamp(x, 0, kWidth - 1) * scale), int(std::clamp(y, 0, kHeight - 1) * scale));
        };
        int far = 0, total = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                bool flat = true;
                for (int d = -3; d <= 3 && flat; ++d)
                    flat = difference(theirs(x, y), theirs(x + d, y)) <= 12 &&
                           difference(theirs(x, y), theirs(x, y + d)) <= 12;
                if (!flat)
                    continue;
                far += difference(theirs(x, y), shot.pixel(int((x + kWidth) * scale), int(y * scale))) > 12 ? 1 : 0;
                ++total;
            }
        }
        EXPECT_GT(total, kWidth * kHeight / 2) << "most of the picture is flat";
        if (far * 100 > total) {
            EXPECT_TRUE(saveScreenshot(shot, QString("live-video-%1.png").arg(c.mode)));
        }
        EXPECT_LE(far * 100, total) << far << " of " << total << " pixels differ by more than 12";
    }
}

TEST_F(LiveVideoTest, LetsGoOfEveryPictureItHasDrawn) {
    const int before = PictureFeed::held();
    for (int i = 0; i < 120; ++i) {
        Frame bars = colourBars(187, 111, i % 2 == 0);
        feed.put(bars.get());
        if (i % 10 == 0)
            (void)drawn();
        // The feed's picture and the one the node draws, at most.
        ASSERT_LE(PictureFeed::held() - before, 2) << "after " << i + 1 << " pictures";
    }
    feed.clear();
    EXPECT_TRUE(waitUntil(
        [&] {
            (void)drawn();
            return PictureFeed::held() == before;
        },
        5s))
        << PictureFeed::held() - before << " pictures still held";
}

} // namespace
