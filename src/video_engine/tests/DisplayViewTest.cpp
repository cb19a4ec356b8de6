#include "video_engine/gl/QNTVBGPUView.h"
#include "video_engine/tests/EngineFixture.h"

#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

TEST(DisplayView, showsTheGraphsFramesInAWindow) {
    QQuickWindow window;
    window.resize(200, 300);
    auto* item = new QNTVBDisplayView(window.contentItem());
    item->setSize(QSizeF(200, 300));
    window.show();
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(patternImage(40, 60), graph);
    auto filter = makeNode<QNTFilterBase>();
    filter->addTarget(item->view());
    picture->addTarget(filter);
    ASSERT_TRUE(waitUntil([&] {
        picture->processImage();
        return item->shownFrames() > 0;
    }));
    ASSERT_TRUE(waitUntil([&] {
        const QImage shown = window.grabWindow();
        // The frame fills the window: its top left is the pattern's dark blue, not the black of the view.
        const QColor corner = shown.pixelColor(4, 4);
        return corner.blue() > 20 && corner.red() < 40;
    }));
    const QImage shown = window.grabWindow();
    EXPECT_GT(shown.pixelColor(195, 295).red(), 200); // the far corner of the pattern is bright
    EXPECT_TRUE(saveScreenshot(shown, QStringLiteral("video-engine-display-view.png")));
}
