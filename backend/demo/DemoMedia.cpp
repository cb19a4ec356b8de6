/*
 * Fills the demo's folders with pictures, gift packs, clips and replays, and records the comments
 * of the replays. catalogue() is the one list of what there is, and the other steps work from it.
 * A step keeps a file that exists, else copies it from the stock folder, else draws or encodes it,
 * so a second run makes only what is missing. preparePictures(), prepareStock() and prepare() each
 * begin with the one before and stop at the first failure, leaving its reason in error_.
 */
#include "backend/demo/DemoMedia.h"

#include "backend/streams/StreamService.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>

#include <zip.h>

namespace backend::demo {

namespace {

/// A plucked pentatonic tune over a low drone, one of a few by the index; it fits the clip's period.
QString tune(int index) {
    // The roots are frequencies in hertz, as the expression below multiplies them by 2*PI*t. Both
    // tables have six entries, so index 6 gives the same tune as index 0.
    static const int roots[] = {262, 294, 220, 330, 247, 196};
    static const int steps[] = {1, 2, 3, 4, 2, 3};
    const int root = roots[index % 6], step = steps[index % 6];
    // floor(2*t) counts half seconds, one note each. With step 2 the degrees run 0, 2, 4, 1, 3 and
    // start over after 2.5 seconds. Steps from 1 to 4 share no factor with 5, so each of them
    // reaches all five degrees.
    const QString degree = QStringLiteral("mod(floor(2*t)*%1,5)").arg(step);
    // The exponent turns degrees 0 to 4 into 0, 2, 4, 7 and 9 semitones above the root: gte() adds
    // the extra one from degree 3 on. Root 262 at degree 3 thus sounds at about 393 Hz. exp()
    // starts afresh every half second, which makes the pluck, and the last term is the drone, an
    // octave below the root.
    QString expression = QStringLiteral("0.22*sin(2*PI*%1*pow(2,(2*%2+gte(%2,3))/12)*t)*exp(-5*mod(t,0.5))"
                                        "+0.06*sin(PI*%1*t)")
                             .arg(root)
                             .arg(degree);
    // Commas would end the filter in a filter graph.
    expression.replace(",", "\\,");
    return QStringLiteral("aevalsrc=%1:s=48000:c=mono:d=%2").arg(expression).arg(DemoMedia::kClipSeconds);
}

bool savePicture(const QString& path, const QImage& image) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    const char* format = path.endsWith(".png") ? "PNG" : "JPG";
    // QSaveFile writes to a temporary file and puts it at the path only in commit(). If encoding
    // fails, the path stays as it was, so a later run doesn't take half a picture for a finished
    // one.
    return file.open(QIODevice::WriteOnly) && image.save(&file, format, path.endsWith(".png") ? -1 : 88) &&
           file.commit();
}

bool saveText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The count is compared with the encoded bytes, not with the length of the text, since a
    // Chinese character takes three bytes in UTF-8.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

/// The reward page of a topic: its picture, then what the lives under it win.
QString rewardPage(const DemoTopicPage& topic) {
    static const char* const rewards[][2] = {{"话题榜第一名", "首页推荐位一周，专属“话题之星”勋章"},
                                             {"第二至第十名", "限定头像框 30 天，1000 金币"},
                                             {"每位参与的主播", "10 朵玫瑰，直播间话题标签"}};
    QString rows;
    for (const auto& reward : rewards)
        rows += QStringLiteral("<li><b>%1</b><span>%2</span></li>\n")
                    .arg(QString::fromUtf8(reward[0]), QString::fromUtf8(reward[1]));
    // One arg() call with all three strings fills the markers in a single pass, so a percent sign
    // inside a topic or a row isn't taken for a marker. The picture is named without its folder
    // because the page is saved beside it.
    return QStringLiteral(R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>#%1# 话题奖励</title>
<style>
body { margin: 0; font-family: "Noto Sans CJK SC", sans-serif; background: #f6f4f1; color: #2b2b2b; }
img { display: block; width: 100%; }
h1 { margin: 20px 16px 6px; font-size: 20px; }
p { margin: 0 16px 16px; color: #8a8a8a; font-size: 13px; }
ul { list-style: none; margin: 0 12px; padding: 0; }
li { background: #fff; border-radius: 12px; margin-bottom: 10px; padding: 14px 16px; }
b { display: block; color: #ff6826; font-size: 15px; margin-bottom: 4px; }
span { font-size: 13px; }
</style>
</head>
<body>
<img src="%2" alt="">
<h1>#%1# 话题奖励</h1>
<p>在标题里带上 #%1#，开播即参与。榜单按直播的观看与点赞排名，每周一公布。</p>
<ul>
%3</ul>
</body>
</html>
)")
        .arg(topic.topic, QFileInfo(topic.picture).fileName(), rows);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QStringList kComments{"主播好美的画面！", "这里是哪里呀",   "晚上好～",     "听着好放松", "来了来了",
                            "想去这里旅行",     "配乐好好听",     "每天都来打卡", "哈哈哈哈",   "关注了，下次还来",
                            "这个颜色绝了",     "有没有人一起看", "太治愈了",     "好想吹海风", "主播辛苦啦"};

} // namespace

DemoMedia::DemoMedia(StreamService& streams, QString stock) : streams_(streams), stock_(std::move(stock)) {}

// The stock mirrors the layout of the data folder: demo/clips/sunset.flv under one is looked up as
// demo/clips/sunset.flv under the other. False tells the caller to go on without the stock, so it
// sets no error_.
bool DemoMedia::copyFromStock(const QString& path) const {
    if (stock_.isEmpty())
        return false;
    const QString source = stock_ + "/" + QDir(streams_.dataFolder()).relativeFilePath(path);
    if (!QFileInfo(source).isFile())
        return false;
    QDir().mkpath(QFileInfo(path).path());
    const QString part = path + ".part";
    // QFile::copy() refuses to overwrite, so a part file left by an interrupted run would block
    // every later copy.
    QFile::remove(part);
    if (QFile::copy(source, part) && QFile::rename(part, path))
        return true;
    QFile::remove(part);
    return false;
}

DemoCatalogue DemoMedia::catalogue() const {
    DemoCatalogue catalogue;
    const QString clips = streams_.dataFolder() + "/demo/clips/";
    const auto live = [&](const QString& name, Scene scene, const QString& title, bool landscape = false) {
        DemoClip clip{.name = name, .scene = scene, .title = title};
        if (landscape)
            std::swap(clip.width, clip.height);
        // file is a full path below the data folder, while cover is relative to filesFolder(),
        // where makePictures() writes it.
        clip.file = clips + name + ".flv";
        clip.cover = "demo/covers/" + name + ".jpg";
        catalogue.lives << clip;
    };
    // The order of the lives matters: replays refer to a clip by its position, and prepareStock()
    // picks the tune by it.
    live("sunset", Scene::Sunset, "#海边日落# 晚风里的小岛");
    live("lighthouse", Scene::Lighthouse, "#夜航# 灯塔下等你");
    live("rain", Scene::Rain, "#雨夜电台# 窗边听雨");
    live("skyline", Scene::Skyline, "#城市夜景# 天台上的灯火", true);
    live("cloudsea", Scene::CloudSea, "#山间云海# 一起看云");
    live("lanterns", Scene::Lanterns, "#元宵灯会# 放一盏河灯");

    // The number is a position in lives: 4 is cloudsea, 5 is lanterns and 0 is sunset. A live
    // inserted before one of them calls for a new number here.
    catalogue.replays = {{"replay-cloudsea", "#山间云海# 清晨的云", 4},
                         {"replay-lanterns", "#元宵灯会# 河灯回放", 5},
                         {"replay-sunset", "#海边日落# 昨天的日落", 0}};

    // File names count from 01 but the drawing index from 0, so 01.png shows avatar(0).
    for (int i = 1; i <= 16; ++i) {
        catalogue.avatars << QStringLiteral("demo/avatars/%1.png").arg(i, 2, 10, QChar('0'));
        catalogue.portraits << QStringLiteral("demo/portraits/%1.jpg").arg(i, 2, 10, QChar('0'));
    }
    // The demo members of the backend's stores, the scripted viewers first: they are the people of the replays.
    const QStringList names{"晚风", "青柠", "木子", "阿远", "澄屿小鹿", "海风阿澈", "夜航星", "山雾"};
    // Each viewer takes the avatar at the same position, so there can't be more names than
    // avatars. Levels go up by seven, from 3 to 52.
    for (int i = 0; i < names.size(); ++i)
        catalogue.viewers << DemoViewer{names[i], catalogue.avatars[i], 3 + 7 * i};
    for (int i = 1; i <= 4; ++i)
        catalogue.banners << QStringLiteral("demo/banners/%1.jpg").arg(i);
    for (int i = 1; i <= 8; ++i)
        catalogue.photos << QStringLiteral("demo/photos/%1.jpg").arg(i, 2, 10, QChar('0'));
    // Two topics offer rewards, so a newcomer finds one on the hot list.
    for (const DemoClip& clip : catalogue.lives) {
        // The topic is what stands between the first two hash signs, so a title has to begin with
        // one: "#夜航# 灯塔下等你" gives "夜航".
        const QString topic = clip.title.section('#', 1, 1);
        const bool rewarded = clip.name == "sunset" || clip.name == "lanterns";
        catalogue.topics << DemoTopicPage{.topic = topic,
                                          .scene = clip.scene,
                                          .picture = "demo/topics/" + clip.name + ".jpg",
                                          .reward = rewarded ? "demo/topics/" + clip.name + "-reward.html" : QString()};
    }

    // Fills in what follows from the price and the position, overwriting these fields of the
    // entry. A rose at 1 coin gives 10 experience, the castle at 1314 gives 13140. listorder comes
    // from the order of the calls, not from giftid: gift 11 is added ninth and gets 9.
    const auto gift = [&](DemoGift entry, const QString& pack = {}) {
        entry.listorder = static_cast<int>(catalogue.gifts.size()) + 1;
        entry.experience = entry.goldcoin * 10;
        entry.popularity = entry.goldcoin;
        entry.cover = QStringLiteral("demo/gifts/%1.png").arg(entry.giftid);
        if (!pack.isEmpty())
            entry.pack = "demo/gifts/" + pack + ".zip";
        catalogue.gifts << entry;
    };
    gift({.giftid = 1, .name = "玫瑰", .look = GiftLook::Rose, .goldcoin = 1, .isbursts = 1, .number = "1,10,66,520"});
    gift({.giftid = 2, .name = "掌声", .look = GiftLook::Clap, .goldcoin = 2, .isbursts = 1, .number = "1,10,66,188"});
    gift({.giftid = 3, .name = "花瓣雨", .look = GiftLook::Petals, .goldcoin = 20, .animationtype = 3}, "petals");
    gift({.giftid = 4, .name = "爱心告白", .look = GiftLook::Heart, .goldcoin = 52, .animationtype = 4, .isfold = 1});
    gift({.giftid = 5,
          .name = "烟花",
          .look = GiftLook::Fireworks,
          .goldcoin = 100,
          .animationtype = 2,
          .childtype = 1,
          .isfold = 1},
         "fireworks");
    gift({.giftid = 6,
          .name = "游艇",
          .look = GiftLook::Yacht,
          .goldcoin = 500,
          .animationtype = 2,
          .childtype = 1,
          .isfold = 1},
         "yacht");
    gift({.giftid = 7, .name = "城堡", .look = GiftLook::Castle, .goldcoin = 1314, .animationtype = 2, .isfold = 1});
    gift({.giftid = 8, .name = "红包", .look = GiftLook::Envelope, .goldcoin = 100, .animationtype = 6, .isfold = 1});
    gift({.giftid = 11, .name = "明星入场", .look = GiftLook::Heart, .goldcoin = 0, .animationtype = 999, .status = 2});
    gift({.giftid = 9, .name = "弹幕", .look = GiftLook::Bullet, .goldcoin = 1, .type = 1, .status = 2});
    gift({.giftid = 10,
          .name = "主播红包",
          .look = GiftLook::Envelope,
          .goldcoin = 1000,
          .type = 2,
          .animationtype = 6,
          .status = 2});
    return catalogue;
}

// The two larger prepare methods also come through here, so this is the one place where the error
// of an earlier run is cleared.
bool DemoMedia::preparePictures() {
    error_.clear();
    const DemoCatalogue all = catalogue();
    if (!makePictures(all))
        return false;
    for (const DemoGift& gift : all.gifts)
        if (!makePack(gift))
            return false;
    return true;
}

bool DemoMedia::prepareStock() {
    if (!preparePictures())
        return false;
    const DemoCatalogue all = catalogue();
    for (int i = 0; i < all.lives.size(); ++i)
        if (!makeClip(all.lives[i], i))
            return false;
    // Replays come after the clips, because makeReplayMedia() gives ffmpeg the finished clip file
    // as its input.
    for (const DemoReplay& replay : all.replays)
        if (!makeReplayMedia(all, replay))
            return false;
    return true;
}

// Only this stage records events, since they carry the ids of the members passed in.
// prepareStock() needs no ids, so its output doesn't depend on them.
bool DemoMedia::prepare(const QList<qint64>& viewerMemberIds) {
    if (!prepareStock())
        return false;
    const DemoCatalogue all = catalogue();
    for (const DemoReplay& replay : all.replays)
        if (!makeReplay(all, replay, viewerMemberIds))
            return false;
    return true;
}

bool DemoMedia::makeClip(const DemoClip& clip, int index) {
    // An existing file counts as complete, which holds because the encoder below writes to a part
    // file and renames it only after success.
    if (QFile::exists(clip.file) || copyFromStock(clip.file))
        return true;
    QDir().mkpath(QFileInfo(clip.file).path());
    const QString part = clip.file + ".part";
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString size = QStringLiteral("%1x%2").arg(clip.width).arg(clip.height);
    const QString rate = QString::number(kFrameRate);
    QStringList arguments{"-nostdin", "-v", "error", "-y"};
    // Raw video has no header, so ffmpeg must be told the pixel format, size and rate of what
    // arrives on its standard input.
    arguments += {"-f", "rawvideo", "-pix_fmt", "bgra", "-s", size, "-r", rate, "-i", "-"};
    arguments += {"-f", "lavfi", "-i", tune(index)};
    arguments += {"-c:v", "libx264", "-preset", "veryfast", "-profile:v", "main", "-pix_fmt", "yuv420p"};
    // A group as long as the frame rate, with scene detection off, puts a key frame at every full
    // second. DemoLives sends the clip with stream copy, so a player that joins can start only at
    // the key frames made here.
    arguments += {"-g", rate, "-sc_threshold", "0", "-b:v", "800k"};
    // The format is named because the ending .part tells ffmpeg nothing.
    arguments += {"-c:a", "aac", "-profile:a", "aac_low", "-b:a", "64k", "-shortest", "-f", "flv", part};
    ffmpeg.start("ffmpeg", arguments);
    if (!ffmpeg.waitForStarted()) {
        error_ = "cannot run ffmpeg";
        return false;
    }
    // One period of the scene, frame by frame, with a bounded amount waiting in the pipe.
    const int frames = kClipSeconds * kFrameRate;
    // At four bytes a pixel the rows have no padding, so the whole buffer can be written as one
    // frame. On a little-endian machine its bytes lie in the bgra order announced above.
    QImage image(clip.width, clip.height, QImage::Format_RGB32);
    // The phase stops just short of 1: with 100 frames the last would be 0.99. Phase 1 looks like
    // phase 0, so drawing it too would show the same picture twice at the seam. The state check
    // ends the work early if ffmpeg dies.
    for (int frame = 0; frame < frames && ffmpeg.state() == QProcess::Running; ++frame) {
        QPainter painter(&image);
        paintScene(painter, image.size(), clip.scene, static_cast<double>(frame) / frames);
        painter.end();
        ffmpeg.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        // write() only queues the data, and with no event loop running here it is this wait that
        // moves it on. It goes on while more than four frames are queued, and a false result, from
        // a timeout or a dead process, ends it.
        while (ffmpeg.bytesToWrite() > 4 * image.sizeInBytes() && ffmpeg.waitForBytesWritten(10000)) {
        }
    }
    // The end of its input is what lets ffmpeg finish the file; without it the wait below would
    // run into its timeout.
    ffmpeg.closeWriteChannel();
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0 || !QFile::rename(part, clip.file)) {
        QFile::remove(part);
        error_ = "cannot encode the clip " + clip.name;
        return false;
    }
    return true;
}

bool DemoMedia::makePictures(const DemoCatalogue& catalogue) {
    const QString files = streams_.filesFolder() + "/";
    // The picture comes as a function, so it is painted only when it neither exists nor can be
    // copied.
    const auto make = [&](const QString& relative, const std::function<QImage()>& draw) {
        if (QFile::exists(files + relative) || copyFromStock(files + relative) || savePicture(files + relative, draw()))
            return true;
        error_ = "cannot write " + relative;
        return false;
    };
    // Once made is false, the && in the loops below skips all further work, so error_ keeps naming
    // the first file that failed.
    bool made = true;
    // Phase 0 makes the cover the same scene as the first frame of the clip.
    for (const DemoClip& clip : catalogue.lives)
        made = made && make(clip.cover, [&] { return sceneImage({clip.width, clip.height}, clip.scene, 0); });
    for (int i = 0; i < catalogue.avatars.size(); ++i)
        made = made && make(catalogue.avatars[i], [i] { return avatar(i, 240); }) &&
               make(catalogue.portraits[i], [i] { return portrait(i, 640); });
    static const Scene bannerScenes[] = {Scene::Sunset, Scene::Lanterns, Scene::CloudSea, Scene::Skyline};
    static const char* const captions[] = {"新主播扶持计划", "元宵灯会 · 放河灯", "云海直播季", "城市夜景大赛"};
    for (int i = 0; i < catalogue.banners.size(); ++i)
        made = made && make(catalogue.banners[i], [i] {
                   return banner(bannerScenes[i % 4], {750, 300}, QString::fromUtf8(captions[i % 4]));
               });
    // Scenes that occur twice still give different photos, as the phase is i / 8: the sunsets are
    // drawn at 0.125 and 0.75.
    static const Scene photoScenes[] = {Scene::CloudSea, Scene::Sunset,  Scene::Lanterns, Scene::Lighthouse,
                                        Scene::Rain,     Scene::Skyline, Scene::Sunset,   Scene::CloudSea};
    for (int i = 0; i < catalogue.photos.size(); ++i)
        made = made && make(catalogue.photos[i], [i] { return sceneImage({640, 640}, photoScenes[i % 8], i / 8.0); });
    // The header of a topic's page is 375 by 128 points.
    for (const DemoTopicPage& topic : catalogue.topics)
        made = made && make(topic.picture, [&] { return sceneImage({750, 256}, topic.scene, 0.25); });
    for (const DemoTopicPage& topic : catalogue.topics) {
        if (topic.reward.isEmpty() || QFile::exists(files + topic.reward) || copyFromStock(files + topic.reward))
            continue;
        if (!saveText(files + topic.reward, rewardPage(topic))) {
            error_ = "cannot write " + topic.reward;
            return false;
        }
    }
    for (const DemoGift& gift : catalogue.gifts)
        made = made && make(gift.cover, [&] { return giftIcon(gift.look, 120); });
    return made;
}

bool DemoMedia::makePack(const DemoGift& gift) {
    const QString path = streams_.filesFolder() + "/" + gift.pack;
    // A gift without a pack counts as done. That test has to come first, because the path is then
    // just the files folder.
    if (gift.pack.isEmpty() || QFile::exists(path) || copyFromStock(path) || writeGiftPack(gift.look, path))
        return true;
    error_ = "cannot write " + gift.pack;
    return false;
}

bool DemoMedia::copyReplayFromStock(const QString& scid) const {
    const QString folder = streams_.replaysFolder() + "/" + scid;
    if (stock_.isEmpty())
        return false;
    const QString stocked = stock_ + "/" + QDir(streams_.dataFolder()).relativeFilePath(folder);
    // A stocked folder that doesn't exist gives an empty list as well, so it needs no check of its
    // own.
    const QStringList segments = QDir(stocked).entryList({"*.ts"}, QDir::Files, QDir::Name);
    if (segments.isEmpty())
        return false;
    // The playlist comes last: until it is there, there is no replay, and a segment left half-written before is
    // replaced.
    for (const QString& segment : segments) {
        // copyFromStock() ends in a rename, which doesn't replace an existing file, so the old
        // segment has to go first.
        QFile::remove(folder + "/" + segment);
        if (!copyFromStock(folder + "/" + segment))
            return false;
    }
    return copyFromStock(folder + ".m3u8");
}

bool DemoMedia::makeReplayMedia(const DemoCatalogue& catalogue, const DemoReplay& replay) {
    if (streams_.hasReplay(replay.scid) || copyReplayFromStock(replay.scid))
        return true;
    const QString folder = streams_.replaysFolder() + "/" + replay.scid;
    QDir().mkpath(folder);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start("ffmpeg", replayArguments(catalogue.lives.value(replay.clip).file, folder, kReplayLoops));
    // A missing ffmpeg ends up here too, since waitForFinished() returns false when the process
    // never started. finishReplay() is reached only after an exit code of 0.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0 || !finishReplay(folder)) {
        error_ = "cannot make the replay " + replay.scid;
        return false;
    }
    return true;
}

bool DemoMedia::makeReplay(const DemoCatalogue& catalogue, const DemoReplay& replay, const QList<qint64>& memberIds) {
    if (!makeReplayMedia(catalogue, replay))
        return false;
    ReplayEvents& events = streams_.events();
    // Events already on record are left alone; otherwise each run would add the whole set of
    // comments again.
    if (!events.all(replay.scid).isEmpty())
        return true;
    // Records one event at ts milliseconds into the replay. A viewer of -1 stands for a line
    // without a sender, which gets no name, avatar or level.
    const auto add = [&](qint64 ts, int type, const QString& content, int viewer) {
        QJsonObject event{{"type", type}, {"content", content}};
        if (viewer >= 0) {
            const DemoViewer& who = catalogue.viewers[viewer % catalogue.viewers.size()];
            event.insert("nickname", who.nickname);
            event.insert("avatar", "/files/" + who.avatar);
            event.insert("level", who.level);
            event.insert("ytypevt", viewer % 5 == 0 ? 1 : 0);
            // Ids belong to viewers by position. The list may be shorter than the viewers, or
            // empty; the others' events then go without a memberid.
            if (viewer < memberIds.size())
                event.insert("memberid", QString::number(memberIds[viewer]));
        }
        events.recordAt(replay.scid, ts, event);
    };
    add(0, 3, "欢迎来到回放，文明观看，理性发言", -1);
    // The widened first factor makes the whole product 64-bit. Ten seconds looped three times
    // would give 30000.
    const qint64 length = qint64{kClipSeconds} * kReplayLoops * 1000;
    int n = 0;
    // The gaps look uneven but come from n alone, so each run yields the same times. They lie
    // between 1100 and 1999 ms, and n still has its old value when ts moves on: 1200, 2300, 3779,
    // 5637, 6974.
    for (qint64 ts = 1200; ts < length; ts += 1100 + (n * 379) % 900, ++n) {
        // Every fourth event is a like. The others step through the comments by 7, which shares no
        // factor with their number, 15, so a line can't return within 15 turns: 0, 7, 14, a like,
        // then 13.
        if (n % 4 == 3)
            add(ts, 1, "点了个赞", n % catalogue.viewers.size());
        else
            add(ts, 0, kComments[(n * 7) % kComments.size()], n % catalogue.viewers.size());
    }
    return true;
}

bool writeGiftPack(GiftLook look, const QString& path) {
    constexpr int kFrames = 20;
    QList<std::pair<QString, QByteArray>> frames;
    // Two digits keep the order of the names the same as the order of the frames, from 00.png to
    // 19.png.
    for (int i = 0; i < kFrames; ++i)
        frames.append({QStringLiteral("%1.png").arg(i, 2, 10, QChar('0')), png(giftFrame(look, i, kFrames, 320))});
    QDir().mkpath(QFileInfo(path).path());
    // The pack gets its real name only when complete, as makePack() takes an existing file for a
    // finished one.
    const QString part = path + ".part";
    if (writeZip(part, frames) && QFile::rename(part, path))
        return true;
    QFile::remove(part);
    return false;
}

bool writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries) {
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    bool written = true;
    // After a failure the remaining entries are passed over, but the loop still leads to
    // zipClose().
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        written = written &&
                  zipOpenNewFileInZip64(archive, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
                  zipWriteInFileInZip(archive, bytes.constData(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
                  zipCloseFileInZip(archive) == ZIP_OK;
    }
    // zipClose() stands before written so that it runs in any case: it writes the archive's
    // directory and frees the handle. After a failure a partial file may remain, which
    // writeGiftPack() removes.
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

} // namespace backend::demo
