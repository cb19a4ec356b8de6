/*
 * Runs a small effect graph on the GPU and compares it pixel by pixel with the same arithmetic
 * done on the CPU. A frame goes from the picture through blur, tone curve and blend, where it
 * meets a copy of the untouched picture, and ends in a read-back and, in one test, a view. The
 * view's fill modes are checked both as drawn frames and as plain scale factors. The last test
 * builds and drops the graph many times and looks for GL objects or memory left behind.
 */
#include "video_engine/filters/QNTGaussianBlurFilter.h"
#include "video_engine/filters/QNTTwoInputFilters.h"
#include "video_engine/gl/QNTVBGPUView.h"
#include "video_engine/sources/QNTVBToneCurveGenerator.h"
#include "video_engine/tests/EngineFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

/// Looks each channel up in the tone-curve texture at slot 1, at the middle of its texel.
const QString kToneCurveShader = QStringLiteral(
    "varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; highp float at(highp float v) { "
    "return (v * 255.0 + 0.5) / 256.0; } void main() { lowp vec4 c = texture2D(tex1, texCoord); gl_FragColor = "
    "vec4(texture2D(tex2, vec2(at(c.r), 0.5)).r, texture2D(tex2, vec2(at(c.g), 0.5)).g, texture2D(tex2, "
    "vec2(at(c.b), 0.5)).b, c.a); }");
// Averages all four channels of the two inputs, alpha included, which is what the last step of
// reference() repeats.
const QString kHalfBlend = QStringLiteral(
    "varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void main() { gl_FragColor = "
    "mix(texture2D(tex1, texCoord), texture2D(tex2, texCoord), 0.5); }");

QByteArray curveFile() {
    // The curves differ from one another, so a mix-up of the channels would change the colours and
    // fail the comparison.
    return toneCurveFile({{{0, 0}, {96, 140}, {255, 255}},
                          {{0, 20}, {255, 235}},
                          {{0, 0}, {128, 110}, {255, 255}},
                          {{0, 0}, {255, 255}}},
                         4);
}

/// What the graph below computes, on the CPU.
QImage reference(const QImage& image, const std::vector<std::uint8_t>& table) {
    // These must agree with the radius and sigma of a blur filter made without arguments, since
    // that is what the graph uses.
    const auto w = QNTGaussianBlurFilter::weights(4, 2.0);
    const QImage blurred = blurStageOnCpu(blurStageOnCpu(image, true, w), false, w);
    QImage out(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb b = blurred.pixel(x, y), o = image.pixel(x, y);
            // The table holds four bytes per level with blue first, hence offsets 2, 1 and 0 for
            // red, green and blue: red level 96 is read at 96 * 4 + 2 = 386.
            const auto lut = [&](int v, int channel) { return table[static_cast<std::size_t>(v) * 4 + channel]; };
            const int r = lut(qRed(b), 2), g = lut(qGreen(b), 1), bl = lut(qBlue(b), 0);
            // Adding 1 before halving rounds a half upwards: 100 and 101 give 202 / 2 = 101. Alpha
            // skips the table, as the tone-curve shader passes it through.
            out.setPixel(x, y,
                         qRgba((r + qRed(o) + 1) / 2, (g + qGreen(o) + 1) / 2, (bl + qBlue(o) + 1) / 2,
                               (qAlpha(b) + qAlpha(o) + 1) / 2));
        }
    }
    return out;
}

/// A picture, a two-pass blur, a tone curve and a blend with the picture, into a read-back and a view.
struct BeautyLikeGraph {
    // Members are built in this order, and the picture and the curve need the registry and the
    // image, so those two must stay first.
    QNTVBSourceRegistry graph;
    QImage image = patternImage(40, 28);
    std::shared_ptr<QNTVBPicture> picture = QNTVBPicture::create(image, graph);
    std::shared_ptr<QNTVBToneCurveGenerator> curve = QNTVBToneCurveGenerator::create(curveFile(), graph);
    std::shared_ptr<QNTGaussianBlurFilter> blur = makeNode<QNTGaussianBlurFilter>();
    std::shared_ptr<QNTTwoSourceFilter> tone =
        makeNode<QNTTwoSourceFilter>(QNTFilterBase::kDefaultVertexShader, kToneCurveShader);
    std::shared_ptr<QNTTwoSourceFilter> blend =
        makeNode<QNTTwoSourceFilter>(QNTFilterBase::kDefaultVertexShader, kHalfBlend);
    Readback readback;

    BeautyLikeGraph() {
        tone->setSources({curve});
        // The copy shares the picture's texture, so the blend reads the original pixels without a
        // second upload.
        blend->setSources({picture->copy(graph)});
        for (const auto& filter : std::initializer_list<std::shared_ptr<QNTFilterBase>>{blur, tone, blend}) {
            filter->setStartTime(0);
            filter->setEndTime(0);
        }
        // Everything behind the blur is linked here, and the picture only in frame(), so the first
        // frame finds the whole chain in place.
        blur->addTarget(tone);
        tone->addTarget(blend);
        blend->addTarget(readback.transverter);
    }
    void frame() {
        for (const auto& filter : std::initializer_list<std::shared_ptr<QNTFilterBase>>{blur, tone, blend})
            filter->setCurrentCMTime(FrameTime::zero());
        // Linking the picture already sends a frame, so the first call must not push as well, or
        // two frames would be drawn. Later calls find the link made and push the picture again.
        if (picture->targets().empty())
            picture->addTarget(blur);
        else
            picture->processImage();
    }
};

} // namespace

TEST(Pipeline, blurToneCurveAndBlendMatchTheCpu) {
    BeautyLikeGraph graph;
    graph.frame();
    ASSERT_EQ(graph.readback.frames, 1);
    // The tolerance of 3 levels leaves room for rounding in the blur, the lookup and the blend.
    EXPECT_LE(largestDifference(graph.readback.last, reference(graph.image, graph.curve->table())), 3);
}

TEST(Pipeline, theViewShowsTheSameFrameInEachFillMode) {
    BeautyLikeGraph graph;
    auto view = makeNode<QNTVBGPUView>();
    graph.blend->addTarget(view);
    const QImage expected = reference(graph.image, graph.curve->table());
    // Stretched into a view of the frame's own size, the view shows the frame, top row at the top.
    view->setFillMode(QNTVBGPUView::Stretch);
    view->setFrame(QSizeF(40, 28), 1);
    graph.frame();
    EXPECT_LE(largestDifference(view->lastDrawnFrame(), expected), 3);
    // Kept as the base for the counts at the end of the test; taking the frame from the mailbox
    // does not lower it.
    const int posted = view->mailbox()->posted();
    EXPECT_GE(posted, 1);
    EXPECT_EQ(view->mailbox()->take().size(), QSize(40, 28));
    // Fitted into a square view: black bands above and below, the frame whole between them.
    view->setFillMode(QNTVBGPUView::PreserveAspectRatio);
    view->setFrame(QSizeF(40, 40), 1);
    graph.frame();
    const QImage fitted = view->lastDrawnFrame();
    EXPECT_EQ(fitted.pixelColor(20, 2), QColor(Qt::black));
    // A frame 28 rows high in a view of 40 leaves 12 rows, 6 above and 6 below, so the picture
    // starts at row 6.
    EXPECT_LE(largestDifference(fitted.copy(0, 6, 40, 28), expected), 3);
    // Filled: the sides are cut off, nothing of the background shows.
    view->setFillMode(QNTVBGPUView::PreserveAspectRatioAndFill);
    graph.frame();
    const QImage filled = view->lastDrawnFrame();
    // Filling scales by 40 / 28, which makes the frame about 57 pixels wide and cuts some 8.6 from
    // each side, so even the corners show picture.
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39)})
        EXPECT_NE(filled.pixelColor(corner), QColor(Qt::black)) << corner.x() << "," << corner.y();
    // While the context is disabled frames are drawn but not presented.
    auto& context = QNTVBGPUContext::sharedImageProcessingContext();
    context.disable();
    graph.frame();
    // The two are the fitted and the filled frame; the one drawn just now is not counted.
    EXPECT_EQ(view->mailbox()->posted(), posted + 2);
    // The context is shared by the whole process, so it has to be enabled again before other tests
    // present frames.
    context.enable();
    graph.frame();
    EXPECT_EQ(view->mailbox()->posted(), posted + 3);
}

TEST(Pipeline, fillModesScaleTheQuad) {
    struct Case {
        int mode;
        QSizeF frame, view;
        float sx, sy;
    };
    // Fitting 1280x720 into 320x480 gives 320x180, and 180 / 480 = 0.375 of the height. Filling
    // gives a width of 480 * 1280 / 720 = 853.3, which is 8/3 of 320. Mode 0 stretches, and an
    // unknown mode such as 7 does the same.
    for (const Case& c : {Case{1, {1280, 720}, {320, 480}, 1, 0.375F}, Case{2, {1280, 720}, {320, 480}, 8 / 3.0F, 1},
                          Case{0, {1280, 720}, {320, 480}, 1, 1}, Case{2, {100, 100}, {320, 480}, 1.5F, 1},
                          Case{1, {100, 100}, {320, 480}, 1, 2 / 3.0F}, Case{7, {100, 100}, {320, 480}, 1, 1}}) {
        const auto [sx, sy] = QNTVBGPUView::quadScale(c.mode, c.frame, c.view);
        EXPECT_NEAR(sx, c.sx, 1e-5) << c.mode;
        EXPECT_NEAR(sy, c.sy, 1e-5) << c.mode;
    }
}

TEST(Pipeline, aThousandGraphsBuiltAndTornDownGiveEverythingBack) {
    const auto residentKilobytes = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The line reads like "VmRSS:   51234 kB": the six characters of the label are
            // dropped, and the first word left is the number.
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
        return 0LL;
    };
    const auto cycle = [] {
        BeautyLikeGraph graph;
        graph.frame();
        graph.graph.removeAllSource();
    };
    for (int i = 0; i < 50; ++i) // warm the caches and the driver
        cycle();
    // Releases may still be queued, so the queue is drained before each count; otherwise objects
    // about to go would be counted as live.
    runSynchronouslyOnContextQueue([] {});
    const auto objects = gl_objects::live();
    const auto before = residentKilobytes();
    for (int i = 0; i < 1000; ++i)
        cycle();
    runSynchronouslyOnContextQueue([] {});
    EXPECT_EQ(gl_objects::live(), objects);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers keep freed memory aside for their reports, so resident memory says nothing there.
    static_cast<void>(before);
#else
    // One 40x28 image at four bytes a pixel is 4480 bytes, so losing a single one per graph would
    // add about 4375 kB and break this limit of 4096.
    EXPECT_LT(residentKilobytes() - before, 4 * 1024) << "kB grown over a thousand graphs";
#endif
}
