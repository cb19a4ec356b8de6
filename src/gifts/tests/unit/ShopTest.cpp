/*
 * Runs the gift shop, the gift manager and its scheduler against a test backend. The Shop fixture
 * finds a running live and fetches the room catalogue; its tests then adjust the room if needed,
 * build the manager, and buy or push gifts. Replies arrive later, so the tests wait with
 * waitUntil() on a spy, a balance or a flag before they check what a purchase did.
 */
#include "gifts/ZRGiftManager.h"
#include "gifts/packs/PackStore.h"
#include "gifts/tests/unit/Backend.h"

#include <QSignalSpy>

namespace {

class Shop : public BackendTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(start());
        std::tie(room.scid_, room.anchor_) = runningLive();
        ASSERT_FALSE(room.scid_.isEmpty());
        catalogue.emplace(*api, nullptr);
        bool fetched = false;
        catalogue->forceGetGiftTypeFromNet(GiftCatalogue::Kind::Room, [&](bool ok) { fetched = ok; });
        ASSERT_TRUE(waitUntil([&] { return fetched; }));
    }

    // Kept out of SetUp() so that a test can change the room first. It waits for the balance,
    // because later checks subtract prices from it.
    void makeManager() {
        manager.emplace(room, *api, *catalogue, nullptr);
        ASSERT_TRUE(waitUntil([&] { return manager->shop()->goldcoin() > 0; }));
    }

    // Both numbers must match, and the first match wins. A miss records a failure without stopping
    // the test, since a function that returns a value cannot use ASSERT.
    ZRGiftTypeModel find(int animationtype, int childtype = 0) const {
        for (const ZRGiftTypeModel& gift : catalogue->getGiftTypeFromLocal(GiftCatalogue::Kind::Room))
            if (gift.animationtype == animationtype && gift.childtype == childtype)
                return gift;
        ADD_FAILURE() << "no such gift in the catalogue";
        return {};
    }

    // Asks the server itself, so the check does not rest on what the client believes was spent.
    qint64 anchorIncome() {
        const QJsonObject live = post("/live/api/get_live_video", {{"scid", room.scid_}});
        return live.value("goldcoins").toVariant().toLongLong();
    }

    // The order matters on destruction: the manager goes first, then the catalogue and the room it
    // was given.
    TestGiftRoom room;
    std::optional<GiftCatalogue> catalogue;
    std::optional<ZRGiftManager> manager;
};

TEST_F(Shop, APurchaseLowersTheBalanceAndIsEchoedOnce) {
    makeManager();
    GiftShop& shop = *manager->shop();
    const qint64 before = shop.goldcoin();
    const qint64 income = anchorIncome();
    QSignalSpy spent(&shop, &GiftShop::spent);
    QSignalSpy feedback(&*manager, &ZRGiftManager::bugGiftFeedBackToLive);
    QSignalSpy succeeded(&centre, &ZRLiveNotificationCenter::buyGiftSucceeded);

    const ZRGiftTypeModel combo = find(ZRGiftTypeModel::Combo);
    shop.buyGiftWithGiftModel(combo);
    ASSERT_TRUE(waitUntil([&] { return spent.size() == 1; }));
    EXPECT_EQ(shop.goldcoin(), before - combo.goldcoin);
    EXPECT_EQ(succeeded.size(), 1);
    EXPECT_EQ(feedback.size(), 1) << "the room hears the coins spent";
    EXPECT_EQ(anchorIncome(), income + combo.goldcoin) << "the anchor's income rises";
    ASSERT_EQ(manager->scheduler()->queue().size(), 1);
    const ZRGiftModel echo = manager->scheduler()->queue().first();
    EXPECT_TRUE(echo.isLocal);
    EXPECT_EQ(echo.giftid, QString::number(combo.giftid));
    EXPECT_EQ(echo.memberid, user->memberid);

    // Its push comes back to the buyer too, and is not shown a second time.
    RoomGift push{.scid = room.scid_, .memberId = user->memberid, .animationType = 1};
    push.record = QJsonObject{{"giftid", echo.giftid}, {"memberid", user->memberid}, {"animationtype", 1}};
    emit room.giftPushed(push);
    EXPECT_EQ(manager->scheduler()->queue().size(), 1);
    // Only the record changes; push.memberId is still the buyer's. A different memberid in the
    // record is enough for the push to be shown.
    push.record.insert("memberid", "99");
    emit room.giftPushed(push);
    EXPECT_EQ(manager->scheduler()->queue().size(), 2) << "someone else's gift is shown from its push";

    const ZRGiftTypeModel large = find(ZRGiftTypeModel::Large, 0);
    // Removes the two combo gifts, so that finding the queue empty below means the large gift
    // added no echo.
    manager->scheduler()->cleanQueue();
    shop.buyGift(large, 2);
    ASSERT_TRUE(waitUntil([&] { return spent.size() == 2; }));
    EXPECT_EQ(spent.last().first().toLongLong(), large.goldcoin * 2);
    EXPECT_TRUE(manager->scheduler()->queue().isEmpty()) << "a large gift comes by its push";
    shop.buyGift(large, 0);
    EXPECT_EQ(spent.size(), 2);

    // A red-envelope gift: its own call, its balance from the wallet, no echo and no feedback.
    const ZRGiftTypeModel envelope = find(ZRGiftTypeModel::Envelope);
    const qint64 left = shop.goldcoin();
    shop.buyGiftWithGiftModel(envelope);
    // Waits on the balance, because this purchase emits no spent signal to wait for.
    ASSERT_TRUE(waitUntil([&] { return shop.goldcoin() == left - envelope.goldcoin; }));
    EXPECT_EQ(spent.size(), 2);
    EXPECT_TRUE(manager->scheduler()->queue().isEmpty());
}

TEST_F(Shop, PushesAreQueuedByTheRoomsRules) {
    makeManager();
    GiftScheduler& queue = *manager->scheduler();
    // Builds a push whose fields and record agree. A key left out reads as 0 or as empty text, and
    // without a scid the push belongs to this room.
    const auto push = [&](const QJsonObject& fields, const QString& scid = {}) {
        RoomGift gift{.scid = scid.isEmpty() ? room.scid_ : scid,
                      .memberId = fields.value("memberid").toString(),
                      .animationType = fields.value("animationtype").toInt(),
                      .type = fields.value("type").toInt(),
                      .childType = fields.value("childtype").toInt(),
                      .record = fields};
        emit room.giftPushed(gift);
    };
    push({{"giftid", "5"}, {"memberid", user->memberid}, {"animationtype", 2}, {"childtype", 1}});
    EXPECT_EQ(queue.queue().size(), 1) << "a frame gift comes by its push, one's own too";
    EXPECT_EQ(queue.waitingCount(), 1);
    // Of these four pushes only the first is queued, which with the frame gift makes two. The
    // others are kept out by the live's id, by type 3, and by being an envelope.
    push({{"giftid", "6"}, {"memberid", "99"}, {"animationtype", 2}});
    push({{"giftid", "1"}, {"memberid", "99"}, {"animationtype", 1}}, "another-live");
    push({{"giftid", "1"}, {"memberid", "99"}, {"animationtype", 1}, {"type", 3}});
    push({{"giftid", "7"}, {"memberid", "99"}, {"animationtype", 6}, {"type", 7}});
    EXPECT_EQ(queue.queue().size(), 2) << "another room's gifts, other types and envelopes are not shown here";
    // A push like this one is queued in the first test, so a refusal here comes from the condition
    // being set. aside_ is cleared again so that the low-end check stands alone.
    room.aside_ = true;
    push({{"giftid", "1"}, {"memberid", "99"}, {"animationtype", 1}});
    room.aside_ = false;
    platform.device.lowEnd = true;
    push({{"giftid", "1"}, {"memberid", "99"}, {"animationtype", 1}});
    EXPECT_EQ(queue.queue().size(), 2) << "nothing while the controls are aside or on a low-end phone";
}

TEST_F(Shop, InAReplayEveryGiftIsEchoedAndARefusedBulletSaysWhy) {
    room.kind_ = GiftRoomContext::Kind::Replay;
    makeManager();
    GiftShop& shop = *manager->shop();
    QSignalSpy spent(&shop, &GiftShop::spent);
    // In a live a large gift waits for its push; here the purchase itself adds one entry that
    // carries the whole amount of 3, not three entries.
    shop.buyGift(find(ZRGiftTypeModel::Large, 1), 3);
    ASSERT_TRUE(waitUntil([&] { return spent.size() == 1; }));
    ASSERT_EQ(manager->scheduler()->queue().size(), 1);
    EXPECT_EQ(manager->scheduler()->queue().first().amount, 3);
    EXPECT_EQ(manager->scheduler()->queue().first().childtype, 1);

    QSignalSpy tips(&centre, &ZRLiveNotificationCenter::tipRequested);
    QSignalSpy bullets(&shop, &GiftShop::bulletSent);
    shop.buyDanmuWithMsg("");
    EXPECT_EQ(bullets.size(), 0) << "an empty bullet buys nothing";
    room.scid_ = "no-such-live";
    emit room.liveChanged();
    shop.buyDanmuWithMsg("你好");
    // Checked without waiting: the signal is emitted during the call, before the server's refusal
    // comes back as a tip.
    EXPECT_EQ(bullets.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return tips.size() == 1; })) << "a refused bullet shows the server's word";
    EXPECT_FALSE(tips.first().first().toString().isEmpty());
}

TEST_F(Shop, APrivateChatGiftAnswersBothWays) {
    room.kind_ = GiftRoomContext::Kind::PrivateChat;
    room.scid_.clear();
    makeManager();
    bool done = false;
    QSignalSpy answers(&*manager, &ZRGiftManager::privateChatBuygift);
    QList<ZRGiftTypeModel> gifts = catalogue->getGiftTypeFromLocal(GiftCatalogue::Kind::Room);
    manager->shop()->buyGiftWithGiftModel_fromChat(gifts.first(), [&](bool succeeded) {
        EXPECT_TRUE(succeeded);
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // Makes the buyer the receiver. The expectation sits in the callback, so done is reset and
    // waited for again; otherwise the test could end before the check runs.
    room.anchor_ = user->memberid;
    emit room.liveChanged();
    done = false;
    manager->shop()->buyGiftWithGiftModel_fromChat(gifts.first(), [&](bool succeeded) {
        EXPECT_FALSE(succeeded) << "a gift to oneself is refused";
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
}

} // namespace

namespace {

// Derives from BackendTest directly, because Shop would fetch the catalogue before the test
// begins.
class GiftButton : public BackendTest {};

TEST_F(GiftButton, WithoutACatalogueItFetchesOneFirstAndAFailedFetchAsksToTryAgain) {
    ASSERT_TRUE(start());
    TestGiftRoom room;
    std::tie(room.scid_, room.anchor_) = runningLive();
    // The room's own fetch on opening fails too.
    ASSERT_TRUE(backend.setFaults(R"([{"path": "/gift/api/get_gift_list", "action": "refuse", "result": 500}])"));
    GiftCatalogue catalogue(*api, nullptr);
    ZRGiftManager manager(room, *api, catalogue, nullptr);
    QStringList tips;
    QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                     [&](const QString& text, std::chrono::milliseconds) { tips << text; });

    manager.giftButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return !tips.isEmpty(); }));
    EXPECT_EQ(tips, QStringList{"下载礼物包失败,请重新下载!"});
    EXPECT_FALSE(manager.isPanelShown());

    // An empty list lifts the refusal. The second tap fetches again and then opens the panel by
    // itself, without a third tap or another tip.
    ASSERT_TRUE(backend.setFaults("[]"));
    manager.giftButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return manager.isPanelShown(); }));
    EXPECT_EQ(tips.size(), 1);
}

} // namespace
