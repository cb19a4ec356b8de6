// The chat stores with 100 and with 100,000 stored messages over 500 conversations (the unread counts, the
// conversation lists and the newest page of one conversation), and the delivery of private messages from one member
// to another through the room server on loopback beside a room comment's fan-out, each at 200 a second, in one run.
//
// Prints one figure a line, "NAME VALUE": microseconds per store call, milliseconds for delivery percentiles.
// --short sends fewer messages; --delivery measures only the delivery.

#include "api/ZRLiveLoginUser.h"
#include "backend/room/PrivateMessageRelay.h"
#include "backend/room/RoomServer.h"
#include "bench/Fling.h"
#include "messages/PrivateMessages.h"
#include "messages/delivery/PrivateMessageWriter.h"
#include "messages/lists/ZRLiveChatTestViewController.h"
#include "messages/store/ZRLiveChatDBMgr.h"
#include "messages/store/ZRLiveChatFMDBManager.h"
#include "messages/store/ZRLiveChatTools.h"
#include "platform/Platform.h"
#include "room_channel/ZRLiveChatManager.h"
#include "room_channel/manager/SXChatManager.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/VirtualDisplay.h"
#include "ui_kit/UiKit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr int kConversations = 500;
constexpr qint64 kLogin = 1;
constexpr int kPage = 20;

/// The stores of one size in `folder`: every conversation listed, the messages dealt round them, the newest of each
/// unread. With `messages` 0 the stores already there are opened as they are.
struct Stores {
    Stores(const QString& folder, int messages) : platform(Platform::Options::standIns(folder)) {
        ZRLiveLoginUser user;
        user.memberid = QString::number(kLogin);
        if (!user.archiver())
            qFatal("no archive");
        roomStore.emplace();
        memberStore.emplace();
        if (messages > 0)
            fill(messages);
    }

    void fill(int messages) {
        ZRLiveChatFMDBManager& room = *ZRLiveChatFMDBManager::shareLiveChatFMDBManager();
        ZRLiveChatDBMgr& members = *ZRLiveChatDBMgr::shareLiveChatDBMgr();
        const QString login = QString::number(kLogin);
        room.file().transaction([&] {
            for (int c = 0; c < kConversations; ++c) {
                room.insertLiveChatFMDBOtherUserID(login, QString::number(partner(c)));
                CLMessage timeRow;
                timeRow.ownerTyper = CLMessage::TimeRow;
                timeRow.readState = 1;
                room.insertLiveChatFMDBData(timeRow, login, QString::number(partner(c)));
            }
            for (int i = 0; i < messages; ++i) {
                const int c = conversationOf(i);
                CLMessage row;
                row.ownerTyper = i % 2 ? CLMessage::Sent : CLMessage::Received;
                row.readState = i >= messages - kConversations ? 0 : 1;
                row.setText(QString("第%1条消息，说点什么").arg(i));
                row.from.userID = QString::number(partner(c));
                room.insertLiveChatFMDBData(row, login, QString::number(partner(c)));
            }
            return true;
        });
        members.file().transaction([&] {
            for (int c = 0; c < kConversations; ++c) {
                members.updateMemberInfo({.memberid = partner(c), .nickname = QString("会员%1").arg(c)});
                members.addMemberFriend(kLogin, partner(c), c % 3 ? 1 : 0);
                members.updateMemberFriend(kLogin, partner(c), qint64(c % 4));
            }
            for (int i = 0; i < messages; ++i)
                members.addMessage({.sendmemberid = partner(conversationOf(i)),
                                    .friendidmemberid = partner(conversationOf(i)),
                                    .loginmemberid = kLogin,
                                    .readstatus = 1,
                                    .message = QString("第%1条消息，说点什么").arg(i),
                                    .createtime = 1767000000.0 + i});
            return true;
        });
    }

    static qint64 partner(int conversation) { return 1000 + conversation; }
    /// The first page goes to the conversation whose newest page is read, so that the page is full at either size;
    /// the rest are dealt round all of them.
    static int conversationOf(int message) { return message < kPage ? 0 : message % kConversations; }

    Platform platform;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveChatFMDBManager> roomStore;
    std::optional<ZRLiveChatDBMgr> memberStore;
};

/// Microseconds per call, the median of several rounds.
double microsecondsPerCall(const std::function<void()>& call, int calls) {
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            call();
        rounds.push_back(double(timer.nsecsElapsed()) / 1000 / calls);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

struct StoreFigures {
    double unread = 0;
    double lists = 0;
    double page = 0;
};

/// One round over the stores that are open.
StoreFigures measureOpenStores() {
    ZRLiveChatFMDBManager& room = *ZRLiveChatFMDBManager::shareLiveChatFMDBManager();
    ZRLiveChatDBMgr& members = *ZRLiveChatDBMgr::shareLiveChatDBMgr();
    const QString login = QString::number(kLogin);
    const QString first = QString::number(Stores::partner(0));
    qint64 sink = 0;
    StoreFigures figures;
    figures.unread = microsecondsPerCall(
        [&] { sink += ZRLiveChatTools::getNewMessageUnReadNumWith(login) + members.getUnReadCount(); }, 5);
    figures.lists = microsecondsPerCall(
        [&] {
            sink += members.getMemberFriends().value_or(QList<ZRLiveChatRelationViewModel>{}).size();
            sink += members.getMemberFriendUnknowns().value_or(QList<ZRLiveChatRelationViewModel>{}).size();
        },
        20);
    figures.page = microsecondsPerCall(
        [&] {
            sink += room.fetchLiveChatAllMessage(login, first, 0, kPage).value_or(QList<CLMessage>{}).size();
            sink += members.getMessageList(kLogin, Stores::partner(0), 0, kPage)
                        .value_or(QList<ZRLiveChatMsgViewModel>{})
                        .size();
        },
        50);
    if (sink < 0)
        std::printf("never\n");
    return figures;
}

/// Both sizes are filled first, then measured in turns, each round on the stores opened afresh, so that a machine
/// whose load drifts weighs on both alike; each figure is the median of its rounds.
void measureStores() {
    constexpr int kSizes[] = {100, 100'000};
    constexpr int kRounds = 5;
    QTemporaryDir folders[2];
    for (int size = 0; size < 2; ++size)
        Stores filled(folders[size].path(), kSizes[size]);
    std::vector<StoreFigures> rounds[2];
    for (int round = 0; round < kRounds; ++round)
        for (int size = 0; size < 2; ++size) {
            Stores opened(folders[size].path(), 0);
            rounds[size].push_back(measureOpenStores());
        }
    const auto median = [](std::vector<StoreFigures> figures, double StoreFigures::*field) {
        std::sort(figures.begin(), figures.end(),
                  [field](const StoreFigures& a, const StoreFigures& b) { return a.*field < b.*field; });
        return figures[figures.size() / 2].*field;
    };
    for (int size = 0; size < 2; ++size)
        std::printf("unread@%d %.1f\nlists@%d %.1f\npage@%d %.1f\n", kSizes[size],
                    median(rounds[size], &StoreFigures::unread), kSizes[size],
                    median(rounds[size], &StoreFigures::lists), kSizes[size],
                    median(rounds[size], &StoreFigures::page));
}

/// A member on the channel who hears comments and private messages, and confirms what he receives.
struct Member : SXChatManagerDelegate {
    Member(qint64 id, const QString& host) {
        manager.setDelegate(this);
        manager.setChatTextHost(host);
        manager.setLoginMemberIdAndAccessToken(QString("%1_token-%1").arg(id));
        manager.setCurrentLiveId("bench");
        manager.startChatServer();
    }
    ~Member() override { manager.setDelegate(nullptr); }

    void onCommentResponse(SXCommentReplyPacket& reply) override {
        if (reply.comment())
            heard(reply.comment()->content);
    }
    void onPrivateResponse(SXPrivateReplyPacket& reply) override {
        if (static_cast<room_frame::Command>(reply.command) != room_frame::Command::PrivateMessage)
            return;
        const QJsonObject json = QJsonDocument::fromJson(reply.json().toUtf8()).object();
        heard(json["message"].toString());
        manager.acknowledgePrivateMessage(json["msgid"].toString().toLongLong());
    }
    void heard(const QString& content) {
        if (onHeard)
            onHeard(content);
    }

    SXChatManager manager;
    std::function<void(const QString&)> onHeard;
};

bool spin(const std::function<bool()>& done, qint64 limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

void measureDelivery(int count) {
    QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    RoomServer server(
        {.checkLogin = [](qint64 id, const QString& token) { return token == QString("token-%1").arg(id); },
         .lookupMember = [](qint64 id, const QString&) -> std::optional<RoomMember> {
             return RoomMember{.memberId = id, .nickname = QString("会员%1").arg(id)};
         }},
        // The peer is the fan-out itself: the sender's 200 comments a second pass the flood guard.
        {.commentsPerWindow = std::numeric_limits<int>::max()});
    PrivateMessageRelay relay(folder.filePath("relay.sqlite"),
                              {.lookupMember = [](qint64 id) -> std::optional<RoomMember> {
                                  return RoomMember{.memberId = id, .nickname = QString("会员%1").arg(id)};
                              }});
    server.setPrivateMessages(&relay);
    if (!server.start())
        qFatal("no room server");
    const QString host = QString("127.0.0.1:%1").arg(server.port());
    Member sender(1, host);
    Member recipient(2, host);
    if (!spin([&] { return sender.manager.hasLoginLiveRoom() && recipient.manager.hasLoginLiveRoom(); }, 10000))
        qFatal("the members did not enter the room");

    // The two are sent in turns, a block of each at a time, so that a machine whose load drifts weighs on both alike.
    constexpr int kBlocks = 10;
    const int perBlock = count / kBlocks;
    std::vector<double> latencies[2];
    const auto run = [&](std::vector<double>& heard, const std::function<void(const QString&)>& send) {
        std::vector<QElapsedTimer> sentAt(static_cast<std::size_t>(perBlock));
        const std::size_t before = heard.size();
        recipient.onHeard = [&](const QString& content) {
            bool number = false;
            const int index = content.section(' ', 1, 1).toInt(&number);
            if (number && index >= 0 && index < perBlock && sentAt[std::size_t(index)].isValid())
                heard.push_back(double(sentAt[std::size_t(index)].nsecsElapsed()) / 1e6);
        };
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < perBlock; ++i) {
            // 200 a second, each at its own time however long the last took.
            spin([&] { return clock.nsecsElapsed() >= qint64(i) * 5'000'000; }, 1000);
            sentAt[std::size_t(i)].start();
            send(QString("消息 %1 的内容").arg(i));
        }
        spin([&] { return heard.size() - before == std::size_t(perBlock); }, 5000);
        recipient.onHeard = {};
    };
    const auto comment = [&](const QString& content) { sender.manager.sendComment("bench", 1, content, 0); };
    // Each message under a reference of its own, as a sender gives them: the relay keeps one per reference.
    int references = 0;
    const auto privately = [&](const QString& content) {
        sender.manager.sendPrivateMessage(
            QJsonDocument(QJsonObject{{"to", "2"},
                                      {"ackId", QString("1767000000-%1").arg(++references)},
                                      {"isAck", "0"},
                                      {"type", "0"},
                                      {"message", content}})
                .toJson());
    };
    for (int block = 0; block < kBlocks; ++block) {
        run(latencies[0], comment);
        run(latencies[1], privately);
    }
    const char* names[] = {"comment", "private"};
    for (int kind = 0; kind < 2; ++kind)
        std::printf("%s.p50 %.3f\n%s.p99 %.3f\n%s.delivered %zu\n", names[kind], percentile(latencies[kind], 0.5),
                    names[kind], percentile(latencies[kind], 0.99), names[kind], latencies[kind].size());
    count = perBlock * kBlocks;
    std::printf("sent %d\n", count);
}

} // namespace

/// No channel: the conversation is only read and scrolled.
struct NoSession : ChatSession {
    std::optional<Login> signedInUser() const override { return std::nullopt; }
};
struct NoHost : ChatSettingsSource {
    void requestChatHost(QObject*, std::function<void(const QJsonObject&)>, std::function<void()> failure) override {
        failure();
    }
};

/// Opens a conversation of `count` messages on the chat page in a window and scrolls it to its very first row,
/// the older pages joining as the table reaches its top. Prints "frames N p50 MS p99 MS" of the frames while it
/// moves, as feed-bench does for the home grid.
int scrollConversation(int count, int seconds) {
    QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit(folder.filePath("images"));
    ZRLiveLoginUser user;
    user.memberid = QString::number(kLogin);
    user.nickname = "我";
    if (!user.archiver())
        return 1;
    NoSession session;
    NoHost host;
    ZRLiveChatManager channel(session, host);
    PrivateMessages messages(channel, {});
    const QString login = QString::number(kLogin), partner = "2";
    ZRLiveChatFMDBManager& room = messages.roomStore();
    room.insertLiveChatFMDBOtherUserID(login, partner);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1767000000);
    room.file().transaction([&] {
        for (int i = 0; i < count; ++i) {
            CLMessage row;
            // A time row before every tenth message, and now and then a longer text with faces.
            row.ownerTyper = i % 10 == 0 ? CLMessage::TimeRow : i % 2 ? CLMessage::Sent : CLMessage::Received;
            row.readState = 1;
            row.setDate(start.addSecs(i * 30));
            if (row.ownerTyper != CLMessage::TimeRow)
                row.setText(i % 7 == 0 ? QString("第%1条[微笑]，今晚八点海边见，别迟到了[赞][玫瑰]").arg(i)
                                       : QString("第%1条消息").arg(i));
            room.insertLiveChatFMDBData(row, login, partner);
        }
        return true;
    });

    ZRLiveChatRelationViewModel relation;
    relation.friendid = partner.toLongLong();
    relation.nickname = "会员2";
    ZRLiveChatTestViewController page(relation, ZRLiveChatTestViewController::FromLists);
    QQuickView view;
    ui_kit::install(*view.engine());
    view.setInitialProperties({{"controller", QVariant::fromValue(static_cast<QObject*>(&page))}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(375, 667);
    view.setSource(page.view());
    view.show();
    page.conversation()->openMember(partner, "会员2", {}, 0);
    auto* table = view.rootObject() ? view.rootObject()->findChild<QQuickItem*>("chatTable") : nullptr;
    if (!table) {
        std::fprintf(stderr, "messages-bench: no table\n");
        return 1;
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);

    // The table is pulled towards its top by a fixed stretch each frame, about as fast as the home grid's fling at
    // its height, until all ten thousand rows and their five hundred older pages have gone by.
    constexpr double kStep = 120;
    std::vector<double> frames;
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    ChatConversation& conversation = *page.conversation();
    const auto atTop = [&] {
        return conversation.messages()->rowCount() == count && table->property("atYBeginning").toBool();
    };
    QObject::connect(&view, &QQuickWindow::frameSwapped, table, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            frames.push_back(double(now - last) / 1e6);
        last = now;
        const double origin = table->property("originY").toDouble();
        const double y = table->property("contentY").toDouble();
        table->setProperty("contentY", std::max(origin, y - kStep));
        view.update();
    });
    QElapsedTimer run;
    run.start();
    view.update();
    while (run.elapsed() < seconds * 1000 && !atTop())
        QGuiApplication::processEvents(QEventLoop::AllEvents, 5);
    const int shown = conversation.messages()->rowCount();
    std::printf("frames %zu p50 %.1f p99 %.1f rows %d of %d in %.1f s\n", frames.size(), percentileOf(frames, 0.5),
                percentileOf(frames, 0.99), shown, count, double(run.elapsed()) / 1000);
    return shown == count ? 0 : 1;
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--scroll") {
            VirtualDisplay display;
            qputenv("QT_QPA_PLATFORM", "xcb");
            QGuiApplication application(argc, argv);
            return scrollConversation(10'000, i + 1 < argc ? std::atoi(argv[i + 1]) : 60);
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const bool quick = QGuiApplication::arguments().contains("--short");
    if (!QGuiApplication::arguments().contains("--delivery")) {
        measureStores();
    }
    measureDelivery(quick ? 400 : 2000);
    return 0;
}
