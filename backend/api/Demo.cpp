#include "backend/api/Demo.h"

#include "backend/api/Accounts.h"
#include "backend/api/Common.h"
#include "backend/api/Lives.h"
#include "backend/api/Social.h"
#include "backend/api/Wallet.h"
#include "backend/store/Database.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <minizip/zip.h>

namespace backend {

namespace {

const char* kPassword = "123456";

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A round face on a coloured ground, different for every seed.
QImage avatar(int seed) {
    const QColor ground = QColor::fromHsv((seed * 67) % 360, 120, 230);
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground.darker(130));
    painter.drawEllipse(QPointF(80, 170), 62, 52);
    QRadialGradient skin(QPointF(72, 62), 44);
    skin.setColorAt(0, QColor(255, 224, 196));
    skin.setColorAt(1, QColor(236, 188, 150));
    painter.setBrush(skin);
    painter.drawEllipse(QPointF(80, 70), 36, 40);
    painter.setBrush(QColor::fromHsv((seed * 41) % 360, 160, 70));
    painter.drawChord(QRectF(42, 26, 76, 60), 0, 180 * 16);
    painter.setBrush(QColor(40, 30, 30));
    painter.drawEllipse(QPointF(67, 74), 3.5, 4.5);
    painter.drawEllipse(QPointF(93, 74), 3.5, 4.5);
    painter.setPen(QPen(QColor(190, 80, 80), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(68, 80, 24, 16), 200 * 16, 140 * 16);
    return image;
}

/// A gift icon: a shape of its own in a colour of its own.
QImage giftCover(int seed) {
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 120);
    fill.setColorAt(0, QColor::fromHsv((seed * 53) % 360, 140, 255));
    fill.setColorAt(1, QColor::fromHsv((seed * 53 + 30) % 360, 220, 200));
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, 4));
    QPolygonF shape;
    const int corners = 3 + seed % 5;
    for (int i = 0; i < corners * 2; ++i) {
        const double angle = M_PI * i / corners - M_PI / 2;
        const double radius = i % 2 ? 26 : 52;
        shape << QPointF(60 + radius * std::cos(angle), 60 + radius * std::sin(angle));
    }
    painter.drawPolygon(shape);
    return image;
}

/// A banner: a wide band of colour with soft rings.
QImage banner(int seed) {
    QImage image(750, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, 750, 300);
    ground.setColorAt(0, QColor::fromHsv((seed * 97 + 10) % 360, 150, 250));
    ground.setColorAt(1, QColor::fromHsv((seed * 97 + 60) % 360, 190, 210));
    painter.fillRect(image.rect(), ground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 6; ++ring) {
        painter.setPen(QPen(QColor(255, 255, 255, 90 - ring * 12), 10));
        painter.drawEllipse(QPointF(560, 150), 40.0 + ring * 36, 40.0 + ring * 36);
    }
    return image;
}

/// A photo post: soft bands of colour like a sky over the sea.
QImage photo(int seed) {
    QImage image(540, 720, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 720);
    sky.setColorAt(0, QColor::fromHsv((seed * 29 + 190) % 360, 90, 250));
    sky.setColorAt(0.55, QColor::fromHsv((seed * 29 + 20) % 360, 110, 255));
    sky.setColorAt(0.56, QColor::fromHsv((seed * 29 + 200) % 360, 160, 160));
    sky.setColorAt(1, QColor::fromHsv((seed * 29 + 210) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 250, 230, 220));
    painter.drawEllipse(QPointF(140 + seed * 60 % 300, 300), 46, 46);
    return image;
}

/// Frame `index` of `count` of a gift's animation: the gift's shape turning and swelling in a ring of sparks.
QImage giftFrame(int seed, int index, int count) {
    const double phase = static_cast<double>(index) / count;
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(120, 120);
    painter.setPen(Qt::NoPen);
    for (int spark = 0; spark < 12; ++spark) {
        const double angle = 2 * M_PI * (spark / 12.0 + phase);
        const double radius = 70 + 30 * std::sin(2 * M_PI * (phase + spark / 6.0));
        painter.setBrush(QColor::fromHsv((seed * 53 + spark * 30) % 360, 180, 255, 200));
        painter.drawEllipse(QPointF(radius * std::cos(angle), radius * std::sin(angle)), 6, 6);
    }
    QTransform turn;
    turn.rotate(360 * phase);
    const double scale = 0.8 + 0.3 * std::sin(2 * M_PI * phase);
    turn.scale(scale, scale);
    painter.setTransform(turn, true);
    painter.drawImage(QPointF(-60, -60), giftCover(seed));
    return image;
}

/// A gift's animation pack: numbered PNG frames, "00.png" upwards, at the root of a zip archive.
void writePack(const QString& path, int seed) {
    constexpr int kFrames = 16;
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        throw StoreError("cannot write " + path.toStdString());
    bool written = true;
    for (int frame = 0; frame < kFrames && written; ++frame) {
        const QByteArray name = QByteArray::number(frame).rightJustified(2, '0') + ".png";
        const QByteArray bytes = png(giftFrame(seed, frame, kFrames));
        written = zipOpenNewFileInZip(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION) == ZIP_OK &&
                  zipWriteInFileInZip(zip, bytes.constData(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    if (zipClose(zip, nullptr) != ZIP_OK || !written) {
        QFile::remove(path);
        throw StoreError("cannot write " + path.toStdString());
    }
}

QJsonObject item(int giftid, const char* name, qint64 price, int animationtype, int childtype, int isbursts,
                 int listorder) {
    return {{"giftid", giftid},
            {"name", QString::fromUtf8(name)},
            {"goldcoin", price},
            {"diamond", price},
            {"experience", price},
            {"popularity", price},
            {"category", 0},
            {"type", 0},
            {"status", 1},
            {"isbursts", isbursts},
            {"animationtype", animationtype},
            {"childtype", childtype},
            {"isfold", isbursts ? 0 : 1},
            {"number", "1,10,66,188"},
            {"listorder", listorder},
            {"updatetime", 1767000000},
            {"createtime", 1767000000},
            {"subName", ""}};
}

void seedGifts(Wallet& wallet, Common& files, const QString& filesFolder) {
    QList<QJsonObject> room{
        item(1, "棒棒糖", 1, 1, 0, 1, 1),  item(2, "玫瑰", 10, 1, 0, 1, 2),        item(3, "比心", 66, 3, 0, 0, 3),
        item(4, "情书", 188, 4, 0, 0, 4),  item(5, "游艇", 1314, 2, 1, 0, 5),      item(6, "城堡", 5200, 2, 0, 0, 6),
        item(7, "红包", 1000, 6, 0, 0, 7), item(8, "明星入场", 0, 999, 999, 0, 8),
    };
    // The floating gift and the large one with frames carry packs.
    for (const int withPack : {2, 4}) {
        const int id = room[withPack].value("giftid").toInt();
        const QString name = QStringLiteral("gift-%1.zip").arg(id);
        if (!QFile::exists(filesFolder + '/' + name))
            writePack(filesFolder + '/' + name, id);
        room[withPack].insert("fileurl", "/files/" + name);
    }
    room[7].insert("status", 2);
    room[7].insert("subName", QStringLiteral("明星入场"));
    room[6].insert("count", 10);
    QJsonObject bullet = item(20, "弹幕", 1, 0, 0, 0, 20);
    bullet.insert("type", 1);
    bullet.insert("status", 2);
    room.append(bullet);
    QJsonObject anchorEnvelope = item(21, "主播红包", 2000, 6, 0, 0, 21);
    anchorEnvelope.insert("type", 2);
    anchorEnvelope.insert("status", 2);
    anchorEnvelope.insert("count", 20);
    room.append(anchorEnvelope);
    for (QJsonObject& gift : room) {
        gift.insert("cover", files.store(png(giftCover(gift.value("giftid").toInt()))));
        wallet.addGift("room", gift);
    }
    for (const QJsonObject& source :
         {item(31, "奶茶", 5, 1, 0, 1, 1), item(32, "花束", 30, 1, 0, 1, 2), item(33, "钻戒", 520, 2, 0, 0, 3)}) {
        QJsonObject gift = source;
        gift.insert("cover", files.store(png(giftCover(gift.value("giftid").toInt()))));
        wallet.addGift("private", gift);
    }
}

} // namespace

const std::vector<DemoMember>& demoMembers() {
    static const std::vector<DemoMember> members{
        {"13800000001", "澄屿小鹿", 2, 1, "澄屿台认证主播", 20000, "每晚八点，海边见"},
        {"13800000002", "海风阿澈", 1, 2, "人气歌手", 20000, "唱歌给你听"},
        {"13800000003", "夜航星", 2, 1, "旅行达人", 20000, "带你看星星"},
        {"13800000004", "山雾", 1, 0, "", 20000, "山里的清晨"},
        {"13800000005", "橘子汽水", 2, 0, "", 100000, "爱看直播的橘子"},
        {"13800000006", "小满", 1, 0, "", 100000, "小满胜万全"},
        {"13800000007", "阿紫", 2, 0, "", 5000, "路过"},
        {"13800000008", "老周", 1, 0, "", 5000, "周末在线"},
    };
    return members;
}

void seedDemo(Areas& areas, Common& files, const std::vector<DemoStream>& streams) {
    if (!areas.wallet->hasGifts())
        seedGifts(*areas.wallet, files, areas.filesFolder);
    if (!areas.accounts->isEmpty())
        return;

    std::vector<qint64> ids;
    int seed = 0;
    for (const DemoMember& member : demoMembers()) {
        Accounts::NewMember account;
        account.mobile = member.mobile;
        account.password = kPassword;
        account.nickname = QString::fromUtf8(member.nickname);
        account.avatar = files.store(png(avatar(++seed)));
        account.sex = member.sex;
        account.level = 3 + seed * 2;
        account.ytypevt = member.ytypevt;
        account.ytypename = QString::fromUtf8(member.ytypename);
        account.desc = QString::fromUtf8(member.desc);
        const qint64 id = areas.accounts->create(account);
        areas.wallet->open(id);
        areas.wallet->credit(id, member.coins);
        ids.push_back(id);
    }
    // The viewers follow the anchors, and the anchors one another.
    for (std::size_t viewer = 4; viewer < ids.size(); ++viewer)
        for (std::size_t anchor = 0; anchor < 4; ++anchor)
            if ((viewer + anchor) % 3 != 0)
                areas.social->follow(ids[viewer], ids[anchor]);
    areas.social->follow(ids[0], ids[1]);
    areas.social->follow(ids[1], ids[0]);

    if (areas.lives->isEmpty()) {
        static const char* titles[] = {"#海边日落#一起看晚霞", "#唱歌#今晚点歌",   "#夜空#追星星的人",
                                       "#山野#清晨的雾",       "#旅行#路上的风景", "#日常#聊聊天"};
        const qint64 now = nowSeconds();
        std::size_t anchor = 0;
        for (const DemoStream& stream : streams) {
            Lives::NewLive live;
            live.anchor = ids[anchor % 4];
            live.title = stream.title.isEmpty() ? QString::fromUtf8(titles[anchor % std::size(titles)]) : stream.title;
            live.stream = stream.name;
            live.width = stream.width;
            live.height = stream.height;
            live.status = stream.replay ? Lives::Replay : Lives::Running;
            QFile cover(stream.cover);
            live.cover = files.store(!stream.cover.isEmpty() && cover.open(QIODevice::ReadOnly)
                                         ? cover.readAll()
                                         : png(photo(static_cast<int>(anchor) + 10)));
            live.praises = 200 + static_cast<qint64>(anchor) * 157;
            live.hits = 50 + static_cast<qint64>(anchor) * 31;
            live.startTime = stream.replay ? now - 86400 : now - 600;
            const QString scid = areas.lives->create(live);
            // The replay's comments and praise come from the viewers, who follow the anchors.
            for (qsizetype i = 0; i < stream.events.size() && ids.size() > 4; ++i) {
                QJsonObject event = stream.events[i].toObject();
                const qint64 ts = event.take("ts").toInteger();
                const QJsonObject who = areas.accounts->row(ids[4 + static_cast<std::size_t>(i) % (ids.size() - 4)]);
                constexpr int kSystemText = 3; // nobody's
                if (event.value("type").toInt() != kSystemText)
                    for (const char* key : {"memberid", "nickname", "level", "ytypevt"})
                        event.insert(key, who.value(key));
                areas.lives->addReplayEvent(scid, ts, event);
            }
            ++anchor;
        }
        static const char* captions[] = {"#海边日落#今天的晚霞", "#山野#雾散了", "#日常#午后的猫"};
        QString firstPhoto;
        for (int i = 0; i < 3; ++i) {
            Lives::NewLive post;
            post.anchor = ids[static_cast<std::size_t>(i)];
            post.kind = Lives::Photo;
            post.status = Lives::Replay;
            post.title = post.desc = QString::fromUtf8(captions[i]);
            post.cover = files.store(png(photo(i)));
            post.praises = 30 + i * 12;
            const QString scid = areas.lives->create(post);
            if (firstPhoto.isEmpty())
                firstPhoto = scid;
        }
        // Banners of the hot list: going live on a topic, a photo, the photo ranking.
        areas.lives->addBanner(files.store(png(banner(0))),
                               {{"t", 7}, {"d", QJsonObject{{"topic", QStringLiteral("海边日落")}}}});
        areas.lives->addBanner(files.store(png(banner(1))), {{"t", 2}, {"d", QJsonObject{{"dataStr", firstPhoto}}}});
        areas.lives->addBanner(files.store(png(banner(2))), {{"t", 2}, {"d", QJsonObject{{"dataStr", ""}}}});
    }
}

} // namespace backend
