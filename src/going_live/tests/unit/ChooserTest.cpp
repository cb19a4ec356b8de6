/*
 * Checks the photo-or-live chooser, the two pop-up menus and the microblog text, with no window or
 * server. The chooser and menus are driven by calling their click methods and watching the
 * callback set beforehand; time moves by advance, so the moment of a report can be pinned to the
 * millisecond.
 */
#include "going_live/chooser/ZRPublishPhotoOrLive.h"
#include "going_live/menus/ZRFilterPopView.h"
#include "tests/support/PlatformTest.h"

#include <QAbstractItemModelTester>

using namespace std::chrono_literals;

namespace {

class ChooserTest : public PlatformTest {};

TEST_F(ChooserTest, AChoiceIsReportedOnceThePanelHasSlidAwayAndOtherClosingsReportNothing) {
    ZRPublishPhotoOrLive chooser;
    std::vector<int> chosen;
    chooser.setDismissBlock([&](int index) { chosen.push_back(index); });
    chooser.showAtView();
    chooser.btnClick(ZRPublishPhotoOrLive::Live);
    EXPECT_FALSE(chooser.isShown());
    // The slide takes 300 ms: at 299 nothing has been reported, one more brings the choice.
    advance(299ms);
    EXPECT_TRUE(chosen.empty());
    advance(1ms);
    EXPECT_EQ(chosen, std::vector<int>{1});

    chooser.showAtView();
    platform.events.setInForeground(false); // locking or switching away closes it
    EXPECT_FALSE(chooser.isShown());
    // A tap on a closed chooser is ignored, so after a full second the list still holds the first
    // choice alone.
    chooser.btnClick(ZRPublishPhotoOrLive::Photo);
    advance(1s);
    EXPECT_EQ(chosen, std::vector<int>{1});
}

TEST_F(ChooserTest, TheFilterMenuKeepsItsChoiceAndTheCameraMenuReportsEveryTap) {
    std::unique_ptr<ZRFilterPopView> filters(ZRFilterPopView::buildPopView());
    QAbstractItemModelTester filtersTester(filters.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<qint64> codes;
    filters->setDelegate([&](qint64 code) { codes.push_back(code); });
    filters->show();
    filters->btnClick(0); // already chosen: nothing, and the menu stays
    EXPECT_TRUE(filters->isShown());
    filters->btnClick(2);
    EXPECT_FALSE(filters->isShown());
    EXPECT_EQ(filters->selectedRow(), 2);
    EXPECT_EQ(filters->data(filters->index(2), ZRFilterPopView::IconRole).toString(), "ZRFilter_None_white");
    EXPECT_EQ(filters->data(filters->index(0), ZRFilterPopView::IconRole).toString(), "ZRFilter_VQ_gray");
    filters->setRowEnabled(1, false);
    filters->show();
    filters->btnClick(1);
    EXPECT_EQ(filters->selectedRow(), 2) << "a row that waits for another part is not chosen";

    std::unique_ptr<ZRFilterPopView> camera(ZRFilterPopView::buildPopView_CameraTag());
    QAbstractItemModelTester cameraTester(camera.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    camera->setDelegate([&](qint64 code) { codes.push_back(code); });
    for (int i = 0; i < 2; ++i) {
        camera->show();
        camera->btnClick(0);
    }
    camera->show();
    camera->btnClick(1);
    // Both menus report into one list. The 2 is the filter menu's one accepted tap; the taps on
    // the chosen row and on the disabled row left nothing. The camera menu reports 1000 twice for
    // the same row, then 1001.
    EXPECT_EQ(codes, (std::vector<qint64>{2, 1000, 1000, 1001}));
}

} // namespace

#include "going_live/start/WeiboStatus.h"

namespace {

TEST(WeiboStatus, CutsALongStatusAtWholeCharacters) {
    const QString shortCard = "http://h5/1";
    EXPECT_EQ(weibo_status::shareWeiboTitle(shortCard, "http://d"),
              "分享了“澄屿台”直播视频，真是想不到竟然有这种演技！（来自http://h5/1）APP下载地址：http://d");
    const QString long140 = weibo_status::shareWeiboTitle(QString(200, 'x'), "http://d");
    EXPECT_EQ(long140.size(), 140);
    // An emoji standing across the 140th unit is left out whole.
    const qsizetype before = QStringLiteral("分享了“澄屿台”直播视频，真是想不到竟然有这种演技！（来自").size();
    QString card(139 - before, u'澄');
    card += QString::fromUtf8("😀") + QString(40, u'台');
    const QString cut = weibo_status::shareWeiboTitle(card, {});
    EXPECT_FALSE(cut.back().isHighSurrogate());
    EXPECT_EQ(cut.size(), 139);
    EXPECT_TRUE(cut.isValidUtf16());
}

} // namespace
