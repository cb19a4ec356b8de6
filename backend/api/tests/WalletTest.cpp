/*
 * Buys gifts, opens red envelopes, tops up and exchanges coins over the sealed endpoints, and
 * checks each step against the members' balances. The fixture starts a live for the anchor, and
 * the purchases and envelopes of the tests belong to it through its scid. Expected balances are
 * mostly worked out from one read earlier in the same test, so a new purchase in the middle shifts
 * what follows. Calls to restart() between checks show that a refund neither comes too early nor
 * happens twice.
 */
#include "backend/api/tests/BackendTest.h"
#include "backend/store/Database.h"

#include <QJsonArray>
#include <QJsonDocument>

using backend::Seal;

namespace {

// Gifts of the demo catalogue.
const QString kClap = "2";     // 2 coins
// Four of these cost 4 * 1314 = 5256, just over the 5000 coins of the member who is refused below.
const QString kCastle = "7";   // 1314 coins
// The tests use both figures: a purchase takes 100 coins at once, and the first packet opened
// leaves 9.
const QString kEnvelope = "8"; // 100 coins in 10 packets
// Needs a text to be sold. buy() sends an empty message, so buying it that way is refused with
// 4001.
const QString kBullet = "9";
// Can be handed out by the anchor of the live alone; the viewer's attempt is refused with 4001.
const QString kAnchorEnvelope = "10";

// An anchor with a running live and a viewer who spends coins in it. buy() and open() return the
// whole reply, so that a test can check a refusal's result as well as the data of a success.
class WalletTest : public BackendTest {
protected:
    // The sessions are assigned in the body because creating the live needs the anchor to be
    // signed in first.
    WalletTest() {
        anchor = signIn("13800000001");
        viewer = signIn("13800000005");
        scid = dataOf(client->post("/live/api/create_live_video", {{"title", "礼物"}}, Seal::None, anchor))
                   .value("scid")
                   .toString();
    }

    // The receiver is always the anchor of the fixture's live. Purchases that name another
    // receiver or another payer are written out in the test that needs them.
    QJsonObject buy(const Session& buyer, const QString& giftid, const QString& amount = "1") {
        return client->post("/gift/api/buy_gift",
                            {{"toid", QString::number(anchor.member)},
                             {"giftid", giftid},
                             {"fromid", QString::number(buyer.member)},
                             {"scid", scid},
                             {"message", ""},
                             {"amount", amount},
                             {"updateip", "127.0.0.1"},
                             {"devicetype", "0"}},
                            Seal::Pay, buyer);
    }

    // Opens an envelope as `member`. The envelope is known by the timestamp its purchase returned,
    // and `sender` is the one who bought it. This request goes under Seal::RedPacket, where buying
    // goes under Seal::Pay.
    QJsonObject open(const Session& member, const QString& envelope, const Session& sender) {
        return client->post("/redPacket/api/open",
                            {{"toid", QString::number(member.member)},
                             {"memberid", QString::number(member.member)},
                             {"scid", scid},
                             {"giftid", kEnvelope},
                             {"fromid", QString::number(sender.member)},
                             {"timestamp", envelope},
                             {"devicetype", "0"},
                             {"v", "2"}},
                            Seal::RedPacket, member);
    }

    Session anchor;
    Session viewer;
    // Read by buy() and open() at each call. The refund test points it at a second live halfway
    // through, and from then on the helpers act on that one.
    QString scid;
};

TEST_F(WalletTest, TheCatalogueHasEveryKind) {
    const QJsonObject data =
        dataOf(client->post("/gift/api/get_gift_list", {{"giftVersion", "0"}, {"updateip", "127.0.0.1"}}, Seal::Pay));
    // A set, so several gifts with the same animation count once and their order does not matter.
    QSet<int> animations;
    for (const QJsonValue gift : data.value("list").toArray())
        animations.insert(gift["animationtype"].toInt());
    EXPECT_EQ(animations, (QSet<int>{1, 2, 3, 4, 6})) << "every way a gift is shown";
    int packs = 0;
    for (const QJsonValue gift : data.value("list").toArray()) {
        const QString pack = gift["fileurl"].toString();
        if (pack.isEmpty())
            continue;
        ++packs;
        int status = 0;
        // Just the path of the address is used, so the pack is fetched through the test client
        // whatever host the address names.
        const QByteArray zip = client->get(QUrl(pack).path(), &status);
        EXPECT_TRUE(zip.startsWith("PK\x03\x04")) << pack.toStdString();
        // File names stand uncompressed in a zip's headers, so a plain byte search finds them
        // without unpacking. The names 00 to 19 are the first and last of twenty frames.
        EXPECT_TRUE(zip.contains("00.png") && zip.contains("19.png")) << "numbered frames at its root";
    }
    EXPECT_EQ(packs, 3) << "the floating gift and the large ones with frames";
    // Each flag gathers over the whole loop with |=, so one matching item anywhere in the list is
    // enough.
    bool bulletPrice = false, anchorEnvelope = false;
    for (const QJsonValue item : data.value("nodisplay").toArray()) {
        bulletPrice |= item["type"].toInt() == 1;
        anchorEnvelope |= item["type"].toInt() == 2 && item["status"].toInt() == 2;
    }
    EXPECT_TRUE(bulletPrice && anchorEnvelope);
    EXPECT_FALSE(dataOf(client->post("/gift/api/get_gift_list_privately", {{"giftVersion", "0"}}, Seal::Pay))
                     .value("list")
                     .toArray()
                     .isEmpty());
}

TEST_F(WalletTest, TheCatalogueVersionFollowsItsItems) {
    // Fetches the list anew each time and always sends version 0.
    const auto version = [&] {
        return dataOf(client->post("/gift/api/get_gift_list", {{"giftVersion", "0"}}, Seal::Pay))
            .value("giftVersion")
            .toInteger();
    };
    const qint64 first = version();
    EXPECT_GT(first, 0);
    EXPECT_EQ(version(), first) << "an unchanged catalogue keeps its version";
    QJsonObject extra{{"giftid", 777}, {"name", "新礼物"},   {"goldcoin", 9},  {"type", 0},
                      {"status", 1},   {"animationtype", 1}, {"listorder", 99}};
    // Adds the gift through the wallet object, with no request, and the next get_gift_list must
    // already show it in the version.
    server->areas().wallet->addGift("room", extra);
    // The test asks for a different version, not a higher one.
    EXPECT_NE(version(), first) << "a new item is a new version";
}

// One purchase goes through and seven are refused. The balances, the guard list, the live's income
// and the replay wallet must then all show the one purchase and nothing else.
TEST_F(WalletTest, AGiftMovesCoinsOnlyWhileTheBalanceCoversIt) {
    const qint64 before = balance(viewer);
    // 15 gifts of 2 coins cost 30, the figure that comes back in every later check of this test.
    const QJsonObject bought = buy(viewer, kClap, "15");
    EXPECT_EQ(bought.value("status").toInt(), 1);
    EXPECT_EQ(dataOf(bought).value("goldcoin").toInteger(), before - 30);
    EXPECT_EQ(balance(viewer), before - 30);

    const Session poor = signIn("13800000007"); // 5000 coins
    // The purchases run while this array is being filled, from top to bottom. By the time the loop
    // compares results all of them have been made, so the balance checks after it cover the whole
    // set.
    const struct {
        const char* what;
        QJsonObject reply;
        int result;
    } refused[] = {
        {"more than the balance", buy(poor, kCastle, "4"), 4008},
        {"a gift that is not sold", buy(viewer, "999"), 404},
        {"a bullet without text", buy(viewer, kBullet), 4001},
        {"an envelope bought as a gift", buy(viewer, kEnvelope), 404},
        {"a negative amount", buy(viewer, kClap, "-5"), 4001},
        {"to a member who is not the live's anchor",
         client->post("/gift/api/buy_gift",
                      {{"toid", QString::number(poor.member)},
                       {"giftid", "1"},
                       {"fromid", QString::number(viewer.member)},
                       {"scid", scid}},
                      Seal::Pay, viewer),
         4001},
        {"in another member's name",
         client->post("/gift/api/buy_gift",
                      {{"toid", QString::number(anchor.member)},
                       {"giftid", "1"},
                       {"fromid", QString::number(poor.member)},
                       {"scid", scid}},
                      Seal::Pay, viewer),
         4003},
    };
    for (const auto& c : refused)
        EXPECT_EQ(c.reply.value("result").toInt(), c.result) << c.what;
    // A refusal must not cost anything: both balances are where they were before the seven
    // attempts.
    EXPECT_EQ(balance(poor), 5000);
    EXPECT_EQ(balance(viewer), before - 30);

    const QJsonObject guards =
        dataOf(client->post("/member/api/get_watch_members", {{"memberid", QString::number(anchor.member)}}));
    EXPECT_EQ(guards.value("allgoldcoin").toInteger(), 30);
    EXPECT_EQ(guards["list"][0]["memberid"].toString().toLongLong(), viewer.member);
    EXPECT_EQ(dataOf(client->post("/live/api/get_live_video", {{"scid", scid}})).value("goldcoins").toInt(), 30)
        << "the live's income";

    // A replay's badge: a viewer reads the anchor's coins received, and only a signed-in member may ask.
    const wire::Fields anchorsWallet{{"memberid", QString::number(anchor.member)}};
    const QJsonObject replayWallet = client->post("/wallet/api/get_replay_wallet", anchorsWallet, Seal::Pay, viewer);
    EXPECT_EQ(dataOf(replayWallet).value("giftgetgoldcoin").toInteger(), 30);
    EXPECT_FALSE(dataOf(replayWallet).contains("goldcoin")) << "nothing else of his wallet";
    // The same request without a session is refused with 4003.
    EXPECT_EQ(client->post("/wallet/api/get_replay_wallet", anchorsWallet, Seal::Pay).value("result").toInt(), 4003);
}

// Seven of the ten packets are opened by seven members, one of them twice. The shares are not
// known in advance, so the test checks the counts, the order and the upper limit of the sum.
TEST_F(WalletTest, AnEnvelopePaysEachMemberOnce) {
    const qint64 before = balance(viewer);
    const QJsonObject bought = client->post(
        "/redPacket/api/buy",
        {{"giftid", kEnvelope}, {"fromid", QString::number(viewer.member)}, {"scid", scid}, {"anchor", "0"}}, Seal::Pay,
        viewer);
    EXPECT_EQ(bought.value("status").toInt(), 1);
    const QString envelope = dataOf(bought).value("timestamp").toString();
    // The whole 100 coins leave the sender at the purchase, not packet by packet.
    EXPECT_EQ(dataOf(bought).value("walletinfo")["goldcoin"].toInteger(), before - 100);

    const QJsonObject first = dataOf(open(anchor, envelope, viewer));
    const qint64 got = first.value("balance").toInteger();
    EXPECT_GT(got, 0);
    // One of 10 packets is gone. The second open by the same member must leave the count at 9.
    EXPECT_EQ(first.value("leftcount").toInt(), 9);
    const QJsonObject again = dataOf(open(anchor, envelope, viewer));
    EXPECT_EQ(again.value("balance").toInteger(), got) << "a second open answers the first result";
    EXPECT_EQ(again.value("leftcount").toInt(), 9);

    qint64 paid = got;
    // Neither the anchor, who has already opened, nor the sender is among these six.
    const char* others[] = {"13800000002", "13800000003", "13800000004", "13800000006", "13800000007", "13800000008"};
    QJsonArray lucky;
    for (const char* mobile : others) {
        const QJsonObject opened = dataOf(open(signIn(mobile), envelope, viewer));
        paid += opened.value("balance").toInteger();
        // Overwritten at each turn, so after the loop it holds the list as the last member saw it,
        // with everyone on it.
        lucky = opened.value("luckylist").toArray();
    }
    // The anchor and the six others.
    EXPECT_EQ(lucky.size(), 7);
    for (qsizetype i = 1; i < lucky.size(); ++i)
        EXPECT_GE(lucky.at(i - 1)["money"].toInteger(), lucky.at(i)["money"].toInteger()) << "best first";
    // Three packets are still closed, so the shares add up to 100 at the most.
    EXPECT_LE(paid, 100);
    EXPECT_FALSE(lucky.at(0)["info"]["nickname"].toString().isEmpty());

    // A timestamp that belongs to no envelope.
    EXPECT_EQ(open(anchor, "987654", viewer).value("result").toInt(), 404);
    // Names the envelope that was just opened, but under Seal::Pay, and the seal is what gets it
    // refused.
    const QJsonObject wrongKey =
        client->post("/redPacket/api/open", {{"memberid", QString::number(anchor.member)}, {"timestamp", envelope}},
                     Seal::Pay, anchor);
    EXPECT_EQ(wrongKey.value("result").toInt(), 4010) << "opening is signed under the red-envelope key";
    EXPECT_EQ(client
                  ->post("/redPacket/api/buy",
                         {{"giftid", kAnchorEnvelope},
                          {"fromid", QString::number(viewer.member)},
                          {"scid", scid},
                          {"anchor", "1"}},
                         Seal::Pay, viewer)
                  .value("result")
                  .toInt(),
              4001)
        << "only the anchor hands out the anchor's envelope";
}

// What nobody took goes back to the sender when the live ends: once, and also when the process was down as it ended.
TEST_F(WalletTest, UnclaimedEnvelopesReturnToTheSenderOnce) {
    // Buys one envelope of 100 coins as the viewer in the current live and returns the timestamp
    // that open() needs.
    const auto handOut = [&] {
        return dataOf(client->post("/redPacket/api/buy",
                                   {{"giftid", kEnvelope},
                                    {"fromid", QString::number(viewer.member)},
                                    {"scid", scid},
                                    {"anchor", "0"}},
                                   Seal::Pay, viewer))
            .value("timestamp")
            .toString();
    };
    const qint64 start = balance(viewer);
    const QString first = handOut();
    const QString second = handOut();
    const qint64 taken = dataOf(open(anchor, first, viewer)).value("balance").toInteger();
    ASSERT_GT(taken, 0);
    // A restart in the middle of the live must not be taken for its end.
    restart();
    // Two envelopes of 100 are paid for. The packet the anchor took came out of that money, so it
    // does not change the sender's balance.
    EXPECT_EQ(balance(viewer), start - 200) << "nothing goes back while the live runs";

    const wire::Fields finish{{"scid", scid}};
    dataOf(client->post("/live/api/finish_live_video", finish, Seal::None, anchor));
    // The first envelope returns 100 - taken and the second 100. With taken = 12 that is -200 + 88
    // + 100 = -12 against the start.
    EXPECT_EQ(balance(viewer), start - taken) << "all but the one packet taken";
    const QJsonObject late = dataOf(open(signIn("13800000002"), second, viewer));
    EXPECT_EQ(late.value("balance").toInteger(), 0) << "a returned packet cannot be taken as well";
    EXPECT_EQ(late.value("leftcount").toInt(), 0);
    EXPECT_EQ(dataOf(open(anchor, first, viewer)).value("balance").toInteger(), taken) << "a taker keeps his share";
    // Finishing the same live a second time and starting again are two more occasions for a
    // refund, and neither may pay one.
    dataOf(client->post("/live/api/finish_live_video", finish, Seal::None, anchor));
    restart();
    EXPECT_EQ(balance(viewer), start - taken) << "returned once";
    // The sender is told once, and the anchor that his live ended; both lead to the replay.
    const auto notices = [&](const Session& member) {
        // Collects just the titles whose link names this live's scid, so notices about other
        // things, such as the welcome, are left out.
        QStringList titles;
        const QJsonObject page =
            dataOf(client->post("/message/api/get_member_system_msg", {{"page", "1"}}, Seal::None, member));
        for (const QJsonValue row : page["list"].toArray())
            if (row["linkurl"].toString() == QStringLiteral(R"({"t":5,"d":"%1"})").arg(scid))
                titles << row["title"].toString();
        return titles;
    };
    // The two amounts are 100 for the untouched envelope and 100 - taken for the one the anchor
    // opened. The list is compared in order, the second envelope first.
    const QString returned = QStringLiteral("你发的红包还有%1金币没有被领取，已退回你的账户。");
    EXPECT_EQ(notices(viewer), (QStringList{returned.arg(100), returned.arg(100 - taken)})) << "one per envelope";
    // The next line reads element 0, so the test stops here unless there is exactly one notice.
    ASSERT_EQ(notices(anchor).size(), 1);
    EXPECT_TRUE(notices(anchor)[0].startsWith(QStringLiteral("「礼物」已结束"))) << notices(anchor)[0].toStdString();

    // The live ends while the wallet does not hear of it: the next start returns the envelope.
    scid = dataOf(client->post("/live/api/create_live_video", {{"title", "再来"}}, Seal::None, anchor))
               .value("scid")
               .toString();
    handOut();
    // The client goes before the server it talks to. Both must be gone before the file is changed,
    // so that no running server sees the live end.
    client.reset();
    server.reset();
    // Writes the end of the live straight into the database. The Database object is a temporary
    // that lasts until the end of this statement, so it is gone before the server starts again.
    backend::Database(dataFolder() + "/lives.sqlite")
        .prepare("UPDATE lives SET status = 11 WHERE scid = ?1")
        .bind(scid)
        .run();
    restart();
    // The 100 coins of the last envelope have come back, so the balance is what it was before
    // handOut().
    EXPECT_EQ(balance(viewer), start - taken);
    // Another start finds the envelope already returned and pays nothing more.
    restart();
    EXPECT_EQ(balance(viewer), start - taken);
}

} // namespace

namespace {

// First an order is paid and its receipt is sent twice. Then the anchor turns gift income into
// coins until none is left.
TEST_F(WalletTest, ATopUpIsCreditedOnceAndIncomeBuysCoins) {
    const QString me = QString::number(viewer.member);
    const QString product =
        dataOf(client->post("/product/api/get_product_list", {{"memberid", me}, {"paytype", "applepay"}}, Seal::Pay,
                            viewer))["list"][0]["productid"]
            .toString();
    // The order is created before paying, and its id ties the payment and the receipt together.
    const QString order =
        dataOf(client->post("/inpour/api/create_inpour_order",
                            {{"memberid", me}, {"paytype", "3"}, {"productid", product}}, Seal::Pay, viewer))
            .value("orderid")
            .toString();
    const qint64 before = balance(viewer);
    // The payment answers with a receipt. The coins are credited later, when that receipt is sent
    // to /third/api/receive.
    const QString signedReceipt =
        dataOf(client->post("/store/api/pay",
                            {{"productid", product}, {"orderid", order}, {"transactionid", "1000000001"}}, Seal::Pay,
                            viewer))
            .value("receipt")
            .toString();
    // Kept in one variable so that the second delivery is the same as the first, field for field.
    const wire::Fields receipt{
        {"transaction", product}, {"receipt", signedReceipt}, {"orderid", order}, {"memberid", me}, {"paytype", "3"}};
    EXPECT_EQ(dataOf(client->post("/third/api/receive", receipt, Seal::Pay, viewer)).value("goldcoin").toInt(), 60);
    const QJsonObject again = client->post("/third/api/receive", receipt, Seal::Pay, viewer);
    EXPECT_EQ(again.value("result").toInt(), 1) << "the order was processed: the client may finish its transaction";
    // The result is still 1 and the status 2 marks the repeat. The balance below has grown by 60
    // once, not by 120.
    EXPECT_EQ(again.value("status").toInt(), 2);
    EXPECT_EQ(balance(viewer), before + 60);

    // The anchor's income from a gift buys coins, and an exchange beyond it is refused with status -1.
    dataOf(buy(viewer, kClap, "50"));
    const QString anchorId = QString::number(anchor.member);
    // 50 gifts of 2 coins bring the anchor an income of 100.
    EXPECT_EQ(dataOf(client->post("/exchange/api/get_exchange_list", {{"memberid", anchorId}}, Seal::Pay, anchor))
                  .value("diamondsum")
                  .toInt(),
              100);
    const qint64 anchorCoins = balance(anchor);
    const QJsonObject exchanged = client->post("/exchange/api/exchange_goldcoin",
                                               {{"memberid", anchorId}, {"exchangeid", "2"}}, Seal::Pay, anchor);
    EXPECT_EQ(exchanged.value("status").toInt(), 1);
    // This exchange uses up the whole income of 100, which leaves the next one nothing to draw on.
    EXPECT_EQ(dataOf(exchanged).value("diamond").toInt(), 0);
    EXPECT_EQ(balance(anchor), anchorCoins + 100);
    EXPECT_EQ(
        client
            ->post("/exchange/api/exchange_goldcoin", {{"memberid", anchorId}, {"exchangeid", "1"}}, Seal::Pay, anchor)
            .value("status")
            .toInt(),
        -1);
    // The refused exchange has not touched the coins.
    EXPECT_EQ(balance(anchor), anchorCoins + 100);
}

} // namespace
