/*
 * Sends black 4 x 4 pictures through filter groups and works out from the red that comes out, or
 * from probes behind the members, which way a frame went. A group is used like a single filter: it
 * is a picture's target and has targets of its own, which see the output of its terminal filter.
 * The readback is linked before the picture, because linking the picture is what sends the frame.
 */
#include "video_engine/filters/QNTFilterGroup.h"
#include "video_engine/filters/QNTTwoInputFilters.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

/// Adds a fixed amount of red to its input, so that the path a frame took shows in its pixels.
std::shared_ptr<QNTFilterBase> addsRed(int amount) {
    // For an amount of 10 the text reads 10.0 / 255.0, ten levels of an 8-bit channel. The ".0"
    // makes it a float, since GLSL ES does not mix integers and floats in a division.
    return makeNode<QNTFilterBase>(
        QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; void main() { gl_FragColor = "
                       "texture2D(tex1, texCoord) + vec4(%1.0 / 255.0, 0.0, 0.0, 0.0); }")
            .arg(amount));
}

QImage black(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

TEST(FilterGroup, chainsItsMembersAndActsAsOneNode) {
    auto group = makeNode<QNTFilterGroup>(std::vector<QNTFilterGroup::Member>{addsRed(10), addsRed(20), addsRed(30)});
    Readback readback;
    group->addTarget(readback.transverter);
    QNTVBSourceRegistry graph;
    QNTVBPicture::create(black(4), graph)->addTarget(group);
    // Black gains 10 + 20 + 30 = 60 only if the frame passed all three members, one after another.
    EXPECT_EQ(readback.last.pixelColor(1, 1).red(), 60);
    EXPECT_EQ(group->textureForOutput(), group->terminalFilter()->textureForOutput());
    group->setStartTime(3);
    for (std::size_t i = 0; i < group->filterCount(); ++i)
        EXPECT_EQ(std::dynamic_pointer_cast<QNTFilterBase>(group->filterAtIndex(i))->startTime(), 3.0);
}

TEST(FilterGroup, givesChainedMembersFullIntensity) {
    // Red shows the uniform itself. The picture is multiplied by zero, so it is read without
    // changing the colour.
    const QString intensity = QStringLiteral(
        "varying highp vec2 texCoord; uniform sampler2D tex1; uniform lowp float intensity; void main() { "
        "gl_FragColor = vec4(intensity, 0.0, 0.0, 1.0) + 0.0 * texture2D(tex1, texCoord); }");
    auto group = makeNode<QNTFilterGroup>(std::vector<QNTFilterGroup::Member>{makeNode<QNTFilterBase>(intensity)});
    Readback readback;
    group->addTarget(readback.transverter);
    QNTVBSourceRegistry graph;
    QNTVBPicture::create(black(4), graph)->addTarget(group);
    // The test never sets the intensity, and a GL uniform starts at 0, which would give red 0; 255
    // shows that the group set it to 1.0.
    EXPECT_EQ(readback.last.pixelColor(1, 1).red(), 255);
}

TEST(FilterGroup, followsExplicitLinksAndSkipsTheBadOnes) {
    const QString blend = QStringLiteral(
        "varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void main() { gl_FragColor = "
        "texture2D(tex1, texCoord) + texture2D(tex2, texCoord); }");
    auto group = makeNode<QNTFilterGroup>();
    const auto first = addsRed(10), second = addsRed(20);
    const auto both = makeNode<QNTTwoInputFilterBase>(QNTFilterBase::kDefaultVertexShader, blend);
    // These calls fix the member numbers that the link texts use: first is 0, second is 1, both is
    // 2.
    group->setInitialFilters({first});
    group->addFilter(second);
    group->setTerminalFilter(both);
    group->addFilter(first); // already a member
    EXPECT_EQ(group->filterCount(), 3U);
    // Loops, missing members, slots that do not exist and texts of the wrong shape are all passed over.
    group->applyLinks(
        {"0,1,0", "1,2,0", "0,2,1", "0,0,0", "2,0,0", "1,0,0", "0,5,0", "0,1", "a,b,c", "-1,1,0", "0,2,9"});
    // A text reads from, to, slot. Only the first three hold: 0 to 1, 1 to 2, and 0 to 2 at slot
    // 1, hence two targets here and one for second.
    EXPECT_EQ(first->targets().size(), 2U);
    EXPECT_EQ(second->targets().size(), 1U);
    EXPECT_TRUE(both->targets().empty());
    // The blend's clock stands at 1 s, before its end at 10, so that it draws its sum instead of
    // handing on one input.
    both->setEndTime(10);
    both->setCurrentCMTime(FrameTime::fromSeconds(1));
    Readback readback;
    group->addTarget(readback.transverter);
    QNTVBSourceRegistry graph;
    QNTVBPicture::create(black(4), graph)->addTarget(group);
    // (10 + 20) at slot 0 plus 10 at slot 1.
    EXPECT_EQ(readback.last.pixelColor(1, 1).red(), 40);
}

TEST(FilterGroup, feedsEveryInitialMemberButTheIgnoredOne) {
    auto group = makeNode<QNTFilterGroup>();
    const auto a = makeNode<QNTFilterBase>(), b = makeNode<QNTFilterBase>(), c = makeNode<QNTFilterBase>();
    auto probeA = makeNode<Probe>(), probeB = makeNode<Probe>(), probeC = makeNode<Probe>();
    a->addTarget(probeA);
    b->addTarget(probeB);
    c->addTarget(probeC);
    group->setInitialFilters({a, b, c});
    // c stays an initial member, but the group sends it no frame, so its probe counts 0.
    group->setInputFilterToIgnoreForUpdates(c);
    QNTVBSourceRegistry graph;
    QNTVBPicture::create(black(4), graph)->addTarget(group);
    EXPECT_EQ(probeA->frames(), 1);
    EXPECT_EQ(probeB->frames(), 1);
    EXPECT_EQ(probeC->frames(), 0);
    auto empty = makeNode<QNTFilterGroup>();
    // Without members there is no terminal filter, and asking for the output gives texture 0.
    EXPECT_FALSE(empty->terminalFilter());
    EXPECT_EQ(empty->textureForOutput(), 0U);
}
