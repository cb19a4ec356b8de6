/*
 * Checks when filters with several inputs draw, and what they draw, with movies and pictures whose
 * deliveries the tests trigger by hand. Slot 0 carries the main picture from the head of the
 * chain, and the sources given to setSources fill the slots after it, except in the static filter,
 * where they begin at slot 0. A main frame waits for a slot whose movie can still deliver, but not
 * for a still, nor for a movie that has ended or is outside its window. The order of clock,
 * deliveries and frame counts in a test is therefore part of what it checks.
 */
#include "video_engine/filters/QNTMultipleSourceFilters.h"
#include "video_engine/filters/QNTTwoInputFilters.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// An even mix shows in a single pixel whether both slots were drawn: red 200 and blue 200 give 100
// of each.
const QString kBlend = QStringLiteral(
    "varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void main() { gl_FragColor = "
    "mix(texture2D(tex1, texCoord), texture2D(tex2, texCoord), 0.5); }");

/// A chain head that pushes a picture at slot 0 with a time, as a movie would.
struct Main {
    QNTVBSourceRegistry graph;
    // Not connected to the graph here, unlike the movies from make(); the tests deliver its frames
    // themselves.
    std::shared_ptr<TestMovie> movie = makeNode<TestMovie>(QColor(200, 0, 0));

    /// A movie source of the graph.
    std::shared_ptr<TestMovie> make(QColor colour) {
        auto made = makeNode<TestMovie>(colour);
        made->contactToContext(graph);
        return made;
    }
    // The clock moves before the main movie delivers, so the filter already has the new time when
    // it decides whether it is in range. Swapping the two calls would judge each frame by the time
    // of the one before.
    void frame(const std::shared_ptr<QNTFilterBase>& filter, double seconds) {
        filter->setCurrentCMTime(FrameTime::fromSeconds(seconds));
        movie->deliver(FrameTime::fromSeconds(seconds));
    }
};

} // namespace

TEST(TwoInputFilter, aStillAtSlotOneNeverHoldsAFrame) {
    Main main;
    auto filter = makeNode<QNTTwoSourceFilter>(QNTFilterBase::kDefaultVertexShader, kBlend);
    auto probe = makeNode<Probe>();
    filter->addTarget(probe);
    // The picture is handed over once and never delivers again, so each of the three main frames
    // has to be drawn with what slot 1 already holds.
    filter->setSources({QNTVBPicture::create(patternImage(4, 4), main.graph)});
    filter->setEndTime(10);
    main.movie->addTarget(filter);
    for (int i = 0; i < 3; ++i)
        main.frame(filter, i * 0.1);
    EXPECT_EQ(probe->frames(), 3);
}

TEST(TwoInputFilter, waitsForItsMovieAndCarriesTheMainTime) {
    Main main;
    auto second = main.make(QColor(0, 0, 200));
    auto filter = makeNode<QNTTwoSourceFilter>(QNTFilterBase::kDefaultVertexShader, kBlend);
    Readback readback;
    filter->addTarget(readback.transverter);
    filter->setSources({second});
    // Nothing in the test starts this movie: setSources has done it.
    EXPECT_TRUE(second->reading);
    filter->setEndTime(10);
    main.movie->addTarget(filter);
    // No frame from the movie at slot 1 yet: the main frame waits.
    main.frame(filter, 0.5);
    EXPECT_EQ(readback.frames, 0);
    // The waiting frame is drawn as soon as slot 1 is filled. The result carries 0.5 s, the time
    // of the main frame, and not the 0.4 s of the movie that released it.
    second->deliver(FrameTime::fromSeconds(0.4));
    EXPECT_EQ(readback.frames, 1);
    EXPECT_EQ(readback.lastTime, FrameTime::fromSeconds(0.5));
    EXPECT_EQ(readback.last.pixelColor(2, 2), QColor(100, 0, 100));
    // The movie pulled by the clock delivers along with the main frame.
    second->frameDue = true;
    main.frame(filter, 0.6);
    EXPECT_EQ(readback.frames, 2);
}

TEST(TwoInputFilter, anInputThatCanNeverDeliverDoesNotFreezeIt) {
    // Each entry pairs a label, shown when the check fails, with the change that stops the movie
    // from delivering. The change is applied after the filter is wired up, so the filter has to
    // notice it while running.
    struct Case {
        const char* what;
        std::function<void(TestMovie&)> make;
    };
    const std::vector<Case> cases{
        {"outside its own window", [](TestMovie& movie) { movie.setStart(FrameTime::make(100, 1)); }},
        {"ended", [](TestMovie& movie) { movie.end(); }},
        {"never loaded", [](TestMovie&) {}},
    };
    for (const Case& c : cases) {
        Main main;
        auto second = main.make(QColor(0, 0, 200));
        auto filter = makeNode<QNTTwoSourceFilter>(QNTFilterBase::kDefaultVertexShader, kBlend);
        auto probe = makeNode<Probe>();
        filter->addTarget(probe);
        filter->setSources({second});
        filter->setEndTime(10);
        main.movie->addTarget(filter);
        // The label also selects the setup. The first two cases get a real texture in slot 1
        // before the movie falls silent; the last gets texture 0, which is no texture in OpenGL,
        // and its own change does nothing.
        if (std::string(c.what) != "never loaded")
            second->deliver(FrameTime::fromSeconds(0)); // it had a texture once
        else
            onContext([&] { filter->setInputTexture(0, 1); });
        // Counting from here leaves out anything the setup itself sent on, so only the three main
        // frames below are judged.
        const int before = probe->frames();
        c.make(*second);
        for (int i = 1; i <= 3; ++i)
            main.frame(filter, i * 0.1);
        EXPECT_EQ(probe->frames(), before + 3) << c.what;
    }
}

TEST(TwoInputFilter, outsideItsRangeHandsSlotZeroOnForEveryFrame) {
    Main main;
    auto second = main.make(QColor(0, 0, 200));
    auto filter = makeNode<QNTTwoSourceFilter>(QNTFilterBase::kDefaultVertexShader, kBlend);
    auto probe = makeNode<Probe>();
    filter->addTarget(probe);
    filter->setSources({second});
    // The main frames at 1.0 and 1.1 s come before this start, so the filter has nothing to draw
    // yet.
    filter->setStartTime(5);
    filter->setEndTime(10);
    main.movie->addTarget(filter);
    second->deliver(FrameTime::zero());
    main.frame(filter, 1.0);
    main.frame(filter, 1.1);
    EXPECT_EQ(probe->frames(), 2);
    // The same texture name proves that slot 0 was passed on as it is, not copied or blended into
    // a new one.
    EXPECT_EQ(probe->lastTexture, main.movie->outputTexture());
}

TEST(ThreeInputFilter, waitsForTheThirdSlotOnlyOnceInRange) {
    const QString three = QStringLiteral(
        "varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; uniform sampler2D tex3; void "
        "main() { gl_FragColor = (texture2D(tex1, texCoord) + texture2D(tex2, texCoord) + texture2D(tex3, "
        "texCoord)) / 3.0; }");
    Main main;
    auto second = main.make(QColor(0, 0, 210));
    auto third = main.make(QColor(0, 90, 0));
    auto filter = makeNode<QNTThreeSourceFilter>(QNTFilterBase::kDefaultVertexShader, three);
    Readback readback;
    filter->addTarget(readback.transverter);
    filter->setSources({second, third});
    filter->setEndTime(10);
    main.movie->addTarget(filter);
    second->deliver(FrameTime::zero());
    third->deliver(FrameTime::zero());
    // Both movies have already delivered, so this frame is drawn at once. The shader averages the
    // three inputs: red 200 / 3 rounds to 67, green 90 / 3 is 30 and blue 210 / 3 is 70.
    main.frame(filter, 0.1);
    EXPECT_EQ(readback.frames, 1);
    EXPECT_EQ(readback.last.pixelColor(1, 1), QColor(67, 30, 70));
    // In range now: slot 2 is waited for too.
    second->deliver(FrameTime::fromSeconds(0.2));
    // Drawing the last frame used up the earlier deliveries. Slots 0 and 1 are fresh again, but
    // the count stays at 1 until slot 2 brings a new frame as well.
    main.movie->deliver(FrameTime::fromSeconds(0.2));
    EXPECT_EQ(readback.frames, 1);
    third->deliver(FrameTime::fromSeconds(0.2));
    EXPECT_EQ(readback.frames, 2);
    // Its end stops slot 2 being waited for.
    third->end();
    second->deliver(FrameTime::fromSeconds(0.3));
    // No third delivery follows this time: once its movie has ended, slots 0 and 1 are enough.
    main.movie->deliver(FrameTime::fromSeconds(0.3));
    EXPECT_EQ(readback.frames, 3);
}

TEST(MultipleSourceFilter, waitsForEverySlotThatCanDeliver) {
    const QString four = QStringLiteral(
        "varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; uniform sampler2D tex3; uniform "
        "sampler2D tex4; void main() { gl_FragColor = texture2D(tex1, texCoord) * 0.25 + texture2D(tex2, texCoord) * "
        "0.25 + texture2D(tex3, texCoord) * 0.25 + texture2D(tex4, texCoord) * 0.25; }");
    Main main;
    auto first = main.make(QColor(0, 0, 200));
    auto still = QNTVBPicture::create(patternImage(4, 4), main.graph);
    auto late = main.make(QColor(0, 200, 0));
    // The window opens at 50 s, far after the main frames at 1.0 and 1.1 s, so slot 3 is never due
    // in this test.
    late->setStart(FrameTime::make(50, 1));
    auto filter = makeNode<QNTMultipleSourceFilter>(QNTFilterBase::kDefaultVertexShader, four);
    auto probe = makeNode<Probe>();
    filter->addTarget(probe);
    filter->setSources({first, still, late});
    filter->setEndTime(100);
    main.movie->addTarget(filter);
    late->deliver(FrameTime::zero());
    main.frame(filter, 1.0);
    EXPECT_EQ(probe->frames(), 0); // slot 1's movie has not delivered
    first->deliver(FrameTime::fromSeconds(1.0));
    EXPECT_EQ(probe->frames(), 1); // the still and the movie outside its window hold nothing back
    first->end();
    // Slot 1 held back the previous main frame until it delivered. Now that its movie has ended,
    // this one goes straight through.
    main.frame(filter, 1.1);
    EXPECT_EQ(probe->frames(), 2);
}

TEST(MultipleSourceFilter, takesNoMoreSourcesThanItHasSlots) {
    QNTVBSourceRegistry graph;
    std::vector<std::shared_ptr<QNTVBOutputBase>> sources;
    sources.reserve(12);
    for (int i = 0; i < 12; ++i)
        sources.push_back(QNTVBPicture::create(patternImage(2, 2), graph));
    auto filter = makeNode<QNTMultipleSourceFilter>();
    filter->setSources(sources);
    // Slot 0 is kept for the main picture, so of the twelve sources only seven fit, in slots 1 to
    // 7. The source at index 6 gets slot 7, and the one at index 7 is left without a target.
    EXPECT_EQ(filter->sources().size(), 7U);
    EXPECT_TRUE(sources[7]->targets().empty());
    EXPECT_EQ(sources[6]->targetTextureIndices(), std::vector<int>{7});
    // The checks on the pictures' targets come before this, because the same pictures are now
    // offered to a second filter.
    auto statics = makeNode<QNTMultipleStaticSourceFilter>();
    statics->setSources(sources);
    // With no main picture to leave room for, the sources start at slot 0 and eight of them fit.
    EXPECT_EQ(statics->sources().size(), 8U);
    onContext([&] { filter->setInputTexture(5, 9); }); // a slot that does not exist changes nothing
}

TEST(MultipleStaticSourceFilter, drawsOncePerTickWhenEveryPictureIsThere) {
    // Samples the first and fourth slots only, so the green and blue pictures have to be present
    // but do not show in the result.
    const QString shader = QStringLiteral(
        "varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex4; void main() { gl_FragColor = "
        "mix(texture2D(tex1, texCoord), texture2D(tex4, texCoord), 0.5); }");
    QNTVBSourceRegistry graph;
    std::vector<std::shared_ptr<QNTVBOutputBase>> pictures;
    for (QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::white)}) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(colour);
        pictures.push_back(QNTVBPicture::create(image, graph));
    }
    auto filter = makeNode<QNTMultipleStaticSourceFilter>(QNTFilterBase::kDefaultVertexShader, shader);
    Readback readback;
    filter->addTarget(readback.transverter);
    filter->setEndTime(10);
    filter->setSources(pictures);
    EXPECT_EQ(readback.frames, 0); // no tick yet
    filter->setCurrentCMTime(FrameTime::fromSeconds(1));
    // Two pictures are processed within the same tick, yet only one frame comes out of the filter.
    std::static_pointer_cast<QNTVBPicture>(pictures[0])->processImage();
    std::static_pointer_cast<QNTVBPicture>(pictures[1])->processImage();
    EXPECT_EQ(readback.frames, 1);
    // Red from slot 0 and white from slot 3 are mixed evenly: red stays 255, while green and blue
    // become 127.5, rounded to 128.
    EXPECT_EQ(readback.last.pixelColor(2, 2), QColor(255, 128, 128));
}

TEST(MultiplePrimitiveFilter, eachFilterKeepsItsOwnValuesForItsPrograms) {
    // Writes p straight into the red channel, so the pixel reveals the value used. The texture is
    // multiplied by zero and adds nothing to the colour.
    const QString progress = QStringLiteral(
        "varying highp vec2 texCoord; uniform sampler2D tex1; uniform highp float p; void main() { gl_FragColor = "
        "vec4(p, 0.0, 0.0, 1.0) + 0.0 * texture2D(tex1, texCoord); }");
    // Compiled once inside the GL context and then given to both filters. A uniform's value
    // belongs to the program, so whatever one filter sets stays there until the other overwrites
    // it.
    const auto program = onContext([&] {
        return QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(
            QNTFilterBase::kDefaultVertexShader, progress);
    });
    Main main;
    std::vector<Readback> outs(2);
    std::vector<std::shared_ptr<QNTMultiplePrimitiveFilter>> filters;
    for (int i = 0; i < 2; ++i) {
        auto filter = makeNode<QNTMultiplePrimitiveFilter>();
        filter->setPrograms({program});
        filter->setEndTime(10);
        filter->addTarget(outs[static_cast<std::size_t>(i)].transverter);
        main.movie->addTarget(filter);
        filters.push_back(filter);
    }
    filters[0]->setCurrentCMTime(FrameTime::fromSeconds(2)); // p = 0.2
    filters[1]->setCurrentCMTime(FrameTime::fromSeconds(8)); // p = 0.8, on the same program
    // Both clocks are set before this single delivery, so each filter must set p again just before
    // it draws, or both would show the same value. p is the filter's clock over its end time of
    // 10: 0.2 × 255 = 51 and 0.8 × 255 = 204. The frame's own time of 1 s plays no part.
    main.movie->deliver(FrameTime::fromSeconds(1));
    EXPECT_NEAR(outs[0].last.pixelColor(1, 1).red(), 51, 1);
    EXPECT_NEAR(outs[1].last.pixelColor(1, 1).red(), 204, 1);
}
