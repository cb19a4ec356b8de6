/*
 * Runs the hand-over of a link from a later start to the window already open, with both ends
 * inside one test process. One test covers a name before and after somebody listens on it; the
 * other covers a socket file left on disk and a second listener on a taken name. The sending end
 * runs on another thread, because the test's own thread has to keep its event loop turning to
 * answer it.
 */
#include "app/LinkInbox.h"
#include "tests/support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>
#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The process id keeps test runs going on side by side apart, and the counter keeps tests within
// one run apart, so no test meets another's socket.
QString freshName() {
    static int made = 0;
    return QStringLiteral("chengyutai-test-links-%1-%2").arg(QCoreApplication::applicationPid()).arg(++made);
}

/// A later start hands its address over from a run of its own, which blocks while this one's loop answers.
std::future<bool> handOverFromAnotherRun(const QString& name, const QUrl& link) {
    return std::async(std::launch::async, [name, link] { return LinkInbox::handOver(name, link); });
}

// Polls with a zero wait instead of calling get() first: get() would block this thread, whose loop
// the hand-over needs for its answer.
bool settled(std::future<bool>& handed) {
    return waitUntil([&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

TEST(LinkInbox, TheOpenWindowTakesTheAddressThatALaterStartHandsOver) {
    const QString name = freshName();
    EXPECT_FALSE(LinkInbox::handOver(name, QUrl("chengyutai://jump?t=3&d=1001"), 300)) << "nobody listens yet";

    LinkInbox inbox(name);
    QString error;
    ASSERT_TRUE(inbox.listen(&error)) << error.toStdString();
    // The spy has to exist before the hand-over starts, or the signal could pass unrecorded.
    QSignalSpy arrived(&inbox, &LinkInbox::linkArrived);
    const QUrl link("chengyutai://jump?t=2&d=photo-9&topic=%E5%A4%8F%E5%A4%A9");
    auto handed = handOverFromAnotherRun(name, link);
    ASSERT_TRUE(settled(handed));
    EXPECT_TRUE(handed.get());
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived.first().first().toUrl(), link);
}

TEST(LinkInbox, ASocketThatNoRunAnswersOnIsTakenOverAndAnotherListenerIsLeftAlone) {
    const QString name = freshName();
    {
        // A run that was killed leaves its socket's file behind, with nobody listening on it.
        const QByteArray path = QFile::encodeName(QDir::tempPath() + "/" + name);
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(stale, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The struct starts zeroed and one byte is held back, so the path stays null-terminated
        // even when it is cut.
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(stale);
        ASSERT_TRUE(QFile::exists(QFile::decodeName(path)));
    }
    LinkInbox first(name);
    QString error;
    EXPECT_TRUE(first.listen(&error)) << error.toStdString();

    LinkInbox second(name);
    // The refusal must also leave the first listener working, which the hand-over below checks:
    // the link still arrives there, once.
    EXPECT_FALSE(second.listen(&error)) << "the open window keeps its addresses";
    QSignalSpy arrived(&first, &LinkInbox::linkArrived);
    auto handed = handOverFromAnotherRun(name, QUrl("chengyutai://jump?t=6&d=0"));
    ASSERT_TRUE(settled(handed));
    EXPECT_TRUE(handed.get());
    EXPECT_EQ(arrived.size(), 1);
}

} // namespace
