#pragma once

#include <QList>
#include <QString>

#include <optional>

class JsonView;

/// A live's figures at its end, as the finish call answers them; a missing figure is empty.
struct LiveStatistics {
    std::optional<qint64> goldcoins;
    std::optional<qint64> incrFans;
    std::optional<qint64> comments;
    std::optional<qint64> hits;
    std::optional<qint64> maxOnline;

    static LiveStatistics fromJson(const JsonView& json);
    bool operator==(const LiveStatistics&) const = default;
};

/// One recorded moment of a live, replayed in step with its video.
struct ReplayEvent {
    enum Type { Comment = 0, Heart = 1, SystemText = 3 };

    qint64 id = 0;
    qint64 ts = 0; ///< milliseconds into the live
    int type = Comment;
    QString content;
    QString nickname;
    QString avatar;
    QString memberid;
    int level = 0;
    int ytypevt = 0;
    bool isControl = false; ///< the sender was a room controller then

    static ReplayEvent fromJson(const JsonView& json);
    bool operator==(const ReplayEvent&) const = default;
};

/// A member as a live room's user card shows him, with his standing in that anchor's room.
struct LiveMember {
    QString memberid;
    QString nickname;
    QString avatar;
    QString desc;
    int sex = 0;
    qint64 level = 0;
    int ytypevt = 0;
    QString ytypename;
    int isfocus = 0;
    qint64 receivedCoins = 0;
    qint64 sentCoins = 0;
    qint64 follows = 0;
    qint64 fans = 0;
    bool isBlack = false;
    bool isControl = false;

    static LiveMember fromJson(const JsonView& json);
    bool operator==(const LiveMember&) const = default;
};

/// A page of a member's guard list: who gave him the most coins, and how many he received in all.
struct GuardPage {
    struct Guard {
        QString memberid;
        QString nickname;
        QString avatar;
        qint64 level = 0;
        qint64 goldcoin = 0; ///< coins given to the member
        bool operator==(const Guard&) const = default;
    };
    QList<Guard> list;
    int page = 1;
    int total = 0;
    qint64 allgoldcoin = 0;
};
