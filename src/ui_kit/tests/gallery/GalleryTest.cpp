#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/KitWindow.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/images/Snapshot.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/pager/ZRInfiniteView.h"
#include "ui_kit/prompts/ZRActionSheet.h"

#include <QAccessible>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gmock/gmock.h>

namespace {

/// The gallery's screen: everything the kit shows, and what the user last answered.
class GalleryScreen : public CKBaseViewController {
    Q_OBJECT
    Q_PROPERTY(PagedListModel* people READ people CONSTANT)
    Q_PROPERTY(QStringList banners MEMBER banners CONSTANT)
    Q_PROPERTY(QStringList avatars MEMBER avatars CONSTANT)
    Q_PROPERTY(QString answer MEMBER answer NOTIFY answered)
    Q_PROPERTY(ZRInfiniteView* rooms READ rooms CONSTANT)

public:
    GalleryScreen(QUrl view, const QStringList& pictures)
        : CKBaseViewController(std::move(view)), avatars(pictures.mid(0, 4)), people_(fetch(pictures)) {
        setTitle(QStringLiteral("组件"));
        banners = pictures.mid(4);
        rooms_.setIndexMax(4);
        rooms_.setBeginIndex(0);
        rooms_.arrangeViews();
    }

    PagedListModel* people() { return &people_; }
    ZRInfiniteView* rooms() { return &rooms_; }
    Q_INVOKABLE void bannerTapped(int index) { setAnswer(QStringLiteral("banner %1").arg(index)); }
    Q_INVOKABLE void note(const QString& what) { setAnswer(what); }
    Q_INVOKABLE void badgeSelected(int index) { setAnswer(QStringLiteral("badge %1").arg(index)); }

    Q_INVOKABLE void showTip() { ZRLiveTool::showTips(QStringLiteral("关注成功"), std::chrono::seconds(2)); }
    Q_INVOKABLE void showAlert() {
        Alerts::showAlertWithTitle(QStringLiteral("提示"), QStringLiteral("确定要取消关注这位主播吗?"),
                                   [this](int index) { setAnswer(QStringLiteral("alert %1").arg(index)); },
                                   {QStringLiteral("再想想"), QStringLiteral("取消关注")});
    }
    Q_INVOKABLE void showSheet() {
        auto* sheet = new ZRActionSheet({{QStringLiteral("分享给微信好友"), {}, 1},
                                         {QStringLiteral("分享到朋友圈"), QStringLiteral("让更多人看到这场直播"), 2},
                                         {QStringLiteral("举报"), {}, 3},
                                         {QStringLiteral("取消"), {}, 0}},
                                        53, this);
        connect(sheet, &ZRActionSheet::didSelectIndex, this,
                [this](int index) { setAnswer(QStringLiteral("sheet %1").arg(index)); });
        sheet->showInView();
    }
    Q_INVOKABLE void showPicker() {
        auto* picker = ZRPickView::initPickviewWithArray(
            {QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州"), QStringLiteral("深圳")}, this);
        connect(picker, &ZRPickView::toolbarDoneBtnHaveClick, this,
                [this](ZRPickView*, const QString& result) { setAnswer(QStringLiteral("picked ") + result); });
        picker->show();
    }
    Q_INVOKABLE void showDatePicker() {
        auto* picker =
            ZRPickView::initDatePickWithDate(QDateTime(QDate(1998, 6, 18), QTime(12, 0)), Prompt::DateMode::Date, this);
        connect(picker, &ZRPickView::toolbarDoneBtnHaveClick, this,
                [this](ZRPickView*, const QString& result) { setAnswer(QStringLiteral("date ") + result); });
        picker->show();
    }
    Q_INVOKABLE void openList();
    Q_INVOKABLE void presentCard() {
        auto* card = new CKBaseViewController(QUrl(view().toString().replace("GalleryScreen", "PresentedScreen")));
        card->setTitle(QStringLiteral("编辑资料"));
        Navigator::sharedInstance().present(card);
    }

    QStringList banners;
    QStringList avatars;
    QString answer;
    int firstPagesAsked = 0;

signals:
    void answered();

private:
    PagedListModel::Fetch fetch(const QStringList& pictures) {
        return [this, pictures](const PageRequest& request) {
            if (request.page() == 1)
                ++firstPagesAsked;
            static const QStringList names = {"夏天的风", "林间小鹿", "阿星Star", "糖糖不吃糖", "北岛", "云朵里的猫",
                                              "Momo",     "江南烟雨", "橘子汽水", "一只小鱼",   "晚风", "山海"};
            QVariantList rows;
            const int first = (request.page() - 1) * 20;
            for (int i = first; i < std::min(first + 20, 46); ++i)
                rows << QVariantMap{
                    {"nickname", names[i % names.size()] + (i >= names.size() ? QString::number(i) : "")},
                    {"avatar", pictures[i % 4]},
                    {"intro", i % 3 == 0 ? QStringLiteral("喜欢唱歌[微笑] #周末K歌#")
                                         : QStringLiteral("今天也要元气满满[太阳]")},
                    {"verified", i % 5 == 0 ? 1 : (i % 7 == 0 ? 2 : 0)},
                    {"level", 1 + (i * 7) % 60}};
            request.deliver(rows, 46);
        };
    }

    void setAnswer(const QString& text) {
        answer = text;
        emit answered();
    }

    PagedListModel people_;
    ZRInfiniteView rooms_;
};

/// The members' list: the gallery's paged list on a screen of its own.
class ListScreen : public CKBaseViewController {
    Q_OBJECT
    Q_PROPERTY(PagedListModel* people MEMBER people CONSTANT)

public:
    ListScreen(const QUrl& gallery, PagedListModel* people)
        : CKBaseViewController(QUrl(gallery.toString().replace("GalleryScreen", "ListScreen"))), people(people) {
        setTitle(QStringLiteral("我的粉丝"));
    }

    PagedListModel* people;
};

void GalleryScreen::openList() {
    navigationStack()->push(new ListScreen(view(), &people_));
}

/// Draws a picture of a soft two-colour gradient with a letter, standing in for a photo from a server.
QString drawPicture(const QString& folder, const QString& name, QSize size, QColor from, QColor to, QChar letter) {
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 200));
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(size.height() / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, letter);
    painter.end();
    const QString path = folder + '/' + name + ".png";
    image.save(path);
    return QUrl::fromLocalFile(path).toString();
}

class GalleryTest : public PlatformTest {
public:
    ~GalleryTest() override {
        engine.clearComponentCache();
        delete window;
    }

protected:
    GalleryTest() : PlatformTest(Clock::Mode::Manual), kit(folder.path() + "/images") {
        QStringList pictures;
        const std::array<std::pair<QColor, QColor>, 7> tones = {{{"#ff9a9e", "#fad0c4"},
                                                                 {"#a18cd1", "#fbc2eb"},
                                                                 {"#84fab0", "#8fd3f4"},
                                                                 {"#fccb90", "#d57eeb"},
                                                                 {"#ff4d6a", "#ff8a4c"},
                                                                 {"#5ab8f0", "#8b7cf6"},
                                                                 {"#ffb81c", "#ff4d6a"}}};
        const QString letters = QStringLiteral("夏林星糖歌舞秀");
        for (int i = 0; i < 7; ++i)
            pictures << drawPicture(folder.path(), QString::number(i), i < 4 ? QSize(200, 200) : QSize(690, 240),
                                    tones[i].first, tones[i].second, letters[i]);

        AnimationClock::animateOnMainThread();
        screen = new GalleryScreen(QUrl::fromLocalFile(GALLERY_FOLDER "/GalleryScreen.qml"), pictures);
        base = std::make_unique<NavigationStack>(screen);
        kit.navigator.setBase(base.get());
        window = loadKitWindow(engine, GALLERY_FOLDER "/Gallery.qml");
    }

    /// The visible item of that name, searched through the items below the window.
    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }

    bool waitFor(const QString& name) {
        return animatedUntil([&] { return item(name) != nullptr; }, std::chrono::seconds(10));
    }

    /// Presses the mouse, moves it by the distance in small steps a frame apart, and lets go.
    void drag(QPoint from, QPoint by) {
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        constexpr int steps = 16;
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(window, from + by * i / steps, 16);
            pause(std::chrono::milliseconds(16));
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + by, 16);
        settle();
    }

    /// Scrolls every list or page that holds the item until the item is in the window.
    void reveal(QQuickItem* target) {
        for (QQuickItem* above = target->parentItem(); above; above = above->parentItem()) {
            if (!above->property("contentHeight").isValid() || !above->property("flickableDirection").isValid())
                continue;
            const double top = target->mapToItem(above, QPointF(0, 0)).y();
            const double contentY = above->property("contentY").toDouble();
            if (top < 0 || top + target->height() > above->height())
                above->setProperty("contentY", std::max(0.0, contentY + top - above->height() / 3));
        }
        settle();
    }

    /// Clicks the middle of the named item, as a finger's tap would.
    void click(const QString& name) {
        ASSERT_TRUE(waitFor(name)) << name.toStdString();
        QQuickItem* target = item(name);
        reveal(target);
        ASSERT_TRUE(target->isEnabled()) << name.toStdString();
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    }

    /// Every button and text field on show has an object name, for tests, and an accessible name, for readers.
    void expectControlsNamed() {
        QStringList unnamed;
        int controls = 0;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* parent) {
            for (QQuickItem* child : parent->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child->inherits("QQuickAbstractButton") || child->inherits("QQuickTextInput")) {
                    ++controls;
                    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
                    const QString spoken = face ? face->text(QAccessible::Name) : QString();
                    if (child->objectName().isEmpty() || spoken.isEmpty())
                        unnamed << QStringLiteral("%1 '%2' '%3'")
                                       .arg(child->metaObject()->className(), child->objectName(), spoken);
                }
                visit(child);
            }
        };
        visit(window->contentItem());
        EXPECT_GT(controls, 3);
        EXPECT_THAT(unnamed, testing::IsEmpty());
    }

    /// Lets animations and pictures finish, then saves what the window shows.
    void screenshot(const QString& name) {
        settle();
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        QDir().mkpath(SCREENSHOT_FOLDER);
        const QImage shot = window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_FOLDER "/ui_kit_%1.png").arg(name)));
    }

    /// Waits for the condition while the window's animations run.
    bool animatedUntil(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return animations.runUntil(condition, limit);
    }

    /// Runs the window's transitions to their end.
    void settle() { pause(std::chrono::milliseconds(600)); }

    /// Lets the window's animations run for a while, on animation time the test moves.
    void pause(std::chrono::milliseconds time) { animations.run(time); }

    AnimationClock animations;

    ZRLiveNotificationCenter centre;
    ui_kit::Services kit;
    QQmlApplicationEngine engine;
    GalleryScreen* screen = nullptr;
    std::unique_ptr<NavigationStack> base;
    QQuickWindow* window = nullptr;
};

TEST_F(GalleryTest, TheKitsWidgetsWorkInARealWindow) {
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(waitFor("galleryContent"));
    EXPECT_EQ(screen->appearance(), CKBaseViewController::Appearance::Appeared);
    screenshot("gallery");

    click("bannerPage0");
    EXPECT_TRUE(animatedUntil([&] { return screen->answer == "banner 0"; }));

    click("horizonCell2");
    EXPECT_TRUE(animatedUntil([&] { return screen->answer == "badge 2"; }));

    // The pager turns to the next room and back round to the last.
    click("nextRoomButton");
    EXPECT_TRUE(animatedUntil([&] { return screen->rooms()->getCurrentIndex() == 1; }));
    click("previousRoomButton");
    click("previousRoomButton");
    EXPECT_TRUE(animatedUntil([&] { return screen->rooms()->getCurrentIndex() == 4; }));
    screenshot("pager");

    click("moreRecordsButton");
    EXPECT_TRUE(animatedUntil([&] { return screen->answer == "more"; }));
    screenshot("loading");

    click("tipButton");
    EXPECT_TRUE(animatedUntil([&] { return item("tip") != nullptr; }));
    EXPECT_EQ(kit.tips.text(), "关注成功");
    screenshot("tip");
    advance(std::chrono::seconds(2));
    EXPECT_FALSE(kit.tips.isShown());

    click("alertButton");
    ASSERT_TRUE(waitFor("alert"));
    screenshot("alert");
    click("alert"); // a tap on the alert itself is no tap on the backdrop
    settle();
    EXPECT_NE(kit.prompts.current(), nullptr);
    click("promptButton1");
    EXPECT_TRUE(animatedUntil([&] { return screen->answer == "alert 1"; }));

    click("sheetButton");
    ASSERT_TRUE(waitFor("actionSheet"));
    screenshot("sheet");
    click("promptBackdrop"); // the backdrop closes a sheet without an answer
    EXPECT_TRUE(animatedUntil([&] { return kit.prompts.current() == nullptr; }));
    EXPECT_EQ(screen->answer, "alert 1");
    click("sheetButton");
    ASSERT_TRUE(waitFor("actionSheet"));
    settle();
    click("promptButton1");
    EXPECT_TRUE(animatedUntil([&] { return screen->answer == "sheet 1"; }));

    click("pickerButton");
    ASSERT_TRUE(waitFor("picker"));
    screenshot("picker");
    click("pickerDone");
    EXPECT_TRUE(animatedUntil([&] { return screen->answer == "picked 北京"; }));

    click("dateButton");
    ASSERT_TRUE(waitFor("picker"));
    screenshot("date_picker");
    QTest::keyClick(window, Qt::Key_Escape); // Esc cancels a prompt
    EXPECT_TRUE(animatedUntil([&] { return kit.prompts.current() == nullptr; }));
    EXPECT_EQ(screen->answer, "picked 北京");

    // A text field takes typing; composed text from an input method arrives the same way.
    click("commentField");
    for (const char key : std::string_view("hello"))
        QTest::keyClick(window, key);
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(window->activeFocusItem(), &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("你好"));
    QCoreApplication::sendEvent(window->activeFocusItem(), &committed);
    EXPECT_EQ(item("commentField")->property("text").toString(), "hello你好");

    click("listButton");
    EXPECT_TRUE(animatedUntil([&] { return base->depth() == 2 && base->top()->isVisible(); }));
    EXPECT_EQ(screen->appearance(), CKBaseViewController::Appearance::Disappeared);
    ASSERT_TRUE(waitFor("peopleList"));
    EXPECT_EQ(screen->people()->rowCount(), 20);
    screenshot("paged_list");
    // A bound file's header stands above the rows as wide as the list, and binds to the file's ids.
    auto* header = item("peopleList")->property("headerItem").value<QQuickItem*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->width(), item("peopleList")->width());
    EXPECT_EQ(header->height(), 36);
    EXPECT_EQ(item("peopleHeader")->property("text").toString(), "我的粉丝 · 20");
    EXPECT_GE(item("follow0")->mapToScene(QPointF(0, 0)).y(), item("peopleHeader")->mapToScene(QPointF(0, 36)).y());

    // The wheel scrolls the list to its end, which loads the next page.
    QQuickItem* list = item("peopleList");
    const QPoint middle = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
    for (int i = 0; i < 40 && screen->people()->rowCount() == 20; ++i) {
        QWheelEvent wheel(middle, window->mapToGlobal(middle), {}, QPoint(0, -360), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        wheel.setTimestamp(static_cast<quint64>(i + 1) * 120);
        QCoreApplication::sendEvent(window, &wheel);
        pause(std::chrono::milliseconds(120));
    }
    EXPECT_EQ(screen->people()->rowCount(), 40) << list->property("contentY").toDouble();

    // Pulled down with the mouse, the list asks for its first page again.
    list->setProperty("contentY", list->property("originY"));
    settle();
    const int asked = screen->firstPagesAsked;
    drag(list->mapToScene(QPointF(list->width() / 2, 60)).toPoint(), QPoint(0, 260));
    EXPECT_TRUE(animatedUntil([&] { return screen->firstPagesAsked == asked + 1; }));
    EXPECT_EQ(screen->people()->rowCount(), 20);

    // A drag from the left edge goes back, as a swipe would.
    drag(QPoint(4, 300), QPoint(250, 0));
    EXPECT_TRUE(animatedUntil([&] { return base->depth() == 1 && screen->isVisible(); }));

    expectControlsNamed();

    click("presentButton");
    EXPECT_TRUE(animatedUntil([&] { return kit.navigator.presented().size() == 1; }));
    ASSERT_TRUE(waitFor("presentedContent"));
    screenshot("presented");
    // The base's button lies under a bare part of the presented screen, which takes the tap.
    QQuickItem* covered = item("presentButton");
    QTest::mouseClick(window, Qt::LeftButton, {},
                      covered->mapToScene(QPointF(covered->width() / 2, covered->height() / 2)).toPoint());
    settle();
    EXPECT_EQ(kit.navigator.presented().size(), 1);
    // A tap that a handler of the presented screen takes does not also reach a handler of the base beneath.
    QQuickItem* taps = item("presentedTaps");
    ASSERT_NE(taps, nullptr);
    screen->answer.clear();
    window_items::find(window, "galleryContent")->setProperty("contentY", 0);
    settle();
    QQuickItem* banner = window_items::find(window, "banner");
    ASSERT_NE(banner, nullptr);
    const QPointF onBanner = banner->mapToScene(QPointF(banner->width() / 2, banner->height() / 2));
    ASSERT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(onBanner));
    QTest::mouseClick(window, Qt::LeftButton, {}, onBanner.toPoint());
    settle();
    EXPECT_EQ(taps->property("taps").toInt(), 2);
    EXPECT_EQ(screen->answer, QString());
    click("backButton");
    EXPECT_TRUE(animatedUntil([&] { return kit.navigator.presented().isEmpty() && screen->isVisible(); }));

    click("presentButton");
    EXPECT_TRUE(animatedUntil([&] { return kit.navigator.presented().size() == 1; }));
    settle();
    QTest::keyClick(window, Qt::Key_Escape); // Esc closes a presentation too
    EXPECT_TRUE(animatedUntil([&] { return kit.navigator.presented().isEmpty() && screen->isVisible(); }));
}

TEST_F(GalleryTest, RichTextTellsWhereATouchBeganAndASnapshotDrawsWhatIsShown) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(waitFor("comment"));
    QQuickItem* comment = item("comment");
    reveal(comment);

    // Where the topic lies is up to the font: the label itself says which link is under a point.
    std::optional<QPoint> onTopic;
    for (int y = 2; y < comment->height() && !onTopic; y += 4)
        for (int x = 2; x < comment->width() && !onTopic; x += 4) {
            QString link;
            QMetaObject::invokeMethod(comment, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (!link.isEmpty())
                onTopic = comment->mapToScene(QPointF(x, y)).toPoint();
        }
    ASSERT_TRUE(onTopic);
    QTest::mousePress(window, Qt::LeftButton, {}, *onTopic);
    EXPECT_TRUE(animatedUntil([&] { return screen->answer == "pressed #夏日歌会#"; })) << screen->answer.toStdString();
    QTest::mouseRelease(window, Qt::LeftButton, {}, *onTopic, 60);
    EXPECT_TRUE(animatedUntil([&] { return screen->answer == "topic #夏日歌会#"; })) << screen->answer.toStdString();
    const QPoint plain = comment->mapToScene(QPointF(4, 4)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, plain);
    settle();
    EXPECT_EQ(screen->answer, "topic #夏日歌会#") << "plain text begins no run";

    QImage snapshot;
    QObject context;
    ui_kit::snapshotImage(comment, &context, [&](const QImage& image) { snapshot = image; });
    ASSERT_TRUE(animatedUntil([&] { return !snapshot.isNull(); }));
    const qreal scale = window->effectiveDevicePixelRatio();
    EXPECT_EQ(snapshot.size(), QSize(qCeil(comment->width() * scale), qCeil(comment->height() * scale)));
    EXPECT_EQ(snapshot.devicePixelRatio(), scale);
    const auto ink = comment->property("color").value<QColor>();
    int inked = 0;
    for (int y = 0; y < snapshot.height(); ++y)
        for (int x = 0; x < snapshot.width(); ++x)
            inked += snapshot.pixelColor(x, y).rgb() == ink.rgb();
    EXPECT_GT(inked, 20) << "the text is drawn";

    bool answered = false;
    QQuickItem loose;
    loose.setSize(QSizeF(10, 10));
    ui_kit::snapshotImage(&loose, &context, [&](const QImage& image) {
        answered = true;
        EXPECT_TRUE(image.isNull());
    });
    EXPECT_TRUE(animatedUntil([&] { return answered; })) << "an item in no window gives a null picture";
}

TEST_F(GalleryTest, EveryPictureDrawsOnOneSheet) {
    QStringList names;
    for (const QString& file : QDir(":/art").entryList(QDir::Files))
        names << file.section('.', 0, 0);
    ASSERT_GT(names.size(), 100);
    QQmlApplicationEngine sheetEngine;
    ui_kit::install(sheetEngine);
    sheetEngine.setInitialProperties({{"names", names}});
    sheetEngine.load(QUrl::fromLocalFile(GALLERY_FOLDER "/ArtSheet.qml"));
    ASSERT_FALSE(sheetEngine.rootObjects().isEmpty());
    auto* sheet = qobject_cast<QQuickWindow*>(sheetEngine.rootObjects().first());
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    pause(std::chrono::milliseconds(300));
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(sheet->grabWindow().save(SCREENSHOT_FOLDER "/ui_kit_art.png"));
}

} // namespace

#include "GalleryTest.moc"
