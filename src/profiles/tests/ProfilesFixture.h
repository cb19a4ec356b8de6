#pragma once

#include "tests/support/BackendFixture.h"
#include "tests/support/RecordingNavigation.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QTest>

#include <algorithm>

/// The profile screens over the real backend, shown in a window of the phone's size when a test wants pixels.
class ProfilesFixture : public BackendFixture {
public:
    ProfilesFixture() { environment->setNavigation(&navigation); }
    ~ProfilesFixture() override { environment->setNavigation(nullptr); }

    /// A stack released by a test leaves its screens to deleteLater; they go here, while the client and the backend
    /// they use still stand, so that nothing they own (a page's backdrop worker, say) outlives the test. Only the
    /// deletions are delivered: a view the test has closed may still have animations queued against its items.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

protected:
    /// The demo's members by phone: 1001 is the first anchor, 1005 the first viewer.
    static QString memberOf(int phoneIndex) { return QString::number(1000 + phoneIndex); }

    std::unique_ptr<QQuickView> show(CKBaseViewController& screen) {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui_kit::install(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setInitialProperties({{"controller", QVariant::fromValue(&screen)}});
        view->setSource(screen.view());
        for (const QQmlError& error : view->errors())
            ADD_FAILURE() << error.toString().toStdString();
        view->resize(375, 667);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    QQuickItem* item(QQuickView& view, const QString& name) { return window_items::find(&view, name); }

    /// Keeps a picture of the window once what it waits for is there and its pictures from addresses have come in.
    void shoot(
        QQuickView& view, const QString& name, const std::function<bool()>& ready = [] { return true; }) {
        EXPECT_TRUE(waitUntil(ready)) << name.toStdString();
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(&view); })) << name.toStdString();
        drainEvents();
        EXPECT_TRUE(saveScreenshot(view.grabWindow(), name));
    }

    /// Whether the named item's picture has come in and faded in over its placeholder; a shot taken before shows
    /// the placeholder or both at once.
    bool pictureIn(QQuickView& view, const QString& name, QQuickItem* below = nullptr) {
        QQuickItem* picture = window_items::find(&view, name, below);
        if (!picture || !picture->property("loaded").toBool())
            return false;
        const QList<QQuickItem*> layers = picture->childItems();
        return std::ranges::all_of(layers, [](const QQuickItem* layer) { return layer->opacity() == 1; });
    }

    static bool settled(const PagedListModel& list) { return !list.isRefreshing() && !list.isLoadingMore(); }

    RecordingNavigation navigation;
    ui_kit::Services kit{folder.path() + "/images"};
};
