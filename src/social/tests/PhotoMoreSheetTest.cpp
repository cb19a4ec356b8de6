#include "social/ZRPhotoMoreView.h"
#include "tests/support/ObjectWarnings.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Waiting.h"
#include "ui_kit/UiKit.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

/// The more menu of one's own photo post over a window, shown and taken away as a feed shows it.
class PhotoMoreSheet : public PlatformTest {
protected:
    PhotoMoreSheet() {
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui_kit::install(*view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(375, 667);
    }

    void open() {
        menu = new ZRPhotoMoreView(
            {{"postType", 1}}, [this](int item) { chosen << item; }, &view);
        QObject::connect(menu, &ZRPhotoMoreView::dismissed, &view, [this] {
            view.rootObject()->setProperty("menu", QVariant::fromValue<ZRPhotoMoreView*>(nullptr));
            menu->deleteLater();
        });
        if (view.rootObject()) {
            view.rootObject()->setProperty("menu", QVariant::fromValue<ZRPhotoMoreView*>(menu.data()));
        } else {
            view.setInitialProperties({{"menu", QVariant::fromValue<ZRPhotoMoreView*>(menu.data())}});
            view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Chengyutai/Social/PhotoMoreLayer.qml")));
            ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        }
        // Taps wait for the panel to have slid in.
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* row = find("photoMoreItem.3");
            return row && row->mapToScene(QPointF(0, row->height())).y() <= view.height() + 0.5;
        }));
    }

    QQuickItem* find(const QString& name) { return find(view.contentItem(), name); }
    static QQuickItem* find(QQuickItem* below, const QString& name) {
        for (QQuickItem* child : below->childItems())
            if (QQuickItem* found = child->objectName() == name ? child : find(child, name))
                return found;
        return nullptr;
    }

    void tap(QPointF at) { QTest::mouseClick(&view, Qt::LeftButton, {}, at.toPoint()); }

    QQuickView view;
    QPointer<ZRPhotoMoreView> menu;
    QList<int> chosen;
    ObjectWarnings warnings;
};

// A row closes the sheet under the finger: the row's choice is made once, and no touch is left on a sheet that is
// gone. A tap above the panel closes it with no choice made.
TEST_F(PhotoMoreSheet, ARowChoosesOnceAndATapAboveClosesIt) {
    ASSERT_NO_FATAL_FAILURE(open());
    QQuickItem* remove = find("photoMoreItem.1");
    tap(remove->mapToScene(QPointF(remove->width() / 2, remove->height() / 2)));
    EXPECT_EQ(chosen, QList<int>{ZRPhotoMoreView::Delete});
    EXPECT_TRUE(waitUntil([&] { return !find("photoMoreMenu"); }));
    EXPECT_EQ(warnings.heard(), QStringList());

    ASSERT_NO_FATAL_FAILURE(open());
    tap({view.width() / 2.0, 40});
    EXPECT_TRUE(waitUntil([&] { return !find("photoMoreMenu"); }));
    EXPECT_EQ(chosen, QList<int>{ZRPhotoMoreView::Delete}) << "a tap above the panel chose something";
    EXPECT_EQ(warnings.heard(), QStringList());
}

} // namespace
