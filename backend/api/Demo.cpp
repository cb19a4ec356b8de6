#include "backend/api/Demo.h"

#include "backend/api/Accounts.h"
#include "backend/api/Comments.h"
#include "backend/api/Lives.h"
#include "backend/api/Social.h"
#include "backend/api/Wallet.h"
#include "backend/http/Envelope.h"
#include "backend/store/Database.h"

#include <QJsonObject>

namespace backend {

namespace {

const char* kPassword = "123456";

// The first anchor's fans beyond the demo's own members, so that his list runs to three pages: members of their own,
// on numbers that no one is told, named from these.
constexpr int kExtraFans = 41;

QString fanMobile(int fan) {
    return QStringLiteral("139%1").arg(10000000 + fan, 8, 10, QLatin1Char('0'));
}
const char* kFanFirst[] = {"晚风", "星河", "小溪", "云朵", "青柠", "白桃", "竹影", "海盐", "松果", "橙子", "南风"};
const char* kFanLast[] = {"同学", "不睡", "日记", "在路上", "来了", "听海", "的猫", "呀"};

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
        {"13800000011", "晚风", 2, 0, "", 50000, "下班路上看直播", true},
        {"13800000012", "青柠", 2, 0, "", 50000, "酸酸甜甜", true},
        {"13800000013", "木子", 1, 0, "", 50000, "随便看看", true},
        {"13800000014", "阿远", 1, 0, "", 50000, "远方的朋友", true},
    };
    return members;
}

void seedDemo(Areas& areas, const DemoContent& content) {
    if (!areas.wallet->hasGifts()) {
        for (const QJsonObject& gift : content.gifts)
            areas.wallet->addGift("room", gift);
        for (const QJsonObject& gift : content.privateGifts)
            areas.wallet->addGift("private", gift);
    }
    const bool fresh = areas.accounts->isEmpty();
    std::vector<qint64> ids;
    int seed = 0;
    for (const DemoMember& member : demoMembers()) {
        const int place = seed++;
        // Stores made before the scripted viewers were members of their own gain them.
        if (!fresh && (!member.scripted || areas.accounts->memberByMobile(QString::fromLatin1(member.mobile))))
            continue;
        Accounts::NewMember account;
        account.mobile = member.mobile;
        account.password = kPassword;
        account.nickname = QString::fromUtf8(member.nickname);
        account.avatar = content.avatars.value(place);
        account.icon = content.portraits.value(place);
        account.sex = member.sex;
        account.level = 3 + (place + 1) * 2;
        account.ytypevt = member.ytypevt;
        account.ytypename = QString::fromUtf8(member.ytypename);
        account.desc = QString::fromUtf8(member.desc);
        const qint64 id = areas.accounts->create(account);
        areas.wallet->open(id);
        areas.wallet->credit(id, member.coins);
        if (fresh)
            ids.push_back(id);
    }
    if (!fresh)
        return;
    // The viewers follow the anchors, and the anchors one another.
    for (std::size_t viewer = 4; viewer < ids.size() && !demoMembers()[viewer].scripted; ++viewer)
        for (std::size_t anchor = 0; anchor < 4; ++anchor)
            if ((viewer + anchor) % 3 != 0)
                areas.social->follow(ids[viewer], ids[anchor]);
    areas.social->follow(ids[0], ids[1]);
    areas.social->follow(ids[1], ids[0]);

    if (!areas.lives->isEmpty())
        return;
    const qint64 now = nowSeconds();
    std::size_t anchor = 0;
    for (const DemoStream& stream : content.streams) {
        Lives::NewLive live;
        live.anchor = ids[anchor % 4];
        live.title = stream.title;
        live.stream = stream.name;
        live.width = stream.width;
        live.height = stream.height;
        live.status = stream.replay ? Lives::Replay : Lives::Running;
        live.cover = stream.cover;
        live.praises = 200 + static_cast<qint64>(anchor) * 157;
        live.hits = 50 + static_cast<qint64>(anchor) * 31;
        live.startTime = stream.replay ? now - 86400 : now - 600;
        areas.lives->create(live);
        ++anchor;
    }
    static const char* captions[] = {"#海边日落#今天的晚霞", "#山间云海#雾散了", "#雨夜电台#窗外的雨"};
    QString firstPhoto;
    for (int i = 0; i < 3; ++i) {
        Lives::NewLive post;
        post.anchor = ids[static_cast<std::size_t>(i)];
        post.kind = Lives::Photo;
        post.status = Lives::Replay;
        post.title = post.desc = QString::fromUtf8(captions[i]);
        post.cover = content.photos.value(i);
        post.praises = 30 + i * 12;
        const QString scid = areas.lives->create(post);
        if (firstPhoto.isEmpty())
            firstPhoto = scid;
    }
    for (const DemoTopic& topic : content.topics)
        areas.lives->describeTopic(topic.topic, topic.picture, topic.reward);
    // Banners of the hot list: going live on a topic, a photo, the photo ranking.
    areas.lives->addBanner(content.banners.value(0),
                           {{"t", 7}, {"d", QJsonObject{{"topic", QStringLiteral("海边日落")}}}});
    areas.lives->addBanner(content.banners.value(1), {{"t", 2}, {"d", QJsonObject{{"dataStr", firstPhoto}}}});
    areas.lives->addBanner(content.banners.value(2), {{"t", 2}, {"d", QJsonObject{{"dataStr", ""}}}});
}

void seedDemoActivity(Areas& areas, const DemoContent& content) {
    // Once: the fans' numbers say whether it has been done.
    if (areas.accounts->memberByMobile(fanMobile(0)))
        return;
    std::vector<qint64> ids;
    for (const DemoMember& member : demoMembers()) {
        const std::optional<qint64> id = areas.accounts->memberByMobile(QString::fromLatin1(member.mobile));
        if (!id)
            return;
        ids.push_back(*id);
    }
    QStringList posts;
    for (std::size_t anchor = 0; anchor < 4; ++anchor)
        posts << areas.lives->postsOf(ids[anchor]);
    std::vector<qint64> fans;
    for (int i = 0; i < kExtraFans; ++i) {
        Accounts::NewMember fan;
        fan.mobile = fanMobile(i);
        // Nobody signs in as them: no password.
        fan.nickname = QString::fromUtf8(kFanFirst[i % std::size(kFanFirst)]) +
                       QString::fromUtf8(kFanLast[(i / std::size(kFanFirst) + i) % std::size(kFanLast)]);
        fan.avatar = content.avatars.value(i % content.avatars.size());
        fan.sex = 1 + i % 2;
        fan.level = 1 + i % 9;
        fan.desc =
            i % 3 == 0 ? QString() : QStringLiteral("喜欢看%1的直播").arg(QString::fromUtf8(demoMembers()[0].nickname));
        const qint64 id = areas.accounts->create(fan);
        areas.wallet->open(id);
        areas.social->follow(id, ids[0]);
        fans.push_back(id);
    }
    // Each anchor has blocked one of them, so that the blacklist has a row to swipe away.
    for (std::size_t anchor = 0; anchor < 4; ++anchor)
        areas.social->block(ids[anchor], fans[anchor]);
    // The viewers have sent the anchors gifts, which makes them their guards; they have liked and commented on posts.
    const qint64 gift = content.gifts.isEmpty() ? 0 : content.gifts.first().value("giftid").toInteger();
    for (std::size_t viewer = 5; viewer < ids.size() && gift != 0; ++viewer)
        for (std::size_t anchor = 0; anchor < 4; ++anchor) {
            try {
                const qint64 before = areas.wallet->goldcoin(ids[viewer]);
                areas.wallet->give(ids[viewer], ids[anchor], gift,
                                   static_cast<qint64>(9 + anchor) - static_cast<qint64>(viewer), {});
                // What they gave comes back to them, so that their balances stay the demo's round figures.
                areas.wallet->credit(ids[viewer], before - areas.wallet->goldcoin(ids[viewer]));
            } catch (const Refusal&) {
                // A catalogue whose first gift is not a plain one on sale: the anchors have no guards.
            }
        }
    for (qsizetype post = 0; post < posts.size(); ++post)
        for (std::size_t viewer = 5; viewer < ids.size(); ++viewer)
            if (viewer == 5 || (viewer + static_cast<std::size_t>(post)) % 2 == 0)
                areas.lives->addPraise(posts[post], ids[viewer], 1);
    static const char* remarks[] = {"好美啊", "这是哪里？", "拍得真好", "下次带上我", "主播加油"};
    if (areas.comments) {
        // On the lives and replays, and on the first anchor's photo alone: the other photos stay uncommented.
        const QStringList firstAnchors = areas.lives->postsOf(ids[0]);
        int remark = 0;
        for (const QString& scid : posts) {
            const bool photo = areas.lives->post(scid).value_or(QJsonObject{}).value("type").toInt() == 1;
            if (photo && !firstAnchors.contains(scid))
                continue;
            for (std::size_t viewer = 5; viewer < 7; ++viewer)
                areas.comments->add(scid, ids[viewer], QString::fromUtf8(remarks[remark++ % std::size(remarks)]));
        }
    }
}

} // namespace backend
