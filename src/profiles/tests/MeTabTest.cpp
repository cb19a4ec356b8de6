/*
 * Drives the signed-in member's own tab against the backend: its menu rows, the screens they open
 * and the way stored, fetched and missing profiles are merged. MeTab signs a member in before each
 * test, looks rows up by cell index and reads the screens opened from the recorded navigation or
 * from the top of a NavigationStack. Tests that need a silent server set a drop fault on the
 * profile request first and then wait for the tab's reaction. The MeRows tests need no sign-in and
 * check the row, text and menu rules through static functions alone.
 */
#include "profiles/tests/ProfilesFixture.h"

#include "api/ZRLiveLoginUser.h"
#include "profiles/me/ZRLiveMyViewController.h"
#include "profiles/user/ZRLiveUserViewController.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/Tips.h"

#include <QAbstractItemModelTester>

namespace {

class MeTab : public ProfilesFixture {
protected:
    // The phone ending in 1 belongs to member 1001, which the tests expect as "ID:1001" and
    // memberOf(1). Signing in here means that each controller built in a test already finds a
    // login record.
    void SetUp() override {
        ProfilesFixture::SetUp();
        signIn("13800000001");
    }

    // Scans the model for the first row with this cell index. With no such row it returns an
    // invalid QVariant, which reads as "" or an empty list, so a missing row shows as a failed
    // comparison and not as a crash.
    static QVariant rowValue(ZRLiveMineRows& rows, int cellIndex, int role) {
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex index = rows.index(row);
            if (rows.data(index, ZRLiveMineRows::CellIndexRole).toInt() == cellIndex)
                return rows.data(index, role);
        }
        return {};
    }
};

TEST_F(MeTab, ShowsTheMemberHisBalancesLevelAndGuardsFromTheServer) {
    ZRLiveMyViewController mine(*client);
    ZRLiveMineRows& rows = *mine.rows();
    // Attached before the profile arrives, so the model's change signals are checked during the
    // update too. Fatal mode aborts the run at the first broken model rule.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(rows.rowCount(), 10) << "five sections of 1, 2, 2, 4 and 1 rows";
    EXPECT_EQ(rows.sectionCount(), 5);
    // A section's first row carries the gap above it; its last draws no rule below.
    QList<int> starts;
    QList<int> lasts;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.data(rows.index(row), ZRLiveMineRows::StartsSectionRole).toBool())
            starts << row;
        if (rows.data(rows.index(row), ZRLiveMineRows::LastInSectionRole).toBool())
            lasts << row;
    }
    // The starts are the running sums of the section sizes 1, 2, 2, 4 and 1: 0, 1, 3, 5, 9. Each
    // last row is one less than the next start, and rows 0 and 9 are in both lists because their
    // sections have a single row.
    EXPECT_EQ(starts, (QList<int>{0, 1, 3, 5, 9}));
    EXPECT_EQ(lasts, (QList<int>{0, 2, 4, 8, 9}));
    // The header shows the signed-in record before the profile comes.
    EXPECT_EQ(mine.nickname(), "澄屿小鹿");
    EXPECT_EQ(mine.idText(), "ID:1001");
    ASSERT_TRUE(waitUntil([&] { return mine.hasProfile(); }));
    EXPECT_EQ(rowValue(rows, ZRLiveMyViewController::TopUp, ZRLiveMineRows::DescribeTextRole).toString(),
              QString("%1金币").arg(20000));
    // Only the unit is checked here, so the amount may change in the demo data without breaking
    // the test.
    EXPECT_TRUE(
        rowValue(rows, ZRLiveMyViewController::Income, ZRLiveMineRows::DescribeTextRole).toString().endsWith("钻石"));
    // The image name is built from the level: level 7 would give "v7".
    EXPECT_EQ(rowValue(rows, ZRLiveMyViewController::Grade, ZRLiveMineRows::DescribeImageRole).toString(),
              QString("v%1").arg(mine.user().user.level));
    EXPECT_EQ(rowValue(rows, ZRLiveMyViewController::Talent, ZRLiveMineRows::DescribeTextRole).toString(),
              "未提交申请");
    const QVariantList guards = rowValue(rows, ZRLiveMyViewController::Guards, ZRLiveMineRows::GuardsRole).toList();
    // A filled strip has three seats however many guards there are, so the size alone does not
    // show that guards came in; the first avatar does.
    ASSERT_EQ(guards.size(), 3);
    EXPECT_FALSE(guards.at(0).toMap().value("avatar").toString().isEmpty()) << "the demo's viewers are his guards";

    auto view = show(mine);
    shoot(*view, "profiles-me-tab.png", [&] { return item(*view, "mineRow.40") != nullptr; });
}

TEST_F(MeTab, EveryRowOpensItsScreenAndTheHeaderTheOwnPage) {
    // Screens on a stack are made with new because the stack disposes of them through deleteLater,
    // which the fixture's TearDown delivers.
    auto* root = new CKBaseViewController(QUrl());
    NavigationStack stack(root);
    auto* mine = new ZRLiveMyViewController(*client);
    stack.push(mine);
    ASSERT_TRUE(waitUntil([&] { return mine->hasProfile(); }));
    // These are cell indices, not model rows: the model has rows 0 to 9 only, yet 40 is a valid
    // cell.
    for (const int row : {0, 10, 11, 20, 32, 33, 40})
        mine->didSelectRow(row);
    // One name per tap, in the order of the taps: 0 gives the guards, 10 the income, 11 the top
    // up, 20 the withdrawal binding, 32 the talent certification, 33 the room controllers and 40
    // the settings. The whole list is compared, so an extra or a missing navigation fails.
    EXPECT_EQ(navigation.names, (QStringList{"guards " + memberOf(1), "income", "top up", "withdrawal binding",
                                             "talent certification", "room controllers", "settings"}));
    // A bound withdrawal account, wherever the binding began, leads on to the code reader with the pay page.
    emit ZRLiveNotificationCenter::sharedInstance().weixinBindingSucceeded();
    // Checked without waiting, so the controller has to navigate while the signal is being
    // delivered. The name is asserted first because std::get throws when the last route is of
    // another type.
    ASSERT_EQ(navigation.names.last(), "sign-in code reader");
    EXPECT_EQ(std::get<route::QRCodeReader>(navigation.routes.back()).payLabel, mine->payUrl());
    // Favourites and the grade push their screens on the stack instead of going through the
    // recorded navigation. Each is popped so that the tab is on top again for the next tap.
    mine->didSelectRow(ZRLiveMyViewController::Favourites);
    EXPECT_EQ(stack.top()->title(), "我赞过的");
    stack.pop(false);
    mine->didSelectRow(ZRLiveMyViewController::Grade);
    EXPECT_EQ(stack.top()->title(), "等级");
    stack.pop(false);
    mine->tapMineHeadView();
    auto* own = qobject_cast<ZRLiveUserViewController*>(stack.top());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isMySelf());
}

TEST_F(MeTab, TheCertificationRowWaitsForTheProfileThenFollowsItsState) {
    // Set before the controller exists, because it asks for the profile without being shown and
    // that first request must fail as well.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/get_member_info","action":"drop"}])"));
    NavigationStack stack(new ZRLiveMyViewController(*client));
    auto& mine = *qobject_cast<ZRLiveMyViewController*>(stack.top());
    drainEvents();
    mine.didSelectRow(ZRLiveMyViewController::Certification);
    EXPECT_TRUE(navigation.names.isEmpty()) << "nothing is known of the certification yet";
    EXPECT_TRUE(Tips::sharedInstance().text().isEmpty());
    // Appearing asks again, and says so when it fails.
    stack.setShown(true);
    ASSERT_TRUE(waitUntil([&] { return Tips::sharedInstance().text() == ZRLiveMyViewController::kNetworkTip; }));
    ASSERT_TRUE(backend.setFaults("[]"));
    // Appearing is what sends the request, so the stack is hidden and shown again to get a new one
    // after the fault is lifted.
    stack.setShown(false);
    stack.setShown(true);
    ASSERT_TRUE(waitUntil([&] { return mine.hasProfile(); }));
    EXPECT_EQ(mine.user().progress, -1) << "the server says never applied";
    mine.didSelectRow(ZRLiveMyViewController::Certification);
    EXPECT_EQ(navigation.opened, QStringList{"certification"});

    // The certification page says the application is in.
    std::get<route::Certification>(navigation.routes.back()).certified();
    EXPECT_EQ(navigation.names.last(), "going live ");
    mine.didSelectRow(ZRLiveMyViewController::Certification);
    EXPECT_EQ(Tips::sharedInstance().text(), "资料已提交，请等待审核...");
    // Back on the tab with the server silent, the stored profile from before does not undo the application.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/get_member_info","action":"drop"}])"));
    // Cleared so that the "certification" recorded earlier cannot be taken for a new opening.
    navigation.opened.clear();
    stack.setShown(false);
    stack.setShown(true);
    // The tip shown last was the one about waiting for the review, so this wait ends only when the
    // new request has failed and not on the earlier network tip.
    ASSERT_TRUE(waitUntil([&] { return Tips::sharedInstance().text() == ZRLiveMyViewController::kNetworkTip; }));
    EXPECT_EQ(mine.user().progress, 0);
    mine.didSelectRow(ZRLiveMyViewController::Certification);
    EXPECT_TRUE(navigation.opened.isEmpty()) << "the page is not offered again";
    // The talent application is separate from the certification: this call gives the talent row
    // its text, while the certification row keeps the one it has from progress 0.
    mine.ApplyTalentShowSuccess();
    for (int row = 0; row < mine.rows()->rowCount(); ++row) {
        const QModelIndex index = mine.rows()->index(row);
        const int cell = mine.rows()->data(index, ZRLiveMineRows::CellIndexRole).toInt();
        const QString text = mine.rows()->data(index, ZRLiveMineRows::DescribeTextRole).toString();
        if (cell == ZRLiveMyViewController::Certification) {
            EXPECT_EQ(text, "审核中");
        } else if (cell == ZRLiveMyViewController::Talent) {
            EXPECT_EQ(text, "申请中");
        }
    }
}

TEST_F(MeTab, AStoredProfileNeverUndoesASavedOneAndAChangeElsewhereShowsAtOnce) {
    {
        // Lives in its own scope just to get a reply stored, and is gone before the record
        // changes.
        ZRLiveMyViewController first(*client);
        ASSERT_TRUE(waitUntil([&] { return first.hasProfile(); })); // the reply is stored
    }
    // The member renames himself here; the stored reply still has the old name, and the server does not answer.
    ZRLiveLoginUser renamed = *ZRLiveLoginUser::loginUser();
    renamed.nickname = "鹿鹿";
    ASSERT_TRUE(renamed.archiver());
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/get_member_info","action":"drop"}])"));
    ZRLiveMyViewController mine(*client);
    ASSERT_TRUE(waitUntil([&] { return mine.hasProfile(); })) << "the stored reply shows";
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->nickname, "鹿鹿") << "a stored reply is never archived";
    EXPECT_EQ(mine.nickname(), "鹿鹿") << "nor shown over the newer record, as after a restart with the server down";
    // The count can only come from the stored reply, so the tab merges the two: the name from the
    // login record, the rest from the reply.
    EXPECT_GT(mine.user().fansCount, 0) << "the rest of the stored profile shows";

    renamed.nickname = "小鹿";
    ASSERT_TRUE(renamed.archiver());
    // The tab is already open and the server still silent, so the signal alone must make it read
    // the login record again.
    emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();
    EXPECT_EQ(mine.nickname(), "小鹿");
}

TEST(MeRows, TheGuardRowSeatsItsGuardsAsTheMenuDrawsThem) {
    const auto guard = [](const char* avatar) { return ZRDetailUserModel{.avatar = avatar, .ytypevt = 1}; };
    const QVariantList none = ZRLiveMineRows::guardSeats({}, {"kept"});
    EXPECT_EQ(none, QVariantList{"kept"}) << "an empty list leaves the seats as they were";
    const auto avatars = [](const QVariantList& seats) {
        QStringList shown;
        for (const QVariant& seat : seats)
            shown << seat.toMap().value("avatar").toString();
        return shown;
    };
    // One guard takes the first seat and leaves two blank. Two guards swap places, so a, b is
    // drawn as b, a. From three on the order of the list is kept and the fourth is dropped.
    const struct {
        QList<ZRDetailUserModel> guards;
        QStringList seats;
    } table[] = {
        {{guard("a")}, {"a", "", ""}},
        {{guard("a"), guard("b")}, {"b", "a", ""}},
        {{guard("a"), guard("b"), guard("c"), guard("d")}, {"a", "b", "c"}},
    };
    for (const auto& row : table)
        EXPECT_EQ(avatars(ZRLiveMineRows::guardSeats(row.guards, {})), row.seats) << row.guards.size();

    const ZRMemberProfile talent[] = {{.ytypename = "歌手", .master_progress = 0}, {.master_progress = 3}};
    // Progress 0 with a type name shows that name; progress 3 without one shows an empty text.
    EXPECT_EQ(ZRLiveMyViewController::talentText(talent[0]), "歌手");
    EXPECT_EQ(ZRLiveMyViewController::talentText(talent[1]), "");
}

TEST(MeRows, AMissingMenuLeavesTheTabEmpty) {
    // A file that cannot be read gives an empty optional, which a caller can tell from a menu
    // without sections.
    EXPECT_FALSE(ZRLiveMineModel::sectionsFromFile("/nonexistent/ZRLiveMine.plist"));
    const auto sections = ZRLiveMineModel::sectionsFromFile(ZRLiveMyViewController::kMenuFile);
    ASSERT_TRUE(sections);
    QList<qsizetype> sizes;
    for (const auto& section : *sections)
        sizes << section.size();
    EXPECT_EQ(sizes, (QList<qsizetype>{1, 2, 2, 4, 1}));
}

} // namespace
