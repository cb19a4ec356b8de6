/*
 * Drives the QML feed card in a real window over a local HTTP server that releases a picture piece
 * by piece, so the loading ring can be checked at known fractions. The ring tests wait for the
 * card's request, release bytes and read the state of the QML items, which are found by object
 * name. The layout tests use the same fixture under another name to compare heights computed in
 * C++ and the places of the items on screen. The server answers one request in its life, and bytes
 * can be sent only after that request has come.
 */
#include "shell/ZRLiveNotificationCenter.h"
#include "social/FeedCard.h"
#include "tests/support/Pictures.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Screenshots.h"
#include "ui_kit/UiKit.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

/// Serves a picture in pieces that the test releases: the header and nothing more on request, then each piece
/// when asked. With `withLength` off the reply tells no length and ends when the connection closes.
class SlowPictures : public QObject {
public:
    explicit SlowPictures(QByteArray picture) : picture_(std::move(picture)) {
        // Port 0 lets the system pick a free port; url() reads the chosen one back.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // The queue is emptied on each signal, so connections that arrive together all get a
            // reader.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }

    // The name has no influence on the reply: any address gets the same picture. Different names
    // only make the addresses differ.
    QUrl url(const QString& name) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(name));
    }
    bool asked() const { return client_ != nullptr; }
    qsizetype sent() const { return sent_; }
    qsizetype size() const { return picture_.size(); }

    bool withLength = true;

    /// Sends the picture up to that many bytes; the whole of it closes the reply.
    void sendUpTo(qsizetype bytes) {
        // A failed assertion leaves this function alone and the calling test goes on, which is why
        // the tests wait for asked() first.
        ASSERT_TRUE(client_);
        // The argument is a running total, not an amount to add: of 900 bytes, sendUpTo(300) and
        // then sendUpTo(600) write 300 each. A total beyond the picture is cut to its size.
        bytes = std::min(bytes, picture_.size());
        client_->write(picture_.mid(sent_, bytes - sent_));
        sent_ = bytes;
        // disconnectFromHost lets the bytes still queued go out before it closes. Without a
        // Content-Length, this close is what tells the client that the body is complete.
        if (sent_ == picture_.size())
            client_->disconnectFromHost();
    }

private:
    void answer(QTcpSocket* socket) {
        // A request may arrive in several reads, so the pieces are gathered until the blank line
        // that ends its header.
        request_ += socket->readAll();
        // Once a client is set, later requests get no reply at all. A test that sees a second
        // picture load therefore knows that it did not come from here.
        if (!request_.contains("\r\n\r\n") || client_)
            return;
        client_ = socket;
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n";
        if (withLength)
            head += "Content-Length: " + QByteArray::number(picture_.size()) + "\r\n";
        socket->write(head + "\r\n");
    }

    const QByteArray picture_;
    QTcpServer server_;
    QByteArray request_;
    QPointer<QTcpSocket> client_;
    qsizetype sent_ = 0;
};

/// One photo card in a real window, over a slow picture server.
class FeedCardRing : public PlatformTest {
protected:
    FeedCardRing() {
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui_kit::install(*view.engine());
        view.resize(375, 667);
        view.show();
    }

    QVariantMap photo(const QUrl& cover, const QString& scid) const {
        ZRLiveModel post;
        // Two minutes before the test clock, so the card's relative time does not depend on the
        // day the test runs.
        post.createtime = static_cast<qint64>(platform.clock.secondsSince1970()) - 120;
        post.type = 1;
        post.scid = scid;
        post.nickname = QStringLiteral("湖边");
        post.desc = QStringLiteral("傍晚的湖面");
        post.covers.b = cover.toString();
        return feed_card::card(post);
    }

    /// A new card showing the record; null when it cannot be made.
    QQuickItem* showCard(const QVariantMap& record) {
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport Chengyutai.Social\nFeedCardView { width: 375 }", QUrl());
        // The record is given at creation, so the card is already bound when its completion
        // handlers run.
        QObject* made = component.createWithInitialProperties({{"record", record}, {"row", 0}});
        EXPECT_TRUE(made) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(made);
        if (!item)
            return nullptr;
        // The vector owns the card. setParentItem only places it in the window's scene and passes
        // no ownership.
        cards.emplace_back(item);
        item->setParentItem(view.contentItem());
        return item;
    }

    static QQuickItem* ring(QQuickItem* card) { return card->findChild<QQuickItem*>("feedCardLoading"); }
    static QQuickItem* picture(QQuickItem* card) { return card->findChild<QQuickItem*>("feedCardPicture"); }
    static bool loaded(QQuickItem* card) { return picture(card)->property("loaded").toBool(); }
    static double progress(QQuickItem* card) { return ring(card)->property("progress").toDouble(); }

    // In order of destruction: the cards, the window, then the services they use.
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit{folder.path() + "/images"};
    SlowPictures server{png(QSize(600, 600), QColor(40, 120, 200))};
    QQuickView view;
    std::vector<std::unique_ptr<QQuickItem>> cards;
};

// The card goes through four states: asked with nothing sent, a third, two thirds, complete. A
// second post with the same cover then has to be served from the cache.
TEST_F(FeedCardRing, AFetchedPhotoShowsItsRingFillingUntilItHasComeAndTheCachedCopyShowsNone) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QUrl cover = server.url("lake.png");
    QQuickItem* card = showCard(photo(cover, "p1"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(waitUntil([&] { return server.asked(); }));
    EXPECT_FALSE(ring(card)->isVisible()) << "nothing has come yet";

    server.sendUpTo(server.size() / 3);
    ASSERT_TRUE(waitUntil([&] { return ring(card)->isVisible() && progress(card) > 0; }));
    const double third = progress(card);
    // The division drops a fraction of a byte, so the progress may lie slightly beside 1/3.
    EXPECT_NEAR(third, 1.0 / 3, 0.01);
    EXPECT_EQ(ring(card)->size(), QSizeF(60, 60));
    // Both centres are compared in the picture's own coordinates, so the place of the card in the
    // window does not matter.
    EXPECT_EQ(ring(card)->mapToItem(picture(card), ring(card)->boundingRect().center()),
              picture(card)->boundingRect().center());
    EXPECT_TRUE(saveScreenshot(view.grabWindow(), "feed-card-loading.png"));

    server.sendUpTo(server.size() * 2 / 3);
    // Two thirds less one third is about 0.33, so a gain of 0.2 is reached only when a good part
    // of the second piece has arrived.
    ASSERT_TRUE(waitUntil([&] { return progress(card) > third + 0.2; }));
    EXPECT_TRUE(ring(card)->isVisible());
    server.sendUpTo(server.size());
    ASSERT_TRUE(waitUntil([&] { return loaded(card); }));
    EXPECT_FALSE(ring(card)->isVisible()) << "the photo has come";

    // Another post with the same address: the cache has to go by the picture, not by the post. A
    // new download could not finish here, as the server answers only once.
    QQuickItem* again = showCard(photo(cover, "p2"));
    ASSERT_TRUE(again);
    // The spy records each change while the picture loads; a ring that flashed up and vanished
    // would escape a check made at the end.
    QSignalSpy shown(ring(again), &QQuickItem::visibleChanged);
    ASSERT_TRUE(waitUntil([&] { return loaded(again); }));
    EXPECT_EQ(shown.count(), 0) << "a picture from the cache comes without a ring";
}

// A server that tells no length leaves the ring empty, never at a division by nothing.
TEST_F(FeedCardRing, AReplyWithoutALengthShowsAnEmptyRingUntilItEnds) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Has to be set before the card is made, because the header is written as soon as the request
    // arrives.
    server.withLength = false;
    QQuickItem* card = showCard(photo(server.url("unsized.png"), "p1"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(waitUntil([&] { return server.asked(); }));
    server.sendUpTo(server.size() / 2);
    ASSERT_TRUE(waitUntil([&] { return ring(card)->isVisible(); }));
    EXPECT_EQ(progress(card), 0.0);
    EXPECT_TRUE(std::isfinite(ring(card)->property("shown").toDouble()));
    server.sendUpTo(server.size());
    ASSERT_TRUE(waitUntil([&] { return loaded(card); }));
    EXPECT_FALSE(ring(card)->isVisible());
}

// A card reused for another post mid-download starts without the ring, and the old download's bytes stay away.
TEST_F(FeedCardRing, ACardBoundToAnotherPostDropsTheRingOfTheOneBefore) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QQuickItem* card = showCard(photo(server.url("first.png"), "p1"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(waitUntil([&] { return server.asked(); }));
    server.sendUpTo(server.size() / 2);
    ASSERT_TRUE(waitUntil([&] { return ring(card)->isVisible(); }));

    QSignalSpy finished(&kit.images, &ImageCache::downloadFinished);
    // The new cover points to another port, so the bytes released below belong to the first
    // picture alone.
    card->setProperty("record", photo(QUrl("http://127.0.0.1:9/second.png"), "p2"));
    // Checked without waiting: binding the new record has to reset the ring at once, not when the
    // next progress report comes.
    EXPECT_FALSE(ring(card)->isVisible());
    EXPECT_EQ(progress(card), 0.0);
    server.sendUpTo(server.size());
    // The spy may also hold the end of the second download, so the wait looks for the first
    // address. Before that moment a hidden ring would prove nothing about the late bytes.
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(finished.begin(), finished.end(), [&](const QList<QVariant>& call) {
            return call.first().toUrl() == server.url("first.png");
        });
    }));
    EXPECT_FALSE(ring(card)->isVisible()) << "the first post's picture is not this card's";
}

} // namespace

namespace {

using FeedCardLayout = FeedCardRing;

// A photo carries its text in desc, a live or replay in title. In the cases below status 10 is a
// running live, 11 and 12 are replays.
ZRLiveModel post(int type, int status, const QString& text) {
    ZRLiveModel post;
    post.scid = QStringLiteral("s%1%2").arg(type).arg(status);
    post.type = type;
    post.status = status;
    post.nickname = QStringLiteral("山雾");
    (type == 1 ? post.desc : post.title) = text;
    return post;
}

TEST_F(FeedCardLayout, CardsAreAsHighAsTheirPartsWhateverKindAndText) {
    constexpr double W = 375;
    // Text heights are measured rather than written down, since they depend on the fonts of the
    // machine.
    const int line = feed_card::textHeight(QStringLiteral("一行"), W);
    const QString long_ = QString(200, u'长');
    const int tall = feed_card::textHeight(long_, W);
    ASSERT_GT(line, 0);
    // The long text must exceed the 44 points a feed card grants it, or the last case could not
    // tell the clipped height from the full one.
    ASSERT_GT(tall, 44);
    // The heights are sums: a picture as high as the card is wide, 54 for the bar, 45 for the
    // button row that a live lacks, and the text with 23 around a title or 25 around a photo's
    // words. An untitled live is 375 + 54 = 429, an untitled replay 474.
    const struct {
        const char* what;
        ZRLiveModel post;
        double feed;
        double full;
    } cases[] = {
        {"an untitled live", post(0, 10, ""), W + 54, W + 54},
        {"a titled live", post(0, 10, "一行"), W + 54 + 23 + line, W + 54 + 23 + line},
        {"an untitled replay", post(0, 11, ""), W + 54 + 45, W + 54 + 45},
        {"a titled replay", post(0, 12, "一行"), W + 54 + 45 + 23 + line, W + 54 + 45 + 23 + line},
        {"a photo without text", post(1, 0, ""), W + 99, W + 99},
        {"a photo of one line", post(1, 0, "一行"), W + 99 + 25 + line, W + 99 + 25 + line},
        {"a photo of many lines", post(1, 0, long_), W + 99 + 25 + 44, W + 99 + 25 + tall},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(feed_card::feedHeight(c.post, W), c.feed) << c.what;
        EXPECT_EQ(feed_card::fullHeight(c.post, W), c.full) << c.what;
    }

    // What a card carries, measured once for its record: the text as rich text, topics as links, users' markup
    // escaped.
    const QVariantMap card = feed_card::card(post(1, 0, QStringLiteral("#海边日落# <b>晚霞</b> @小满 ") + long_));
    EXPECT_TRUE(card.value("clipped").toBool());
    // The height in the record is the one for the feed, with the text cut at 44, not the full one.
    EXPECT_EQ(card.value("height").toDouble(), W + 99 + 25 + 44);
    const QString rich = card.value("richText").toString();
    // The link holds the index of the run within the text, not the topic's name; the mention is
    // coloured but is no link.
    EXPECT_TRUE(rich.startsWith(R"(<a href="run:0">#海边日落#</a>)")) << rich.toStdString();
    EXPECT_TRUE(rich.contains("&lt;b&gt;晚霞&lt;/b&gt;"));
    EXPECT_TRUE(rich.contains(">@小满</font>"));
    EXPECT_FALSE(feed_card::card(post(1, 0, "一行")).value("clipped").toBool());
}

TEST_F(FeedCardLayout, AnUntitledLiveShowsItsBarPictureAndMarkWhereTheyBelong) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ZRLiveModel live = post(0, 10, "");
    live.online = 71;
    QQuickItem* card = showCard(feed_card::card(live));
    ASSERT_TRUE(card);
    // Gives an item's rectangle in the card's coordinates. A missing item gives an empty
    // rectangle, so the comparison fails instead of the test crashing.
    const auto at = [&](const char* name) {
        auto* found = card->findChild<QQuickItem*>(name);
        EXPECT_TRUE(found) << name;
        return found ? found->mapRectToItem(card, QRectF(QPointF(), found->size())) : QRectF();
    };
    EXPECT_EQ(card->height(), 375 + 54 + 7) << "the card and the gap below it";
    EXPECT_EQ(at("feedCardPicture"), QRectF(0, 54, 375, 375));
    // 17 + 20 / 2 = 27 puts the name in the middle of the 54-point bar.
    EXPECT_EQ(at("feedCardName"), QRectF(66, 17, 375 - 180, 20)) << "alone in the bar without a place";
    EXPECT_EQ(at("feedCardAudience"), QRectF(375 - 15 - 100, 17, 100, 20));
    EXPECT_EQ(card->findChild<QQuickItem*>("feedCardAudience")->property("text").toString(), "71人");
    EXPECT_EQ(at("feedCardMark"), QRectF(375 - 9 - 61, 54 + 12, 61, 22));
    EXPECT_FALSE(card->findChild<QQuickItem*>("feedCardText")->isVisible());
    EXPECT_FALSE(card->findChild<QQuickItem*>("feedCardLike")->isVisible()) << "a live has no button row";

    // With a place, the name rises to make room for it.
    live.address = QStringLiteral("杭州市");
    QQuickItem* placed = showCard(feed_card::card(live));
    ASSERT_TRUE(placed);
    // The name moves up from 17 to 8, which leaves the lower part of the bar to the place.
    EXPECT_EQ(placed->findChild<QQuickItem*>("feedCardName")->y(), 8);
    EXPECT_EQ(placed->findChild<QQuickItem*>("feedCardStamp")->property("text").toString(), "杭州市");
}

} // namespace
