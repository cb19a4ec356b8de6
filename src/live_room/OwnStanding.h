#pragma once

#include <QObject>
#include <QQmlEngine>

struct RoomSystemMessage;

/// The signed-in viewer's own standing in one live: whether its anchor made him a room controller or blacklisted
/// him. The member record sets it when the live is entered and the room's messages as it changes. A blacklisted
/// viewer still watches and gives gifts, but may neither comment, send bullets nor share.
class OwnStanding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a live visit")
    Q_PROPERTY(bool blacklisted READ blacklisted NOTIFY changed)
    Q_PROPERTY(bool controller READ controller NOTIFY changed)

public:
    static inline const QString kBlacklistedAlert = QStringLiteral("您已经被拉黑了,将不能再进行评论");
    static inline const QString kRefusal = QStringLiteral("你被主播列入黑名单");

    using QObject::QObject;

    bool blacklisted() const { return blacklisted_; }
    bool controller() const { return controller_; }

    /// The member's record in this live.
    void recordArrived(bool controller, bool blacklisted);
    /// No record came: neither right nor bar is assumed.
    void recordFailed() { recordArrived(false, false); }
    /// A system message of the live; those about the viewer's own standing change it, and all but the blacklisting
    /// itself (which asks for an answer) are shown for a second.
    void messageArrived(const RoomSystemMessage& message);
    /// Asked before a comment, a bullet or a share: false, with the refusal shown, while blacklisted.
    Q_INVOKABLE bool allowsSpeaking() const;

signals:
    void changed();

private:
    void set(bool controller, bool blacklisted);

    bool controller_ = false;
    bool blacklisted_ = false;
};
