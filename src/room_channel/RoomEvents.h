#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

// What the room server pushes, as typed records. The JSON of the frames ends where these are made.

/// A member in the audience, as room entry replies list them.
struct RoomAudienceMember {
    QString memberId; ///< in the text form the screens compare
    QString nickname;
    QString avatar;
    int level = 0;
    int ytypevt = 0; ///< verification type
    QString ytypename;
    QString scid;
    qint64 score = 0; ///< ranks the audience list, highest first
    std::optional<qint64> online;
    std::optional<qint64> hits;
};

/// Members who entered (a room entry reply): the whole room for one's own entry, the newcomers afterwards.
struct RoomEntry {
    std::vector<RoomAudienceMember> members;
};

/// A member who left.
struct RoomExit {
    QString memberId;
    std::optional<qint64> online;
};

/// A comment, or with isDanmaku a paid bullet.
struct RoomComment {
    QString scid;
    QString memberId;
    QString nickname;
    QString avatar;
    QString content;
    int level = 0;
    int ytypevt = 0;
    bool isDanmaku = false;
    std::optional<qint64> goldcoins; ///< the anchor's income, with bullets
    bool isControl = false;          ///< the sender is a room controller
};

/// Praise; `praises` is the room's running total.
struct RoomPraise {
    QString scid;
    QString memberId;
    qint64 praises = 0;
};

/// A gift, or a red envelope (animation type 6, type 7).
struct RoomGift {
    static constexpr int kEnvelopeAnimation = 6;
    static constexpr int kEnvelopeType = 7;

    QString scid;
    QString memberId; ///< the sender
    int level = 0;
    int animationType = 0;
    int type = 0;
    int childType = 0;
    std::optional<qint64> goldcoins; ///< the anchor's income
    /// The gift record itself, for the gift catalogue's record mapping.
    QJsonObject record;

    bool isEnvelope() const { return animationType == kEnvelopeAnimation && type == kEnvelopeType; }
};

/// Live status with the room's counts.
struct RoomLiveInfo {
    enum Status {
        Ended = 1,
        EndedByServer = 2,
        Paused = 3,
        Back = 4,
        Running = 10,
    };
    QString scid;
    int status = 0;
    std::optional<qint64> online;
    std::optional<qint64> hits;
    std::optional<qint64> praises;
    std::optional<qint64> startTime;
    std::optional<qint64> goldcoins;
};

/// A system message; for a list the server sent, its last element.
struct RoomSystemMessage {
    enum Type {
        Info = 6,
        MadeController = 9,
        ControllerWithdrawn = 10,
        Blacklisted = 11,
        BlacklistLifted = 12,
    };
    int type = 0;
    QString message;
    QString bgColor; ///< empty for a plain row
    /// The whole message, for the styled rows and the information panel.
    QJsonObject record;
};
