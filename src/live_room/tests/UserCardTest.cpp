#include "live_room/UserCard.h"
#include "api/ZRLiveHttpClient.h"
#include "live_room/Moderation.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/ScriptedSettings.h"
#include "tests/support/TinyServer.h"

namespace {

/// The card over a server that holds back the member's record until the test answers it.
class UserCardReplies : public PlatformTest {
protected:
    UserCardReplies() {
        environment.emplace(scriptedSettings(server), "1.0.0");
        http.emplace(*environment, platform.paths.cachesPath() + "/api");
        moderation.emplace(*http, "1", "live1", true);
        card.emplace(*http, *moderation, "1", "1", false);
        server.setHandler([](const TinyServer::Request& request) -> std::optional<TinyServer::Answer> {
            if (request.path.contains("get_member_info_for_live"))
                return std::nullopt;
            const QByteArray mark = request.path.contains("cancle_") ? "0" : "1";
            return TinyServer::deflated(R"({"result":1,"data":{"7":)" + mark + "}}");
        });
    }

    /// Opens the card on the member; his record is held back until answerTheRecord().
    void openTheCard() {
        asked = server.requests.size();
        card->openMember("7", "小满", {});
    }

    /// The record the server read when the card opened: neither blacklisted nor a room controller.
    void answerTheRecord() {
        ASSERT_TRUE(waitUntil([&] {
            for (; asked < server.requests.size(); ++asked)
                if (server.requests[asked].path.contains("get_member_info_for_live"))
                    return true;
            return false;
        }));
        server.answerLater(asked, TinyServer::deflated(R"({"result":1,"data":{"memberid":"7","nickname":"小满",)"
                                                       R"("level":9,"isblack":0,"isRoomController":0}})"));
        ASSERT_TRUE(waitUntil([&] { return card->level() == 9; }));
    }

    qsizetype asked = 0;
    TinyServer server;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> http;
    std::optional<Moderation> moderation;
    std::optional<UserCard> card;
};

} // namespace

TEST_F(UserCardReplies, ARecordReadBeforeAConfirmedChangeDoesNotUndoIt) {
    // The anchor blacklists the member, or makes him a room controller, before the card's record has come.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"blacklisted", [&] { card->toggleBlacklist(); }},
        {"made a room controller", [&] { card->toggleController(); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        openTheCard();
        make();
        ASSERT_TRUE(waitUntil([&] { return card->blacklisted() || card->isController(); }));
        answerTheRecord();
        EXPECT_TRUE(card->blacklisted() || card->isController()) << "the older record undid the change";
        EXPECT_EQ(card->nickname(), "小满");
        card->close();
    }

    // Opened afresh, the card shows the server's record as it is.
    openTheCard();
    answerTheRecord();
    EXPECT_FALSE(card->blacklisted());
    EXPECT_FALSE(card->isController());
}
