#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "tests/support/PlatformTest.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "ui_kit/prompts/Tips.h"
#include "ui_kit/prompts/ZRActionSheet.h"

#include <QSignalSpy>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class PromptTest : public PlatformTest {
protected:
    ZRLiveNotificationCenter centre;
    PromptCenter center;
    Tips tips;
};

TEST_F(PromptTest, AlertsWaitTheirTurnAndEachAnswerGoesToItsOwnAsker) {
    QStringList answers;
    Alerts::showAlertWithMessage("删除这条评论?", [&](int index) { answers << QStringLiteral("first %1").arg(index); },
                                 {"取消", "删除"});
    Alerts::showAlertWithTitle("提示", "余额不足",
                               [&](int index) { answers << QStringLiteral("second %1").arg(index); }, {"确定"});
    ASSERT_NE(center.current(), nullptr);
    EXPECT_EQ(center.current()->message(), "删除这条评论?");
    EXPECT_EQ(center.pending(), 2);

    center.current()->choose(1);
    center.current()->choose(0);
    EXPECT_THAT(answers, ElementsAre("first 1", "second 0"));
    EXPECT_EQ(center.current(), nullptr);

    Alerts::showAlertWithMessage("无按钮", {}, {}); // one "确定" and no callback
    EXPECT_THAT(center.current()->buttons(), ElementsAre("确定"));
    center.current()->choose(5); // no such button: still on show
    center.current()->choose(0);
    EXPECT_EQ(center.current(), nullptr);
    drainEvents();
}

TEST_F(PromptTest, AnActionSheetEndsWithCancelWhichTheBackdropPresses) {
    std::vector<int> pressed;
    Prompt* sheet =
        Alerts::actionSheetWithBlock([&](int index) { pressed.push_back(index); }, {"举报", "取消", "拉黑"});
    EXPECT_EQ(sheet->title(), "操作");
    EXPECT_THAT(sheet->buttons(), ElementsAre("举报", "拉黑", "取消"));
    sheet->show();
    center.current()->cancel();
    EXPECT_THAT(pressed, ElementsAre(2));

    ZRActionSheet rows({{"微信好友", "", 1}, {"朋友圈", "分享给更多人", 2}});
    QSignalSpy selected(&rows, &ZRActionSheet::didSelectIndex);
    rows.showInView();
    EXPECT_EQ(center.current()->rowHeight(), 53);
    center.current()->cancel(); // closes without a report
    rows.showInView();
    center.current()->choose(1);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0], 1);
    EXPECT_EQ(selected[0][1].value<ZRActionSheetModel>().type, 2);
}

TEST_F(PromptTest, PickersReportTheChosenTitleOrTheDateInSeconds) {
    std::unique_ptr<ZRPickView> list(ZRPickView::initPickviewWithArray({"男", "女"}));
    QSignalSpy done(list.get(), &ZRPickView::toolbarDoneBtnHaveClick);
    list->show();
    center.current()->pickRow(-1); // the wheel was not turned
    list->show();
    center.current()->pickRow(1);
    ASSERT_EQ(done.size(), 2);
    EXPECT_EQ(done[0][1], "男");
    EXPECT_EQ(done[1][1], "女");

    const QDateTime birthday = QDateTime::fromSecsSinceEpoch(631152000, Qt::UTC);
    std::unique_ptr<ZRPickView> date(ZRPickView::initDatePickWithDate(birthday, Prompt::DateMode::Date));
    QSignalSpy picked(date.get(), &ZRPickView::toolbarDoneBtnHaveClick);
    date->show();
    EXPECT_EQ(center.current()->date(), birthday);
    center.current()->pickDate(birthday.addDays(1));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][1], "631238400.000000");
}

TEST_F(PromptTest, APickersWheelsStartOnItsDateAndTheirRowsMakeTheDatePicked) {
    const QDateTime start(QDate(1990, 1, 31), QTime(21, 7, 30));
    struct Case {
        Prompt::DateMode mode;
        QList<int> firstRows;
        QList<int> turnedTo;
        QDateTime picked;
    };
    const std::vector<Case> cases = {
        {Prompt::DateMode::Date, {70, 0, 30}, {80, 1, 30}, {QDate(2000, 2, 29), QTime(21, 7, 30)}}, // day held in Feb
        {Prompt::DateMode::DateAndTime, {70, 0, 30}, {0, 11, 0}, {QDate(1920, 12, 1), QTime(21, 7, 30)}},
        {Prompt::DateMode::Time, {21, 7}, {8, 5}, {QDate(1990, 1, 31), QTime(8, 5)}},
    };
    for (const Case& c : cases) {
        Prompt prompt({.kind = Prompt::Kind::DatePicker, .date = start, .dateMode = c.mode});
        QList<int> current;
        for (const QVariant& wheel : prompt.wheels())
            current << wheel.toMap().value("current").toInt();
        EXPECT_EQ(current, c.firstRows);
        EXPECT_EQ(prompt.dateAt(c.turnedTo), c.picked);
    }
    Prompt time({.kind = Prompt::Kind::DatePicker, .date = start, .dateMode = Prompt::DateMode::Time});
    EXPECT_THAT(time.wheels().value(1).toMap().value("labels").toStringList().mid(0, 2), ElementsAre("00分", "01分"));
    Prompt list({.kind = Prompt::Kind::ListPicker, .buttons = {"男", "女"}});
    EXPECT_EQ(list.wheels().value(0).toMap().value("labels").toStringList(), QStringList({"男", "女"}));
    EXPECT_EQ(list.view(), "PromptPicker.qml");
}

TEST_F(PromptTest, ATipShowsForItsDurationAndANewOneTakesItsPlace) {
    ZRLiveTool::showTips("关注成功", std::chrono::seconds(1));
    EXPECT_EQ(tips.text(), "关注成功");
    advance(std::chrono::milliseconds(600));
    ZRLiveTool::showTips("网络不给力", std::chrono::seconds(2));
    advance(std::chrono::milliseconds(600));
    EXPECT_EQ(tips.text(), "网络不给力"); // the first tip's timer does not cut the second short
    advance(std::chrono::milliseconds(1500));
    EXPECT_FALSE(tips.isShown());
    ZRLiveTool::showTips("   ");
    EXPECT_FALSE(tips.isShown());
}

} // namespace
