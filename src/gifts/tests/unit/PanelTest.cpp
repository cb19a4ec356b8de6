/*
 * Checks the gift panel's model, its choice of gift and its send and combo buttons. The fixture
 * fills a panel with nine gifts; each test drives it by slot number and balance, then reads the
 * model's roles or the signals it emitted. Gift n costs 2n coins, so the price follows from the
 * gift in a slot.
 */
#include "gifts/panel/GiftPanel.h"
#include "tests/support/PlatformTest.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// An order of 0 makes listorder the id. The preset text ends in the largest qint64, so multiplying
// it by a price above 1 overflows.
ZRGiftTypeModel item(qint64 id, qint64 price, bool combo = true, qint64 order = 0) {
    return {.giftid = id,
            .name = QStringLiteral("礼物%1").arg(id),
            .goldcoin = price,
            .isbursts = combo ? 1 : 0,
            .status = 1,
            .listorder = order ? order : id,
            .animationtype = 1,
            .number = "1,10,520,9223372036854775807"};
}

class Panel : public PlatformTest {
protected:
    // Both members exist before this body runs, so the tester already watches the panel when the
    // catalogue arrives; a breach of the model rules aborts the run.
    Panel() {
        QList<ZRGiftTypeModel> gifts;
        for (int id = 1; id <= 9; ++id)
            gifts << item(id, id * 2);
        panel.setCatalogue(gifts);
    }

    GiftPanel panel{false};
    QAbstractItemModelTester tester{&panel, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(Panel, PagesAndSlots) {
    EXPECT_EQ(panel.totalPage(), 2);
    EXPECT_EQ(panel.rowCount(), 16);
    EXPECT_FALSE(panel.data(panel.index(8), GiftPanel::EmptyRole).toBool());
    EXPECT_TRUE(panel.data(panel.index(9), GiftPanel::EmptyRole).toBool());
    EXPECT_TRUE(panel.data(panel.index(10), GiftPanel::EmptyRole).toBool());
    EXPECT_EQ(panel.data(panel.index(0), GiftPanel::PriceRole), "2金币");
    EXPECT_EQ(panel.data(panel.index(0), GiftPanel::TagRole), "repeattag");
    // Slots are numbered down each column of two: slots 0, 2, 4, 6 hold gifts 1 to 4, and slots 1,
    // 3, 5, 7 hold gifts 5 to 8.
    EXPECT_EQ(panel.entry(2)->giftid, 2) << "the first row reads left to right";
    EXPECT_EQ(panel.entry(1)->giftid, 5) << "the second row holds the next four";
    EXPECT_EQ(panel.entry(8)->giftid, 9);
    panel.choose(12);
    EXPECT_FALSE(panel.hasGift()) << "an empty slot takes no touch";
}

TEST_F(Panel, TheChosenGiftIsKeptByItsRecordWhenTheGridChanges) {
    QSignalSpy give(&panel, &GiftPanel::giveGift);
    panel.setGoldcoin(100);
    panel.choose(2);
    // A refreshed catalogue in another order: the slot now shows another gift.
    QList<ZRGiftTypeModel> reordered;
    // Gift 2 moves to list position 7, counted from 0, and slot 2 now holds gift 8, so a choice
    // kept by slot would send the wrong gift.
    for (int id = 9; id >= 1; --id)
        reordered << item(id, id * 2);
    panel.setCatalogue(reordered);
    panel.send();
    ASSERT_EQ(give.size(), 1);
    EXPECT_EQ(give.first().first().value<ZRGiftTypeModel>().giftid, 2);
    EXPECT_EQ(panel.selectMark(), GiftPanel::slotOf(7)) << "the mark follows the gift";
}

TEST_F(Panel, TheBalanceDecidesAndPresetsMustBeSound) {
    QSignalSpy give(&panel, &GiftPanel::giveGift);
    QSignalSpy amounts(&panel, &GiftPanel::buyAmount);
    QSignalSpy noMoney(&panel, &GiftPanel::noMoney);
    panel.choose(2); // price 4
    panel.setGoldcoin(3);
    panel.send();
    EXPECT_EQ(give.size(), 0);
    ASSERT_EQ(noMoney.size(), 1);
    EXPECT_EQ(noMoney.first().first(), 1);
    panel.setGoldcoin(4);
    panel.send();
    EXPECT_EQ(give.size(), 1) << "a balance equal to the price goes through";
    EXPECT_FALSE(panel.sendVisible()) << "the combo button takes the send button's place";
    EXPECT_TRUE(panel.comboButton()->isShown());
    EXPECT_EQ(panel.comboButton()->presets(), QStringList({"1", "10", "520", "9223372036854775807"}));

    // 2080 is exactly 520 times the price of 4, so the third preset can just be paid.
    panel.setGoldcoin(2080);
    panel.presetTap(2);
    ASSERT_EQ(amounts.size(), 1);
    EXPECT_EQ(amounts.first().at(1).toLongLong(), 520);
    panel.presetTap(3);
    EXPECT_EQ(amounts.size(), 1) << "a price that overflows buys nothing";
    EXPECT_EQ(noMoney.size(), 2);

    panel.comboButton()->updatePathItems("0,-3,abc,5");
    panel.presetTap(0);
    panel.presetTap(1);
    panel.presetTap(2);
    EXPECT_EQ(amounts.size(), 1) << "amounts below 1 and texts buy nothing";
    // A list of fewer than four items leaves the earlier presets in place.
    panel.comboButton()->updatePathItems("1,2,3");
    EXPECT_EQ(panel.comboButton()->presets().size(), 4);
    EXPECT_EQ(panel.comboButton()->presets().first(), "0");

    // The signal's argument tells the causes apart: 1 for a purchase beyond the balance, 2 for a
    // tap on the balance.
    panel.tapBalance();
    EXPECT_EQ(noMoney.last().first(), 2);
}

TEST_F(Panel, TheComboEndsFiveSecondsAfterItsLastTap) {
    QSignalSpy give(&panel, &GiftPanel::giveGift);
    panel.setGoldcoin(1000);
    panel.choose(0);
    panel.send();
    // The taps come 1, 2 and 3 seconds after the send. Did they not restart the five seconds, the
    // combo would end 2 seconds after the last tap.
    for (int second = 1; second <= 3; ++second) {
        advance(std::chrono::seconds(1));
        panel.comboTap();
    }
    EXPECT_EQ(give.size(), 4) << "one tap, one purchase";
    EXPECT_EQ(panel.comboButton()->fullCount(), ComboButton::kFullCount);
    advance(std::chrono::milliseconds(5000));
    EXPECT_TRUE(panel.comboButton()->isFolding());
    EXPECT_FALSE(panel.sendVisible());
    // The folding button still shows after 640 ms and is gone by 660 ms, when the send button is
    // back.
    advance(std::chrono::milliseconds(640));
    EXPECT_TRUE(panel.comboButton()->isShown());
    advance(std::chrono::milliseconds(20));
    EXPECT_FALSE(panel.comboButton()->isShown());
    EXPECT_TRUE(panel.sendVisible());
    EXPECT_EQ(panel.comboButton()->fullCount(), 0);

    panel.choose(0);
    EXPECT_TRUE(panel.hasGift());
    panel.choose(4);
    EXPECT_FALSE(panel.comboButton()->isShown()) << "another gift hides the combo";
}

} // namespace
