/*
 * Tests red envelopes from purchase to result against the local backend, and the list that shows
 * who got how much. The fixture signs in an anchor and a viewer, starts a live and gives each a
 * room on it; both rooms share one client. A typical test buys an envelope with bought, emits it
 * into the viewer's room as a push would, and works the card that RoomComments puts up. Closing a
 * card takes time and queued events, so tests advance the clock and drain events before looking
 * for the next card.
 */
#include "comments/RoomComments.h"
#include "comments/tests/unit/LocalBackend.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

using namespace std::chrono_literals;

class RedEnvelopes : public LocalBackend {
protected:
    void SetUp() override {
        LocalBackend::SetUp();
        // Signing in makes the shared client speak for that member, so after these two lines it
        // speaks for the viewer; startLive and hiddenGift switch it back to the anchor.
        anchor = member("13800000001");
        viewer = member("13800000005");
        scid = startLive(anchor);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies may
        // use the rooms and the envelope without checking them.
        ASSERT_FALSE(scid.isEmpty());
        anchorsEnvelope = hiddenGift(anchor, 2);
        ASSERT_TRUE(anchorsEnvelope && anchorsEnvelope->price > 0);
        anchorRoom.emplace(*client, anchor.identity, anchor.person, scid, anchor.person.memberId);
        anchorRoom->envelope = anchorsEnvelope;
        viewerRoom.emplace(*client, viewer.identity, viewer.person, scid, anchor.person.memberId);
        viewerRoom->envelope = anchorsEnvelope;
    }

    /// The anchor buys an envelope; the room hears it as the server pushes it.
    RoomGift bought() {
        // Buys through the client and not through a card. Each call costs the anchor the price of
        // one more envelope and leaves the client speaking for the anchor.
        std::optional<RedEnvelopeBought> reply;
        as(anchor).buyRedEnvelop(anchorsEnvelope->giftid, anchor.person.memberId, scid, true,
                                 {.context = &owner_, .success = [&](const RedEnvelopeBought& r) { reply = r; }});
        EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
        RoomGift gift{.scid = scid, .memberId = anchor.person.memberId, .animationType = 6, .type = 7};
        // The timestamp from the reply tells one purchase from another. The count of 20 is the
        // number of packets, seen again in a line such as 1/20.
        gift.record = {{"giftid", anchorsEnvelope->giftid},
                       {"memberid", anchor.person.memberId},
                       {"nickname", anchor.person.nickname},
                       {"avatar", anchor.person.avatar},
                       {"timestamp", reply ? reply->timestamp : QString()},
                       {"count", 20},
                       {"packetGoldCoin", qint64(anchorsEnvelope->price)}};
        return gift;
    }

    static ZRLiveRedEnvelopView* card(RoomComments& comments, int index = 0) {
        // Null when no card stands at that index or it is of another type, so callers assert
        // before use.
        const QList<QObject*> cards = comments.envelopes()->cards();
        return index < cards.size() ? qobject_cast<ZRLiveRedEnvelopView*>(cards.at(index)) : nullptr;
    }

    Member anchor;
    Member viewer;
    QString scid;
    std::optional<ZRGiftModel> anchorsEnvelope;
    std::optional<TestRoom> anchorRoom;
    std::optional<TestRoom> viewerRoom;
};

TEST_F(RedEnvelopes, TheAnchorHandsOneOutAndAViewerGrabsItAndFollows) {
    RoomComments anchorSide(*anchorRoom, RoomComments::Kind::Live);
    ASSERT_TRUE(anchorSide.envelopes()->canHandOut());
    const qint64 before = coins(anchor);
    anchorSide.envelopes()->handOutRedEnvelop();
    ZRLiveRedEnvelopView* handOut = card(anchorSide);
    ASSERT_TRUE(handOut);
    EXPECT_EQ(handOut->priceDigits(), QString::number(anchorsEnvelope->price));
    EXPECT_FALSE(handOut->isShowing()) << "a hand-out card does not count as showing";
    EXPECT_TRUE(anchorSide.envelopes()->closeLocked());
    handOut->sendBtnClick();
    ASSERT_TRUE(waitUntil([&] { return handOut->closing(); }));
    // The card is taken down once its shrink time has run and events are drained; handOut must not
    // be used after that.
    advance(ZRLiveRedEnvelopView::kShrink);
    drainEvents();
    EXPECT_TRUE(anchorSide.envelopes()->cards().isEmpty());
    EXPECT_FALSE(anchorSide.envelopes()->closeLocked());
    EXPECT_EQ(coins(anchor), before - anchorsEnvelope->price);

    RoomComments viewerSide(*viewerRoom, RoomComments::Kind::Live);
    QSignalSpy follows(&viewerSide, &RoomComments::followAnchorRequested);
    QSignalSpy income(&viewerSide, &RoomComments::incomeUpdated);
    const qint64 viewerBefore = coins(viewer);
    emit viewerRoom->giftReceived(bought());
    ZRLiveRedEnvelopView* grab = card(viewerSide);
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->briefText(), anchor.person.nickname + "发了一个红包");
    ASSERT_EQ(viewerSide.table()->rowCount(), 1);
    EXPECT_EQ(viewerSide.table()->row(0).kind, CommentRow::RedEnvelope);

    grab->rapBtnClick();
    ASSERT_TRUE(waitUntil([&] { return grab->mode() == ZRLiveRedEnvelopView::Mode::Rapped; }));
    // The gain is measured in the wallet, so the amount on the card is compared with what the
    // backend paid out.
    const qint64 got = coins(viewer) - viewerBefore;
    EXPECT_GT(got, 0);
    EXPECT_EQ(grab->amountText(), QString::number(got) + "金币");
    EXPECT_EQ(grab->countLine(), QString("1/20红包 共有%1金币").arg(anchorsEnvelope->price));
    EXPECT_EQ(grab->rappedNickname(), anchor.person.nickname + "的红包");
    ASSERT_EQ(grab->luckyList()->rowCount(), 1);
    EXPECT_EQ(grab->luckyList()->index(0).data(ZRLiveRedEnvelopRappedList::StyleRole),
              int(ZRLiveRedEnvelopRappedList::Top));
    EXPECT_EQ(grab->luckyList()->index(0).data(ZRLiveRedEnvelopRappedList::NicknameRole), viewer.person.nickname);
    EXPECT_EQ(follows.count(), 1) << "coins from the anchor's own envelope follow the anchor";
    EXPECT_EQ(income.count(), 1);

    // Closed and opened again from its comment row: the current result, and nothing more is paid.
    grab->tapBgView();
    advance(ZRLiveRedEnvelopView::kShrink);
    drainEvents();
    ASSERT_TRUE(viewerSide.envelopes()->cards().isEmpty());
    advance(1s);
    viewerSide.table()->rowTapped(0);
    ZRLiveRedEnvelopView* again = card(viewerSide);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->mode(), ZRLiveRedEnvelopView::Mode::FetchingLast) << "no grab button for an opened envelope";
    ASSERT_TRUE(waitUntil([&] { return again->mode() == ZRLiveRedEnvelopView::Mode::Rapped; }));
    EXPECT_EQ(again->amountText(), QString::number(got) + "金币");
    // Reopening fetches the result again: income is reported a second time, while the wallet and
    // the follow count stay as they were.
    EXPECT_EQ(coins(viewer) - viewerBefore, got);
    EXPECT_EQ(follows.count(), 1) << "reopening follows nobody";
    EXPECT_EQ(income.count(), 2);
}

TEST_F(RedEnvelopes, ThreeEnvelopesShowInTurnAndGoWithTheirLive) {
    RoomComments viewerSide(*viewerRoom, RoomComments::Kind::Live);
    QSignalSpy released(&viewerSide, &RoomComments::overlaysReleased);
    for (int i = 0; i < 3; ++i)
        emit viewerRoom->giftReceived(bought());
    // Each envelope gets its comment row at once, but one card is up and the other two wait for it
    // to go.
    ASSERT_EQ(viewerSide.envelopes()->cards().size(), 1);
    EXPECT_EQ(viewerSide.envelopes()->waiting(), 2u);
    EXPECT_EQ(viewerSide.table()->rowCount(), 3);

    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        ZRLiveRedEnvelopView* shown = card(viewerSide);
        ASSERT_TRUE(shown);
        seen << shown->envelope()->timestamp;
        // Left alone, a grab card closes itself.
        advance(ZRLiveRedEnvelopView::kSelfClose + ZRLiveRedEnvelopView::kShrink);
        drainEvents();
    }
    // removeDuplicates returns how many entries it took out, so zero means that three different
    // envelopes were shown.
    EXPECT_EQ(seen.removeDuplicates(), 0) << "each envelope once, in turn";
    EXPECT_TRUE(viewerSide.envelopes()->cards().isEmpty());
    EXPECT_EQ(released.count(), 1);

    // An empty envelope is no envelope.
    RoomGift empty = bought();
    empty.record.insert("count", 0);
    emit viewerRoom->giftReceived(empty);
    EXPECT_TRUE(viewerSide.envelopes()->cards().isEmpty());

    emit viewerRoom->giftReceived(bought());
    emit viewerRoom->giftReceived(bought());
    // At this point one card is up and one envelope waits, so paging has to empty both places.
    viewerRoom->page("another");
    EXPECT_TRUE(viewerSide.envelopes()->cards().isEmpty());
    EXPECT_EQ(viewerSide.envelopes()->waiting(), 0u);
    EXPECT_EQ(viewerSide.table()->rowCount(), 0);
}

TEST_F(RedEnvelopes, ARefusedHandOutStaysOpenAndSaysWhy) {
    // Only the live's anchor may hand out the anchor's envelope.
    RoomComments viewerSide(*viewerRoom, RoomComments::Kind::Live);
    const qint64 before = coins(viewer);
    viewerSide.envelopes()->handOutRedEnvelop();
    ZRLiveRedEnvelopView* handOut = card(viewerSide);
    ASSERT_TRUE(handOut);
    handOut->sendBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !handOut->busy(); }));
    EXPECT_EQ(handOut->toast(), "只有主播可以发这个红包");
    EXPECT_FALSE(handOut->closing());
    EXPECT_EQ(coins(viewer), before);

    // One refusal without a message, for which the card shows its general text. The same card is
    // pressed again, as the first refusal left it open and usable.
    fault(R"([{"path": "/redPacket/api/buy", "action": "refuse", "result": 0, "times": 1}])");
    handOut->sendBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !handOut->busy(); }));
    EXPECT_EQ(handOut->toast(), "网络错误");
    EXPECT_FALSE(handOut->closing());
}

TEST_F(RedEnvelopes, AFailedGrabLeavesTheButtonAndAFailedReopeningCloses) {
    RoomComments viewerSide(*viewerRoom, RoomComments::Kind::Live);
    emit viewerRoom->giftReceived(bought());
    ZRLiveRedEnvelopView* grab = card(viewerSide);
    ASSERT_TRUE(grab);
    // This refusal carries a message, yet the grab card shows its general text. The rule holds for
    // one call, so the second press below gets through.
    fault(R"([{"path": "/redPacket/api/open", "action": "refuse", "result": 900, "msg": "忙", "times": 1}])");
    grab->rapBtnClick();
    ASSERT_TRUE(waitUntil([&] { return grab->mode() == ZRLiveRedEnvelopView::Mode::Normal; }));
    EXPECT_EQ(grab->toast(), "网络错误");
    advance(ZRLiveRedEnvelopView::kSelfClose);
    EXPECT_FALSE(grab->closing()) << "once pressed, the card no longer closes by itself";

    grab->rapBtnClick();
    ASSERT_TRUE(waitUntil([&] { return grab->mode() == ZRLiveRedEnvelopView::Mode::Rapped; }));
    grab->remove();
    drainEvents();
    // Laid after the successful grab; set earlier, it would have been used up by that call to the
    // same path.
    fault(R"([{"path": "/redPacket/api/open", "action": "refuse", "result": 900, "msg": "忙", "times": 1}])");
    advance(1s);
    viewerSide.table()->rowTapped(0);
    ZRLiveRedEnvelopView* again = card(viewerSide);
    ASSERT_TRUE(again);
    // A reopened card has no grab button to fall back to, so a failed fetch closes it.
    ASSERT_TRUE(waitUntil([&] { return again->closing(); }));
}

} // namespace

namespace {

TEST_F(RedEnvelopes, TheCouponIsOnlySaidSentOnceIssuedAndTakesDigitsOnly) {
    RoomComments viewerSide(*viewerRoom, RoomComments::Kind::Live);
    emit viewerRoom->giftReceived(bought());
    ZRLiveRedEnvelopView* grab = card(viewerSide);
    ASSERT_TRUE(grab);
    // Puts the card in its missed state without emptying the envelope, so the backend still holds
    // packets when the coupon is asked for.
    grab->p_rapFailed();
    // Numbers need eleven digits and an accepted start: 139, 147, 150 and 185 pass, while 154, 129
    // and 184 do not. The last three entries are eleven characters long too, so a check of length
    // alone would let them through.
    const struct {
        const char* phone;
        bool valid;
    } phones[] = {{"13912345678", true},   {"14712345678", true},  {"15012345678", true},  {"18512345678", true},
                  {"15412345678", false},  {"12912345678", false}, {"18412345678", false}, {"1381234567", false},
                  {"138123456789", false}, {"18,12345678", false}, {"+8613812345", false}, {"138 1234567", false}};
    for (const auto& p : phones) {
        grab->setPhone(p.phone);
        EXPECT_EQ(grab->phoneValid(), p.valid) << p.phone;
    }
    grab->setPhone("13812345678");
    grab->getCoupons();
    ASSERT_TRUE(waitUntil([&] { return !grab->busy(); }));
    EXPECT_FALSE(grab->couponIssued()) << "the envelope still holds packets: no coupon, and none is said sent";
    EXPECT_EQ(grab->toast(), "红包还没有抢完");
}

TEST_F(RedEnvelopes, ALongSendersNameIsCutWithinItselfOnCharacterBoundaries) {
    // Two kinds of long name: forty emoji of two QChars each, and sixty characters of one QChar
    // each.
    for (const QString& name : {QString::fromUtf8("😀").repeated(40), QString(60, QChar(u'长'))}) {
        auto envelope = std::make_shared<ZRRedEnvelopModel>();
        envelope->gift.nickname = name;
        const auto grab = ZRLiveRedEnvelopView::grabCard(envelope, *viewerRoom);
        ASSERT_TRUE(grab);
        const QString line = grab->rappedNickname();
        ASSERT_TRUE(line.endsWith("...的红包")) << line.toStdString();
        // Without the dots and 的红包 the rest must be a true start of the name. A high surrogate at
        // its end would be the first half of a split emoji.
        const QString kept = line.chopped(QString("...的红包").size());
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(name.startsWith(kept)) << "cut from the name's end only";
        EXPECT_FALSE(kept.back().isHighSurrogate()) << "no half character";
    }
}

TEST(LuckyList, ShowsFiveAndTheMoreRowUntilAskedAndBestLuckFirst) {
    ZRLiveRedEnvelopRappedList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<ZRRedEnvelopModel::Lucky> entries;
    // Money falls from entry to entry, 12.6, 11.6 and so on, so row 0 is the luckiest; the fourth
    // entry has no nickname.
    for (int i = 0; i < 7; ++i)
        entries << ZRRedEnvelopModel::Lucky{.nickname = i == 3 ? QString() : QString::number(i), .money = 12.6 - i};
    list.setEntries(entries);
    // Five entries and the more row. Below, 12.6 is rounded to 13, and the missing nickname is
    // shown as one blank.
    ASSERT_EQ(list.rowCount(), 6);
    const auto at = [&](int row, int role) { return list.index(row).data(role); };
    EXPECT_EQ(at(0, ZRLiveRedEnvelopRappedList::StyleRole), int(ZRLiveRedEnvelopRappedList::Top));
    EXPECT_EQ(at(5, ZRLiveRedEnvelopRappedList::StyleRole), int(ZRLiveRedEnvelopRappedList::More));
    EXPECT_EQ(at(0, ZRLiveRedEnvelopRappedList::MoneyRole), "13金币");
    EXPECT_EQ(at(3, ZRLiveRedEnvelopRappedList::NicknameRole), " ");
    list.showMoreAudienceCell();
    ASSERT_EQ(list.rowCount(), 7);
    // Row 5 was the more row and now holds the sixth entry.
    EXPECT_EQ(at(5, ZRLiveRedEnvelopRappedList::StyleRole), int(ZRLiveRedEnvelopRappedList::Normal));
    list.setEntries(entries.mid(0, 6));
    EXPECT_EQ(list.rowCount(), 6);
    // The row count alone cannot prove this, since five entries and a more row would be six rows
    // too.
    EXPECT_FALSE(list.showMoreCell()) << "six entries are listed whole";
}

} // namespace
