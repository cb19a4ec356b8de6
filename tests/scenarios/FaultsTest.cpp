#include "tests/scenarios/LiveLoop.h"
#include "tests/support/Waiting.h"

using namespace std::chrono_literals;

namespace {

const QString kDemoAnchorName = "夜航星";

/// Both windows signed in and in the same live, where the viewer's comments reach the other window.
class Faults : public LiveLoop {
protected:
    void SetUp() override {
        LiveLoop::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(signIn(anchor(), "13800000002", "123456"));
        ASSERT_NO_FATAL_FAILURE(signIn(viewer(), "13800000005", "123456"));
        ASSERT_TRUE(openLiveOf(anchor(), kDemoAnchorName));
        ASSERT_NO_FATAL_FAILURE(watch());
    }

    /// Opens the demo live in the viewer's window and waits for its picture. A room whose stream is not published
    /// yet (the backend has only just started its demo) shows the cover, so the viewer leaves and comes back.
    void watch() {
        ASSERT_TRUE(waitUntil(
            [&] {
                if (viewer().has("liveRoom") && !viewer().click("closeRoom"))
                    return false;
                return openLiveOf(viewer(), kDemoAnchorName) &&
                       waitUntil([&] { return viewer().read("liveRoom", "videoShown").toBool(); }, 10s);
            },
            60s));
    }

    /// The viewer's picture moves and a comment of the viewer's reaches the other window.
    bool roomWorks(const QString& words) {
        const bool moves = pictureMoves(viewer(), 60s);
        EXPECT_TRUE(moves) << "the picture stands still before " << words.toStdString() << "\n"
                           << viewer().log().right(1500).toStdString();
        // What is said while the other window is still rejoining does not reach it: the viewer says it again.
        bool sent = false;
        bool crossed = false;
        for (int attempt = 1; attempt <= 6 && !crossed; ++attempt) {
            const QString line = QStringLiteral("%1 %2").arg(words).arg(attempt);
            sent = comment(viewer(), line);
            crossed = sent && waitUntil([&] { return anchor().texts("commentList").contains(line); }, 10s);
        }
        EXPECT_TRUE(sent) << "the room did not take " << words.toStdString();
        EXPECT_TRUE(crossed) << words.toStdString() << " did not reach the other window";
        return moves && sent && crossed;
    }

    /// Nobody is sent back to the sign-in screen.
    void nobodySignedOut() {
        EXPECT_FALSE(anchor().has("loginScreen"));
        EXPECT_FALSE(viewer().has("loginScreen"));
    }
};

} // namespace

TEST_F(Faults, TheBackendDiesAndComesBackOnItsPorts) {
    ASSERT_TRUE(roomWorks("断线之前"));
    const qint64 before = coins("13800000005");
    ASSERT_GE(before, 0);
    backend.kill();
    photograph(viewer(), "backend-down");
    nobodySignedOut();
    ASSERT_TRUE(backend.start(90s)) << backend.readLog().right(2000).toStdString();
    EXPECT_TRUE(roomWorks("重新连上了"));
    photograph(viewer(), "backend-back");
    nobodySignedOut();
    EXPECT_EQ(coins("13800000005"), before) << "the wallet did not survive the crash whole";
}

TEST_F(Faults, TheRelayDiesAndComesBack) {
    ASSERT_TRUE(roomWorks("断流之前"));
    ASSERT_TRUE(backend.killRelay());
    photograph(viewer(), "relay-down");
    EXPECT_TRUE(roomWorks("画面回来了"));
    nobodySignedOut();
}

TEST_F(Faults, AWindowThatWasKilledOpensSignedIn) {
    ASSERT_TRUE(roomWorks("关掉之前"));
    viewer().kill();
    ASSERT_TRUE(viewer().start()) << viewer().error().toStdString();
    ASSERT_TRUE(viewer().waitFor("tabBar"));
    nobodySignedOut();
    ASSERT_NO_FATAL_FAILURE(watch());
    EXPECT_TRUE(roomWorks("又回来了"));
}
