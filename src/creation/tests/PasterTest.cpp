#include "creation/picture/ResourceViewContainer.h"
#include "tests/support/PlatformTest.h"

#include <QAbstractItemModelTester>

#include <cmath>

namespace {

using namespace std::chrono_literals;

QVariantMap record(double centerX, double centerY, double scale = 1, double rotate = 0) {
    return {{"image", "ZRPickerCamera"}, {"width", 100},   {"height", 100},   {"centerX", centerX},
            {"centerY", centerY},        {"scale", scale}, {"rotate", rotate}};
}

bool near(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
}

class PasterTest : public PlatformTest {
protected:
    /// Drags a paster's handle to a point, as a finger does.
    static void dragHandle(ResourceView& paster, QPointF to) {
        MovableImageView& handle = *paster.ctrlView();
        handle.touchBegan(handle.center());
        handle.touchMoved(to);
        handle.touchEnded();
    }

    ResourceViewContainer container;
};

TEST_F(PasterTest, TheHandleScalesAndTurnsThePictureAboutItsCentre) {
    container.addResourceByData(record(200, 200));
    ResourceView& paster = *container.paster(1000);
    EXPECT_EQ(paster.initialAngle(), 45);
    EXPECT_TRUE(near(paster.ctrlPoint(), {250, 250})) << "at the bottom-right corner";

    struct Turn {
        QPointF handle;
        double rotation;
    };
    // A square's handle below the centre turns it 45 degrees; to its right 315, not -45; above 225; left 135.
    for (const Turn turn :
         {Turn{{200, 300}, 45}, Turn{{300, 200}, 315}, Turn{{200, 100}, 225}, Turn{{100, 200}, 135}}) {
        dragHandle(paster, turn.handle);
        EXPECT_NEAR(paster.getResourceAngle(), turn.rotation, 1e-9) << turn.handle.x() << "," << turn.handle.y();
        EXPECT_NEAR(paster.getResourceScale(), std::sqrt(2.0) * 100 / 100, 1e-9) << "100 from the centre";
    }
    // Closer in than a 30-point-wide picture: the handle snaps back and nothing changes.
    const QPointF last = paster.ctrlPoint();
    dragHandle(paster, {205, 205});
    EXPECT_TRUE(near(paster.ctrlView()->center(), last));
    EXPECT_NEAR(paster.getResourceAngle(), 135, 1e-9);

    // Every touch end keeps the record: centre, scale, turn and the scaled font size.
    const QVariantMap kept = container.resourceDic().value("1000").toMap();
    EXPECT_NEAR(kept.value("rotate").toDouble(), 135, 1e-9);
    EXPECT_NEAR(kept.value("scale").toDouble(), std::sqrt(2.0), 1e-9);
    EXPECT_EQ(kept.value("centerX").toDouble(), 200);
    EXPECT_EQ(kept.value("fontSize").toDouble(), 0);

    // Dragging the picture moves the buttons with it.
    MovableImageView& picture = *paster.mainView();
    const QPointF close = paster.closePoint();
    picture.touchBegan({210, 210});
    picture.touchMoved({240, 230});
    picture.touchEnded();
    EXPECT_TRUE(near(paster.getResourceCenter(), {230, 220}));
    EXPECT_TRUE(near(paster.closePoint(), close + QPointF(30, 20)));
}

TEST_F(PasterTest, ARecordPlacesThePasterTurnedWithItsCloseButtonAtTheTurnedCorner) {
    container.addResourceByData(record(200, 200, 2, 90));
    ResourceView& paster = *container.paster(1000);
    EXPECT_FALSE(paster.isEditing()) << "a paster made from a record starts at rest";
    EXPECT_EQ(paster.getResourceScale(), 2);
    EXPECT_EQ(paster.getResourceAngle(), 90);
    // Twice as large and a quarter turn clockwise: the top-left corner now lies at the top right.
    EXPECT_TRUE(near(paster.closePoint(), {300, 100}));
    EXPECT_TRUE(near(paster.ctrlPoint(), {100, 300}));
}

TEST_F(PasterTest, TheContainerKnowsWhichPasterIsEditedAndKeepsOneRecordEach) {
    QAbstractItemModelTester tester(&container, QAbstractItemModelTester::FailureReportingMode::Fatal);
    container.addResourceByData({});
    EXPECT_EQ(container.rowCount(), 0) << "an empty record makes nothing";
    container.addResourceByData(record(100, 100));
    container.addResourceByData(record(250, 250));
    ResourceView& first = *container.paster(1000);
    ResourceView& second = *container.paster(1001);
    EXPECT_EQ(container.currentResourceTag(), 1001);

    // A touch on the first makes it the edited one, and the second's editing ends.
    second.setEditing(true);
    first.mainView()->touchBegan({100, 100});
    first.mainView()->touchEnded();
    EXPECT_TRUE(first.isEditing());
    EXPECT_FALSE(second.isEditing());
    EXPECT_EQ(container.theTagBefore(), 1000);

    // A tap on the container held longer than a second ends nothing; a short one ends the editing.
    container.containerTouchBegan();
    advance(1500ms);
    container.containerTouchEnded();
    EXPECT_TRUE(first.isEditing());
    container.containerTouchBegan();
    advance(200ms);
    container.containerTouchEnded();
    EXPECT_FALSE(first.isEditing());

    // Two touch ends on the picture within 0.2 s are a double tap, for a paster with a text.
    first.setText("你好", 15);
    QStringList tapped;
    first.setDelegate({.doubleTapped = [&](ResourceView*, const QString& text) { tapped << text; }});
    advance(1s);
    first.mainView()->touchBegan({100, 100});
    first.mainView()->touchEnded();
    advance(100ms);
    first.mainView()->touchBegan({100, 100});
    first.mainView()->touchEnded();
    EXPECT_EQ(tapped, QStringList{"你好"});

    container.closeResource(1001);
    EXPECT_EQ(container.rowCount(), 1);
    EXPECT_FALSE(container.resourceDic().contains("1001"));
    container.removeAllResource();
    EXPECT_EQ(container.rowCount(), 0);
    EXPECT_TRUE(container.resourceDic().contains("1000")) << "records stay until overwritten";
    container.addResourceByData(record(50, 60));
    EXPECT_TRUE(container.paster(1000));
    EXPECT_EQ(container.resourceDic().value("1000").toMap().value("centerY").toDouble(), 60);
}

TEST_F(PasterTest, AnAnimationShowsItsFramesInTimeAndOneFrameStaysStill) {
    MovableImageView view;
    view.setAnimateresources({.frames = {"a.png", "b.png", "c.png"}, .duration = 0.9, .times = {0, 0.3, 0.6}});
    EXPECT_TRUE(view.isAnimating());
    EXPECT_EQ(view.currentFrame(), "a.png");
    advance(400ms);
    EXPECT_EQ(view.currentFrame(), "b.png");
    view.pause();
    advance(1s);
    EXPECT_EQ(view.currentFrame(), "b.png") << "paused";
    view.resume();
    advance(300ms);
    EXPECT_EQ(view.currentFrame(), "c.png");
    view.seek(0);
    EXPECT_EQ(view.currentFrame(), "c.png") << "seeking changes nothing";
    advance(300ms);
    EXPECT_EQ(view.currentFrame(), "a.png") << "it loops";

    MovableImageView still;
    still.setAnimateresources({.frames = {"only.png"}, .duration = 1, .times = {0}});
    advance(700ms);
    EXPECT_EQ(still.currentFrame(), "only.png");
}

} // namespace
