#pragma once

#include "backend/store/Database.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

struct RoomMember;

/// Private messages between members. Each is kept in the relay's SQLite file with the server's id until its recipient
/// confirms that he keeps it; a member who is away gets what waits for him at his next login, oldest first. The
/// sender is always the member of the session that sent the frame.
class PrivateMessageRelay {
public:
    struct Hooks {
        /// A member as others see him; nothing for one who does not exist, to whom nobody can write. Required.
        std::function<std::optional<RoomMember>(qint64 memberId)> lookupMember;
        /// Whether `owner` has blacklisted `member`; when absent, nobody has.
        std::function<bool(qint64 owner, qint64 member)> isBlacklisted;
        /// The viewer's relation to the other, as `isfocus` says it (0 none, 1 following, 2 each other, 3 followed
        /// only); when absent, 0.
        std::function<int(qint64 viewer, qint64 other)> relation;
    };

    /// What the relay hands to the connections of a member: false when he has none open.
    using Push = std::function<bool(qint64 memberId, const QByteArray& json)>;

    /// The answer to a sender: the response code (1, or the refusal's) and its JSON body.
    struct Answer {
        std::uint16_t code = 1;
        QByteArray body;
    };

    enum Refusal : std::uint16_t {
        BadMessage = 400,
        Blacklisted = 403,
    };

    /// Opens or creates the file; throws StoreError when it cannot.
    PrivateMessageRelay(const QString& path, Hooks hooks);

    void setPush(Push push) { push_ = std::move(push); }

    /// A message that the signed-in `sender` sent: kept and pushed to its recipient, or refused.
    Answer take(qint64 sender, const QByteArray& json);
    /// The recipient's receipt: the message of that id is his and no longer waits.
    void acknowledge(qint64 member, const QByteArray& json);
    /// Pushes what waits for a member who has just logged in, in the order it was sent.
    void loggedIn(qint64 member);

    /// Messages kept for the member and not yet confirmed.
    qint64 waiting(qint64 member);

private:
    QByteArray pushed(qint64 id, const QString& body) const;

    Hooks hooks_;
    Push push_;
    backend::Database db_;
};
