#pragma once

#include "backend/room/RoomServer.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// The members the room server plays itself: the demo's viewers, who drift into a live, chat, praise and now and
/// then send a gift on a timer, and the measured load that pushes a given rate through a live's room from them.
///
/// It reaches the rooms through a Stage, the few calls the server lends it; it lives on the server's thread.
class ScriptedAudience {
public:
    /// What the server offers the members it plays.
    class Stage {
    public:
        virtual ~Stage() = default;

        /// Names a played member's place in the server.
        using Place = quint64;
        /// Gives a played member a place for the live, without a connection and not yet in its room.
        virtual Place admit(const QString& scid, qint64 memberId) = 0;
        /// Enters the place's live's room as a connected member would, announced to everyone in it.
        virtual void enter(Place place) = 0;
        /// A comment or praise from the place's member in its room, checked and counted as a member's frame.
        virtual void act(Place place, room_frame::Command command, const QJsonObject& json) = 0;
        /// Takes every played member of the live out of its room, each leaving as a member does, and gives up
        /// their places.
        virtual void dismissAll(const QString& scid) = 0;

        /// Whether played members may buy gifts at all; without it they only chat and praise.
        virtual bool sellsGifts() const = 0;
        /// The gift a played member buys now, booked by the HTTP side; nothing when none is bought.
        virtual std::optional<std::pair<QJsonObject, qint64>> buyGift(qint64 memberId, const QString& scid) = 0;
        /// The member as the room's pushes describe him.
        virtual QJsonObject memberJson(qint64 memberId, const QString& scid) const = 0;
        virtual RoomCounts counts(const QString& scid) const = 0;
        /// The praise the live had before the server counted any.
        virtual qint64 praisesBefore(const QString& scid) const = 0;
        /// The anchor's income in the live, as last reported.
        virtual qint64 income(const QString& scid) const = 0;
        /// Counts one praise in the live's room; the room's own count after it.
        virtual qint64 countPraise(const QString& scid) = 0;
        virtual void fanOut(const QString& scid, room_frame::Command command, const QByteArray& body) = 0;
        virtual void pushGift(const QString& scid, const QJsonObject& gift, qint64 goldcoins) = 0;
        /// Runs `pushes`, whose writes then leave in one write to each member of the live's room.
        virtual void together(const QString& scid, const std::function<void()>& pushes) = 0;
    };

    explicit ScriptedAudience(Stage& stage);
    ~ScriptedAudience();
    ScriptedAudience(const ScriptedAudience&) = delete;
    ScriptedAudience& operator=(const ScriptedAudience&) = delete;

    /// Viewers who drift into the live over the next seconds and then act every few seconds.
    void add(const QString& scid, const std::vector<RoomMember>& viewers);
    void remove(const QString& scid);
    /// The member as played, for any live he plays in; nothing for a member the server does not play.
    const RoomMember* played(qint64 memberId) const;

    /// Pushes `perSecond` events a second into the live's room, in turn two comments, two praises, an entrance and
    /// the given gift, from the live's played viewers (or, when it has none, from any). 0 stops it.
    void setLoad(const QString& scid, int perSecond, const QJsonObject& gift);

private:
    struct Viewer;
    struct Load;

    void act(Viewer& viewer);
    void pushLoad(Load& load);

    Stage& stage_;
    std::map<QString, std::vector<std::unique_ptr<Viewer>>> viewers_;
    QHash<qint64, RoomMember> as_;
    std::map<QString, std::unique_ptr<Load>> loads_;
};
