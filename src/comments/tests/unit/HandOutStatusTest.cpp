/*
 * Checks that a purchase counts as done by its status and not by its result alone. The fixture
 * joins an HTTP client to a small server that replies with whatever answer holds at that moment,
 * so a test sets that field before each purchase.
 */
#include "api/ZRLiveHttpClient.h"
#include "comments/envelopes/ZRLiveRedEnvelopQueue.h"
#include "comments/tests/ScriptedServer.h"
#include "comments/tests/TestRoom.h"
#include "tests/support/PlatformTest.h"

namespace {

class HandOut : public PlatformTest {
protected:
    HandOut() {
        server.setHandler([this](const TinyServer::Request&) { return TinyServer::deflated(answer); });
        environment.emplace(scriptedSettings(server), "1.0.0");
        api.emplace(*environment, folder.filePath("api"));
        // The anchor's room, against a server that answers each purchase as the test says.
        room.emplace(*api, std::nullopt, RoomPerson{.memberId = "1001", .nickname = "澄屿小鹿"}, "live-1", "1001");
        room->envelope = ZRGiftModel{.giftid = "10", .price = 1000};
    }

    QByteArray answer;
    // The members below build on the ones above, and destruction in reverse order ends the room
    // and the client before the server.
    TinyServer server;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> api;
    std::optional<TestRoom> room;
};

TEST_F(HandOut, APurchaseWhoseStatusSaysNoTakesTheFailurePath) {
    ZRLiveRedEnvelopQueue queue(*room);
    queue.handOutRedEnvelop();
    auto* card = qobject_cast<ZRLiveRedEnvelopView*>(queue.cards().value(0));
    ASSERT_TRUE(card);
    // The successful reply has to come last: it closes the card, which the rounds share.
    const struct {
        QByteArray reply;
        bool closes;
    } cases[] = {
        {R"({"result": 1, "status": 0, "msg": "", "data": {}})", false},
        {R"({"result": 1, "status": -1, "data": {"walletinfo": {"goldcoin": 5}}})", false},
        {R"({"result": 1, "status": 1, "data": {"timestamp": "7", "walletinfo": {"goldcoin": 5}}})", true},
    };
    for (const auto& c : cases) {
        answer = c.reply;
        card->sendBtnClick();
        // The click must mark the card busy at once, or this wait would end before the reply.
        ASSERT_TRUE(waitUntil([&] { return !card->busy(); }));
        EXPECT_EQ(card->closing(), c.closes) << c.reply.toStdString();
        if (!c.closes) {
            EXPECT_EQ(card->toast(), "网络错误") << "a refusal without a message";
        }
    }
}

} // namespace
