#pragma once

#include "backend/demo/DemoArt.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace backend {
class StreamService;
}

namespace backend::demo {

/// A moving picture with sound that a demo live loops: H.264 and AAC LC in FLV, one seamless period long. Its sound
/// is at 48 kHz, where a whole number of AAC frames fills it exactly, so loops join without overlapping.
struct DemoClip {
    QString name; ///< also the stream name its live is published under, unless the caller picks another
    Scene scene;
    QString title; ///< with its topic, "#…#"
    int width = 368;
    int height = 640;
    QString file;  ///< absolute path
    QString cover; ///< below the files folder
};

/// An entry of the gift catalogue, with the fields the client reads of one.
struct DemoGift {
    qint64 giftid = 0;
    QString name;
    GiftLook look;
    qint64 goldcoin = 0;
    int type = 0; ///< 0 gift, 1 the bullet price, 2 the anchor's red envelope
    int animationtype = 1;
    int childtype = 0;
    int isbursts = 0;
    int isfold = 0;
    int status = 1; ///< 1 listed, 2 not displayed
    int listorder = 0;
    qint64 experience = 0;
    qint64 popularity = 0;
    QString number; ///< the combo presets, "a,b,c,d"; empty for none
    QString cover;  ///< the icon, below the files folder
    QString pack;   ///< the zip of its frames, below the files folder; empty when it has none
};

/// A replay made from a clip, with scripted comments, praise and system texts.
struct DemoReplay {
    QString scid;
    QString title;
    int clip = 0; ///< index into DemoCatalogue::lives
};

/// A topic's page: the picture at its head and, for some, a page of what its best lives win.
struct DemoTopicPage {
    QString topic; ///< without the "#"
    Scene scene;
    QString picture; ///< below the files folder
    QString reward;  ///< below the files folder; empty when the topic offers nothing
};

/// One of the people who comment in the demo replays, for the accounts that stand for them.
struct DemoViewer {
    QString nickname;
    QString avatar; ///< below the files folder
    int level = 1;
};

/// Everything the demo has; paths of pictures and packs are relative to the streams' files folder, so their
/// addresses are StreamService::fileUrl() of them.
struct DemoCatalogue {
    QList<DemoClip> lives;
    QList<DemoReplay> replays;
    QList<DemoViewer> viewers;
    QStringList avatars;   ///< more than there are viewers, for the accounts
    QStringList portraits; ///< the square picture of each avatar's face, in the same order
    QStringList banners;
    QStringList photos;
    QList<DemoTopicPage> topics; ///< the topics of the lives' titles
    QList<DemoGift> gifts;
};

/// Generates the demo's media under the backend's data folder on first start: clips encoded once, pictures, gift
/// packs and replays. Each file is made only when it is absent, and appears whole or not at all.
///
/// A stock is a folder laid out as a data folder that prepareStock() has filled once; a file that the stock has is
/// copied from it instead of being made again, so that many short-lived backends share one encoding of the clips.
class DemoMedia {
public:
    explicit DemoMedia(StreamService& streams, QString stock = {});

    DemoCatalogue catalogue() const;

    /// Makes whatever is missing; false, with the reason in error(), when something could not be made. The member
    /// ids, when given, are those of the accounts standing for catalogue().viewers, in the same order; replay
    /// comments carry them.
    bool prepare(const QList<qint64>& viewerMemberIds = {});
    /// Only the pictures and gift packs, which cost little: what a store's records point at.
    bool preparePictures();
    /// What a stock holds: the pictures, gift packs, clips and the replays' segments and playlists, none of which
    /// depends on the backend's members.
    bool prepareStock();
    QString error() const { return error_; }

    /// Seconds that one clip lasts, and so one loop of a demo live.
    static constexpr int kClipSeconds = 8;
    static constexpr int kFrameRate = 25;
    /// How many times over a demo replay plays its clip.
    static constexpr int kReplayLoops = 5;

private:
    /// Copies the file at this path below the data folder from the same place in the stock; false when the stock
    /// has none or it could not be copied whole.
    bool copyFromStock(const QString& path) const;
    bool makeClip(const DemoClip& clip, int index);
    bool makePictures(const DemoCatalogue& catalogue);
    bool makePack(const DemoGift& gift);
    /// The replay's segments and playlist, which depend on its clip alone.
    bool makeReplayMedia(const DemoCatalogue& catalogue, const DemoReplay& replay);
    /// The replay's segments, then its playlist, from the stock; false when the stock has none of it.
    bool copyReplayFromStock(const QString& scid) const;
    /// The replay's media and its scripted events.
    bool makeReplay(const DemoCatalogue& catalogue, const DemoReplay& replay, const QList<qint64>& memberIds);

    StreamService& streams_;
    const QString stock_;
    QString error_;
};

/// Writes the gift's animation pack: a zip of 20 frames, "00.png" to "19.png", at its root and nothing else.
/// The file appears whole or not at all.
bool writeGiftPack(GiftLook look, const QString& path);

/// Writes a zip archive of the given files, in order; false when it could not be written whole.
bool writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries);

} // namespace backend::demo
