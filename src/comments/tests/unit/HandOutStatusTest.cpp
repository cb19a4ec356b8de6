#include "api/ZRLiveHttpClient.h"
#include "comments/HttpRoomPurchases.h"
#include "comments/envelopes/ZRLiveRedEnvelopQueue.h"
#include "comments/tests/ScriptedServer.h"
#include "tests/support/PlatformTest.h"

namespace {

/// The anchor's room, against a server that answers each purchase as the test says.
class ScriptedRoom : public CommentsRoom {
public:
    explicit ScriptedRoom(ZRLiveHttpClient& api) : api_(api) {}
    QString scid() const override { return "live-1"; }
    QString anchorMemberId() const override { return "1001"; }
    RoomPerson viewer() const override { return {.memberId = "1001", .nickname = "澄屿小鹿"}; }
    bool followsAnchor() const override { return false; }
    std::optional<ZRGiftModel> bulletPrice() const override { return std::nullopt; }
    std::optional<ZRGiftModel> anchorEnvelope() const override { return ZRGiftModel{.giftid = "10", .price = 1000}; }
    ZRLiveHttpClient& api() const override { return api_; }
    RoomPurchases& purchases() const override { return purchases_; }

private:
    ZRLiveHttpClient& api_;
    mutable HttpRoomPurchases purchases_{*this};
};

class HandOut : public PlatformTest {
protected:
    HandOut() {
        server.setHandler([this](const TinyServer::Request&) { return TinyServer::deflated(answer); });
        environment.emplace(scriptedSettings(server), "1.0.0");
        api.emplace(*environment, folder.filePath("api"));
        room.emplace(*api);
    }

    QByteArray answer;
    TinyServer server;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> api;
    std::optional<ScriptedRoom> room;
};

TEST_F(HandOut, APurchaseWhoseStatusSaysNoTakesTheFailurePath) {
    ZRLiveRedEnvelopQueue queue(*room);
    queue.handOutRedEnvelop();
    auto* card = qobject_cast<ZRLiveRedEnvelopView*>(queue.cards().value(0));
    ASSERT_TRUE(card);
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
        ASSERT_TRUE(waitUntil([&] { return !card->busy(); }));
        EXPECT_EQ(card->closing(), c.closes) << c.reply.toStdString();
        if (!c.closes) {
            EXPECT_EQ(card->toast(), "网络错误") << "a refusal without a message";
        }
    }
}

} // namespace
