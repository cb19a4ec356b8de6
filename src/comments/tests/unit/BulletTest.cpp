/*
 * Tests the bullets that fly over a live room and the input bar that sends them. The first group
 * drives a bare ZRBulletQueue with made-up records and moves time with advance, so release,
 * landing, trimming and cutting can be checked to the millisecond. PaidBullets joins queue, bar,
 * room and local backend and follows one paid bullet from typing to the wallet. The last test
 * covers how the bar weighs, limits and sends text.
 */
#include "comments/RoomComments.h"
#include "comments/tests/unit/LocalBackend.h"
#include "platform/DeviceFacts.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

using namespace std::chrono_literals;

BulletRecord pushed(int i, QString avatar = "http://a/p.png") {
    return {.sender = {.memberId = QString::number(3000 + i),
                       .nickname = "观众" + QString::number(i),
                       .avatar = std::move(avatar)},
            .message = "弹幕" + QString::number(i)};
}

class Bullets : public PlatformTest {
protected:
    ZRBulletQueue queue;
    // Watches the rows that queue adds and removes, and aborts the run on a broken model signal.
    // It is declared after the queue so that it is destroyed before the model it points to.
    QAbstractItemModelTester tester{&queue, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(Bullets, FlyOneAtATimeAtTheLanesPaceOnAlternatingLanes) {
    queue.append(pushed(1));
    queue.append(pushed(2));
    ASSERT_EQ(queue.flying(), 1) << "the first goes at once";
    EXPECT_EQ(queue.flight(0).lane, 1) << "the first bullet of the process takes lane 1";
    // The pause between two releases is the first bullet's moveTime less kLead; one millisecond
    // earlier nothing may leave.
    const auto pause = queue.flight(0).moveTime - ZRBulletQueue::kLead;
    advance(pause - 1ms);
    EXPECT_EQ(queue.flying(), 1);
    advance(1ms);
    ASSERT_EQ(queue.flying(), 2);
    EXPECT_EQ(queue.flight(1).lane, 0);
    advance(ZRBulletQueue::kFlight);
    EXPECT_EQ(queue.flying(), 0) << "a bullet lands when its flight ends";
}

TEST_F(Bullets, OwnBulletsJumpTheQueueAndTheMiddleIsTrimmed) {
    queue.append(pushed(0));
    for (int i = 1; i <= 50; ++i)
        queue.append(pushed(i));
    queue.insertFront({.sender = {.memberId = "1001", .nickname = "我"}, .message = "我的弹幕"});
    advance(queue.flight(0).moveTime);
    ASSERT_EQ(queue.flying(), 2);
    EXPECT_EQ(queue.flight(1).record.message, "我的弹幕") << "one's own bullet is next";
    EXPECT_TRUE(queue.flight(1).record.sender.avatar.isEmpty()) << "no avatar: it flies with the default picture";

    ZRBulletQueue crowded;
    crowded.append(pushed(-1)); // in flight, so that the rest waits
    for (int i = 0; i < 502; ++i)
        crowded.append(pushed(i));
    // All 502 may wait, because trimming does not happen on append. It shows with the next
    // release: 502 - 200 - 1 = 301.
    ASSERT_EQ(crowded.pending(), 502);
    advance(crowded.flight(0).moveTime);
    EXPECT_EQ(crowded.pending(), 301) << "200 dropped from the middle, one released";
    EXPECT_EQ(crowded.flight(crowded.flying() - 1).record.message, "弹幕0") << "the front stays";
}

TEST_F(Bullets, ASenderWithoutNameOrAvatarStillFlies) {
    queue.append({.sender = {.memberId = "3001"}, .message = "无名弹幕"});
    ASSERT_EQ(queue.flying(), 1) << "a paid bullet is shown whatever its sender lacks";
    EXPECT_EQ(queue.flight(0).shownName, "");
    EXPECT_EQ(queue.flight(0).shownText, "无名弹幕");
    // Empties the air as well, so the zero below can come from nothing but the refused record.
    queue.clear();
    queue.append({.sender = {.memberId = "3002", .nickname = "有名"}});
    EXPECT_EQ(queue.flying(), 0) << "nothing to show without a text";
}

TEST_F(Bullets, CutTextAndNamesOnCharacterBoundaries) {
    const QString faces = QString::fromUtf8("😀😁😂😃😄😅😆");
    // Text is cut at 20 characters without a mark, names at 5 with three dots. An emoji takes two
    // QChars, so a cut by QChar count could leave half of one.
    queue.append({.sender = {.nickname = faces}, .message = QString(25, 'x') + faces});
    ASSERT_EQ(queue.flying(), 1);
    EXPECT_EQ(queue.flight(0).shownText, QString(20, 'x'));
    EXPECT_EQ(queue.flight(0).shownName, QString::fromUtf8("😀😁😂😃😄") + "...");
    queue.clear();
    // A name of exactly five characters gets no dots. The 21 emoji are 42 QChars and lose just the
    // last one; a cut at 20 QChars would keep ten.
    queue.append({.sender = {.nickname = "五个字昵称"}, .message = QString::fromUtf8("😀").repeated(21)});
    EXPECT_EQ(queue.flight(0).shownName, "五个字昵称");
    EXPECT_EQ(queue.flight(0).shownText, QString::fromUtf8("😀").repeated(20));
    EXPECT_EQ(ZRBulletQueue::moveTime(100, 375, 7500ms), 2142ms);
}

TEST_F(Bullets, FlyLongerOnScreensOtherThanTheTwoTheyWerePacedFor) {
    // The width 375 stands in both groups, with 7500 ms at height 667 and scale 2 but 12000 ms at
    // height 812 and scale 3, so width alone cannot choose the flight.
    const struct {
        QSize points;
        int scale;
        std::chrono::milliseconds flight;
    } screens[] = {
        {{375, 667}, 2, 7500ms}, {{320, 568}, 2, 7500ms}, {{414, 736}, 3, 12000ms}, {{375, 812}, 3, 12000ms}};
    for (const auto& screen : screens) {
        DeviceFacts::sharedInstance().screenSize = screen.points;
        DeviceFacts::sharedInstance().screenScale = screen.scale;
        ZRBulletQueue bullets;
        bullets.append(pushed(1));
        ASSERT_EQ(bullets.flying(), 1);
        EXPECT_EQ(bullets.flight(0).duration, screen.flight) << screen.points.width() << "@" << screen.scale;
        EXPECT_EQ(bullets.data(bullets.index(0), ZRBulletQueue::DurationRole).toInt(), screen.flight.count());
        EXPECT_EQ(bullets.flight(0).moveTime,
                  ZRBulletQueue::moveTime(bullets.flight(0).width, screen.points.width(), screen.flight));
        advance(screen.flight - 1ms);
        EXPECT_EQ(bullets.flying(), 1);
        advance(1ms);
        EXPECT_EQ(bullets.flying(), 0) << "it lands when its own flight ends";
    }
}

class PaidBullets : public LocalBackend {};

TEST_F(PaidBullets, AreChargedFlyFirstAndGoWithTheirLive) {
    Member anchor = member("13800000002");
    Member viewer = member("13800000006");
    const QString scid = startLive(anchor);
    TestRoom room(*client, viewer.identity, viewer.person, scid, anchor.person.memberId);
    room.bullet = hiddenGift(viewer, 1);
    ASSERT_TRUE(room.bullet && room.bullet->price > 0);
    RoomComments comments(room, RoomComments::Kind::Live);
    ZRLiveCommentInputView& input = *comments.input();

    EXPECT_EQ(input.placeholder(), "说点什么...");
    input.toggleBullet();
    EXPECT_EQ(input.placeholder(), QString("弹幕每条%1金币").arg(room.bullet->price));
    EXPECT_EQ(input.limit(), 20);

    // Pushed bullets wait behind one in flight; one's own goes next, and only once it is paid for is it charged.
    emit room.commentReceived(
        {.scid = scid, .memberId = "4001", .nickname = "甲", .avatar = "a", .content = "一", .isDanmaku = true});
    emit room.commentReceived(
        {.scid = scid, .memberId = "4002", .nickname = "乙", .avatar = "b", .content = "二", .isDanmaku = true});
    // Read before sending, since the charge may arrive at any time after it. The call also leaves
    // the client speaking for the viewer.
    const qint64 before = coins(viewer);
    input.edited("我来了");
    ASSERT_TRUE(input.sendComment());
    EXPECT_EQ(input.text(), "");
    ZRBulletQueue& bullets = *comments.bullets();
    // 甲 is in the air; the viewer's own bullet and 乙 wait, with the own one ahead.
    EXPECT_EQ(bullets.pending(), 2);
    advance(bullets.flight(0).moveTime);
    ASSERT_EQ(bullets.flying(), 2);
    EXPECT_EQ(bullets.flight(1).record.message, "我来了");
    // The wallet is asked anew on each try, as the charge may come after the bullet has taken off.
    EXPECT_TRUE(waitUntil([&] { return coins(viewer) == before - room.bullet->price; }));

    QSignalSpy taps(&comments, &RoomComments::userTapped);
    bullets.avatarTapped(1);
    ASSERT_EQ(taps.count(), 1);
    EXPECT_EQ(taps.at(0).at(0).value<RoomPerson>().memberId, viewer.person.memberId);

    // Paging to another live empties both the air and the queue and turns the bullet switch off.
    room.page("next");
    EXPECT_EQ(bullets.flying(), 0);
    EXPECT_EQ(bullets.pending(), 0) << "nothing of the last live flies in the next";
    EXPECT_FALSE(input.bulletOn());
}

TEST(CommentInput, WeighsTextAndRefusesOverLongSendsButAcceptsShortening) {
    // Plain letters weigh half a character and the sum is rounded up: abc is 1.5 and counts 2, 中a
    // likewise, and forty letters count 20.
    const struct {
        QString text;
        int length;
    } weights[] = {{"", 0}, {"a", 1}, {"ab", 1}, {"abc", 2}, {"中", 1}, {"中a", 2}, {QString(40, 'a'), 20}};
    for (const auto& w : weights)
        EXPECT_EQ(ZRLiveCommentInputView::countTheStrLength(w.text), w.length) << w.text.toStdString();

    ZRLiveCommentInputView input(true, [] { return 1; });
    const QString thirty = QString("中").repeated(30);
    // The return value is the text that stands after the edit, so a refused edit gives back the
    // old text.
    EXPECT_EQ(input.edited(thirty), thirty);
    EXPECT_EQ(input.edited(thirty + "中"), thirty) << "the 31st character is refused";
    // Turning bullets on lowers the limit to 20 but keeps the 30 characters already typed; sending
    // is blocked until the text is short enough.
    input.setOn(true);
    EXPECT_FALSE(input.canSend()) << "over the bullet limit: not sent, not paid for";
    EXPECT_FALSE(input.sendComment());
    const QString shorter = QString("中").repeated(25);
    EXPECT_EQ(input.edited(shorter), shorter) << "an edit that shortens is taken";
    // Going from 25 to 26 grows a text that is already above 20, so it is refused, though 25 was
    // taken as shorter than 30.
    EXPECT_EQ(input.edited(QString("中").repeated(26)), shorter);
    EXPECT_EQ(input.edited(QString("中").repeated(20)), QString("中").repeated(20));
    QSignalSpy bullets(&input, &ZRLiveCommentInputView::senddanmumsg);
    EXPECT_TRUE(input.sendComment());
    EXPECT_EQ(bullets.count(), 1);

    input.setOn(false);
    input.edited(" \n ");
    EXPECT_FALSE(input.sendComment()) << "blanks are not sent";
    input.edited(" 你好 ");
    QSignalSpy sent(&input, &ZRLiveCommentInputView::sendmsg);
    EXPECT_TRUE(input.sendComment());
    EXPECT_EQ(sent.at(0).at(0).toString(), " 你好 ");

    ZRLiveCommentInputView post(false, {});
    EXPECT_EQ(post.limit(), 140);
    post.setOn(true);
    EXPECT_FALSE(post.bulletOn()) << "only the live room's bar has the switch";
}

} // namespace
