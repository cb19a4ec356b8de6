/*
 * Exercises the engine's GL context and what surrounds it: the context queue, the program cache,
 * size fitting, presentation, the frame-rate settings and the deletion of GL objects. Blocks that
 * need the context run through onContext, which waits for them, so they may capture locals by
 * reference. The context and the environment are shared between tests, so the tests measure counts
 * against what they find or put settings back. An ASSERT inside such a block leaves the block, not
 * the whole test.
 */
#include "video_engine/gl/QNTVBEnvironment.h"
#include "video_engine/gl/QNTVBGPUContext.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// The number only makes the text unique: each n gives another fragment text, and so another key
// for the program cache.
QString fragmentNumbered(int n) {
    return QStringLiteral("void main() { gl_FragColor = vec4(%1.0 / 255.0); }").arg(n);
}

QNTVBGPUContext& context() {
    return QNTVBGPUContext::sharedImageProcessingContext();
}

} // namespace

TEST(GpuContext, runsNestedWorkAtOnceOnItsQueueAndInOrderFromOthers) {
    std::vector<int> order;
    runSynchronouslyOnContextQueue([&] {
        order.push_back(1);
        // Already on the queue: both run at once instead of waiting for themselves.
        runSynchronouslyOnContextQueue([&] { order.push_back(2); });
        // An asynchronous call made from the queue itself also runs in place. Were it put off, 4
        // would come before 3.
        runAsynchronouslyOnContextQueue([&] { order.push_back(3); });
        order.push_back(4);
    });
    // These are queued from the test's thread and may run after the loop has moved on, so i is
    // captured by value.
    for (int i = 5; i < 8; ++i)
        runAsynchronouslyOnContextQueue([&order, i] { order.push_back(i); });
    // Doubles as a barrier: it returns only after the three queued blocks have run, so order can
    // then be read here without a lock.
    runSynchronouslyOnContextQueue([&] { order.push_back(8); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(GpuContext, cachesOneProgramPerPairOfTexts) {
    onContext([] {
        const QString vertex = QNTFilterBase::kDefaultVertexShader;
        const auto first = context().programForVertexShaderString(vertex, fragmentNumbered(1));
        ASSERT_TRUE(first);
        EXPECT_EQ(context().programForVertexShaderString(vertex, fragmentNumbered(1)), first);
        EXPECT_NE(context().programForVertexShaderString(vertex, fragmentNumbered(2)), first);
        // The attribute names are the engine's; slot 0's sampler is "tex1".
        EXPECT_GE(first->attribute().position, 0);
        // The list follows the order in which the engine names its attributes, not merely which
        // ones exist.
        EXPECT_EQ(first->attributes(), (QStringList{"position", "inputTextureCoordinate"}));
    });
}

TEST(GpuContext, theFiftiethProgramEvictsTheTenOldest) {
    onContext([] {
        const QString vertex = QNTFilterBase::kDefaultVertexShader;
        std::vector<std::shared_ptr<QNTVBGLProgram>> made;
        made.reserve(100);
        // After a hundred pairs of ours the cache and its history hold only ours, the newest last.
        for (int i = 0; i < 100; ++i)
            made.push_back(context().programForVertexShaderString(vertex, fragmentNumbered(1000 + i)));
        // Depends on how many programs earlier tests left behind, so all the numbers below are
        // worked out from it.
        const int before = context().cachedProgramCount();
        ASSERT_LT(before, QNTVBGPUContext::kProgramCacheLimit);
        // Fill up to 49 kept, then the 50th insertion drops the ten oldest.
        std::vector<std::shared_ptr<QNTVBGLProgram>> newest;
        newest.reserve(QNTVBGPUContext::kProgramCacheLimit);
        // With 44 kept, for example, six more are made: the sixth brings the count to 50, and
        // dropping ten leaves 40.
        for (int i = 0; i < QNTVBGPUContext::kProgramCacheLimit - before; ++i)
            newest.push_back(context().programForVertexShaderString(vertex, fragmentNumbered(2000 + i)));
        EXPECT_EQ(context().cachedProgramCount(), QNTVBGPUContext::kProgramCacheLimit - 10);
        // The newest are still the same objects; an evicted pair compiles anew, and the evicted program still works.
        EXPECT_EQ(context().programForVertexShaderString(vertex, fragmentNumbered(2000 + int(newest.size()) - 1)),
                  newest.back());
        // The cache held the last `before` entries of made, so its oldest was number 100 - before.
        // With 44 kept that is made[56], whose text has the number 1056 = 1100 - 44.
        const auto oldest = made[made.size() - static_cast<std::size_t>(before)];
        EXPECT_NE(context().programForVertexShaderString(vertex, fragmentNumbered(1100 - before)), oldest);
        // The pointer in made still owns the program, so eviction ends only the cache's share in
        // it.
        EXPECT_TRUE(oldest->initialized());
    });
}

// A failed build gives a null pointer and leaves the count as it was, so a bad pair takes no place
// from a good one.
TEST(GpuContext, aPairThatDoesNotLinkIsNotCached) {
    onContext([] {
        const int before = context().cachedProgramCount();
        EXPECT_FALSE(context().programForVertexShaderString(QNTFilterBase::kDefaultVertexShader, "not glsl"));
        EXPECT_EQ(context().cachedProgramCount(), before);
    });
}

TEST(GpuContext, findsTheTextureCoordinateUnderEitherSpelling) {
    const QString misspelt = QStringLiteral("attribute vec4 position; attribute vec4 inputTexrtureCoordinate; varying "
                                            "vec2 texCoord; void main() { gl_Position = position; texCoord = "
                                            "inputTexrtureCoordinate.st; }");
    // The shader reads both attributes because a linker may drop an unused one, which would then
    // have no index to find.
    const QString both = QStringLiteral(
        "attribute vec4 position; attribute vec4 inputTextureCoordinate; attribute vec4 inputTexrtureCoordinate; "
        "varying vec2 texCoord; void main() { gl_Position = position; texCoord = inputTextureCoordinate.st + "
        "inputTexrtureCoordinate.st; }");
    onContext([&] {
        const auto old = context().programForVertexShaderString(misspelt, QNTFilterBase::kDefaultFragmentShader);
        ASSERT_TRUE(old);
        EXPECT_EQ(old->attribute().texCoord, old->getAttributeIndex("inputTexrtureCoordinate"));
        // Needed beside the comparison above, which would also hold if both lookups had failed
        // with -1.
        EXPECT_GE(old->attribute().texCoord, 0);
        const auto twice = context().programForVertexShaderString(both, QNTFilterBase::kDefaultFragmentShader);
        ASSERT_TRUE(twice);
        EXPECT_EQ(twice->attribute().texCoord, twice->getAttributeIndex("inputTextureCoordinate"));
    });
}

// A size over the limit is scaled by one factor for both sides: 5000 x 1000 is multiplied by 4096
// / 5000 = 0.8192, giving 4096 x 819.2, with no rounding. A side exactly at the limit is left
// alone.
TEST(GpuContext, fitsSizesWithinTheLargestTexture) {
    struct Case {
        QSizeF in, out;
    };
    for (const Case& c : {Case{{5000, 1000}, {4096, 819.2}}, Case{{8192, 8192}, {4096, 4096}},
                          Case{{4096, 2048}, {4096, 2048}}, Case{{4095, 10}, {4095, 10}}}) {
        const QSizeF fitted = QNTVBGPUContext::sizeThatFits(c.in, 4096);
        EXPECT_NEAR(fitted.width(), c.out.width(), 1e-9) << c.in.width();
        EXPECT_NEAR(fitted.height(), c.out.height(), 1e-9) << c.in.width();
    }
}

TEST(GpuContext, presentsOnlyWhileEnabled) {
    auto& gpu = context();
    gpu.disable();
    EXPECT_FALSE(gpu.presentBufferForDisplay());
    // Also leaves the shared context enabled for the tests that run after this one.
    gpu.enable();
    EXPECT_TRUE(gpu.presentBufferForDisplay());
}

TEST(EngineFrameRates, readTheirDefaultsUntilSet) {
    QNTVBEnvironment& environment = QNTVBEnvironment::sharedInstance();
    EXPECT_EQ(environment.normalFrameRate(), 30);
    EXPECT_EQ(environment.playFrameRate(), 45);
    EXPECT_EQ(environment.exportFrameRate(), 30);
    environment.setPlayFrameRate(60);
    EXPECT_EQ(environment.playFrameRate(), 60);
    // Zero means "not set" and brings the default back, while a negative rate is kept as given, as
    // the export rate shows below.
    environment.setPlayFrameRate(0);
    EXPECT_EQ(environment.playFrameRate(), 45);
    environment.setExportFrameRate(-5);
    EXPECT_EQ(environment.exportFrameRate(), -5);
    // Puts the shared environment back to its default for later tests.
    environment.setExportFrameRate(0);
}

TEST(GpuContext, objectsLetGoOnAnotherThreadAreDeletedInTheEnginesContext) {
    // The last owner of a graph may be the main thread, where a window's context can be current: the names must
    // go in the engine's context, not in whatever that thread has current.
    const auto before = onContext([] { return gl_objects::live(); });
    GLuint texture = 0, framebuffer = 0;
    onContext([&] {
        texture = gl_objects::newSampledTexture(GL_LINEAR);
        framebuffer = gl_objects::newFramebuffer();
        // A generated framebuffer name becomes an object only when first bound. Without this,
        // glIsFramebuffer could say no even if nothing had been deleted.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    });
    // The delete calls set the variables passed to them to zero, so the names are copied first for
    // the checks below.
    GLuint textureName = texture, framebufferName = framebuffer;
    gl_objects::deleteTexture(texture);
    gl_objects::deleteFramebuffer(framebuffer);
    EXPECT_EQ(texture, 0U);
    EXPECT_EQ(framebuffer, 0U);
    // The names mean something only in the engine's context, so they are looked up there, after
    // any work already queued.
    onContext([&] {
        EXPECT_FALSE(glIsTexture(textureName));
        EXPECT_FALSE(glIsFramebuffer(framebufferName));
    });
    EXPECT_EQ(onContext([] { return gl_objects::live(); }), before);
}
