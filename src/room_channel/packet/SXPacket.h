#pragma once

#include "room_channel/RoomEvents.h"
#include "room_channel/frame/RoomFrame.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// One frame of the room protocol as an object: the head's fields, and one body per command in the subclasses.
/// Outgoing packets are written with fill(); received ones are made by SXBasicFamilyParser.
class SXPacket {
public:
    /// A packet to send: header 2, sdk code 10, response code 1, one resend allowed, not yet sent.
    explicit SXPacket(room_frame::Command command);
    virtual ~SXPacket() = default;
    SXPacket(const SXPacket&) = delete;
    SXPacket& operator=(const SXPacket&) = delete;

    /// Appends the whole frame and its CR LF, stamped with the send time (milliseconds since 1970), and stores its
    /// length. Writes nothing and answers false when the frame would be longer than 65,535 bytes.
    bool fill(std::string& out, std::uint64_t sendTime);

    /// Whether a further send is allowed; each call uses one up.
    bool needResend() { return resendCountDown-- > 0; }
    bool succeeded() const { return responseCode == room_frame::kSuccess; }

    std::uint16_t dataLength = 0;
    std::uint8_t header = room_frame::kFamily;
    std::int16_t command = 0;
    std::uint8_t sdkCode = 10;
    std::uint16_t responseCode = room_frame::kSuccess;
    /// The error text of a received frame whose response code is not 1.
    std::optional<QString> responseMessage;
    /// Sends still allowed after a failed one.
    qint64 resendCountDown = 1;
    /// Whole seconds since 1970 at which the connection that first carried the packet opened; 0 before that.
    qint64 currentSessionId = 0;

protected:
    virtual void putBody(std::string&) const {}
    /// Called for a non-empty body of a successful reply.
    virtual void parseBody(std::string_view) {}

private:
    friend class SXBasicFamilyParser;
};

/// An outgoing packet whose body is given as bytes.
class SXBodyPacket : public SXPacket {
public:
    SXBodyPacket(room_frame::Command command, QByteArray body) : SXPacket(command), body_(std::move(body)) {}
    const QByteArray& body() const { return body_; }

protected:
    void putBody(std::string& out) const override { out.append(body_.constData(), body_.size()); }

private:
    QByteArray body_;
};

class SXKeepAlivePacket : public SXPacket {
public:
    enum Body : std::uint8_t { Ping = 0, Answer = 1 };
    explicit SXKeepAlivePacket(std::uint8_t aliveBody)
        : SXPacket(room_frame::Command::KeepAlive), aliveBody(aliveBody) {}
    const std::uint8_t aliveBody;

protected:
    void putBody(std::string& out) const override { out.push_back(static_cast<char>(aliveBody)); }
};

/// "<member id>_<access token>".
class SXLoginPacket : public SXBodyPacket {
public:
    explicit SXLoginPacket(const QString& memberIdAndAccessToken)
        : SXBodyPacket(room_frame::Command::Login, memberIdAndAccessToken.toUtf8()) {}
};

class SXLogoutPacket : public SXPacket {
public:
    SXLogoutPacket() : SXPacket(room_frame::Command::Logout) {}
};

class SXLoginLivePacket : public SXBodyPacket {
public:
    explicit SXLoginLivePacket(const QString& liveId) : SXBodyPacket(room_frame::Command::EnterRoom, liveId.toUtf8()) {}
};

class SXLogoutLivePacket : public SXBodyPacket {
public:
    explicit SXLogoutLivePacket(const QString& liveId)
        : SXBodyPacket(room_frame::Command::LeaveRoom, liveId.toUtf8()) {}
};

class SXCommentPacket : public SXBodyPacket {
public:
    explicit SXCommentPacket(QByteArray commentInfo)
        : SXBodyPacket(room_frame::Command::Comment, std::move(commentInfo)) {}
};

class SXPraisePacket : public SXBodyPacket {
public:
    explicit SXPraisePacket(QByteArray praiseInfo) : SXBodyPacket(room_frame::Command::Praise, std::move(praiseInfo)) {}
};

class SXGiftPacket : public SXBodyPacket {
public:
    explicit SXGiftPacket(QByteArray giftInfo) : SXBodyPacket(room_frame::Command::Gift, std::move(giftInfo)) {}
};

class SXLiveInfoPacket : public SXBodyPacket {
public:
    explicit SXLiveInfoPacket(QByteArray liveInfo) : SXBodyPacket(room_frame::Command::LiveInfo, std::move(liveInfo)) {}
};

// Replies. Text fields hold the body as UTF-8 text, and nothing when it is not valid UTF-8 or the reply failed.

class SXKeepAliveReplyPacket : public SXPacket {
public:
    using SXPacket::SXPacket;
    std::uint8_t aliveBody = 0;

protected:
    void parseBody(std::string_view body) override { aliveBody = static_cast<std::uint8_t>(body.front()); }
};

/// A reply whose body is a text.
class SXTextReplyPacket : public SXPacket {
public:
    using SXPacket::SXPacket;
    const std::optional<QString>& text() const { return text_; }

protected:
    void parseBody(std::string_view body) override;
    std::optional<QString> text_;
};

class SXLoginReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    /// The session key the server grants.
    const std::optional<QString>& accessKey() const { return text_; }
};

class SXLogoutReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    const std::optional<QString>& logoutMessage() const { return text_; }
};

class SXLoginLiveReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    const std::optional<QString>& memberInfo() const { return text_; }
    /// The members the reply names: the whole room for one's own entry, the newcomers afterwards.
    const std::optional<RoomEntry>& entry() const { return entry_; }

protected:
    void parseBody(std::string_view body) override;

private:
    std::optional<RoomEntry> entry_;
};

class SXLogoutLiveReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    const std::optional<QString>& memberInfo() const { return text_; }
    const std::optional<RoomExit>& exit() const { return exit_; }

protected:
    void parseBody(std::string_view body) override;

private:
    std::optional<RoomExit> exit_;
};

class SXCommentReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    const std::optional<QString>& comentInfo() const { return text_; }
    const std::optional<RoomComment>& comment() const { return comment_; }

protected:
    void parseBody(std::string_view body) override;

private:
    std::optional<RoomComment> comment_;
};

class SXPraiseReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    const std::optional<QString>& praiseInfo() const { return text_; }
    const std::optional<RoomPraise>& praise() const { return praise_; }

protected:
    void parseBody(std::string_view body) override;

private:
    std::optional<RoomPraise> praise_;
};

class SXGiftReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    const std::optional<QString>& giftInfo() const { return text_; }
    const std::optional<RoomGift>& gift() const { return gift_; }

protected:
    void parseBody(std::string_view body) override;

private:
    std::optional<RoomGift> gift_;
};

class SXLiveInfoReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    const std::optional<QString>& liveInfo() const { return text_; }
    const std::optional<RoomLiveInfo>& info() const { return info_; }

protected:
    void parseBody(std::string_view body) override;

private:
    std::optional<RoomLiveInfo> info_;
};

class SXMessageReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    const std::optional<QString>& messageInfo() const { return text_; }
    const std::optional<RoomSystemMessage>& message() const { return message_; }

protected:
    void parseBody(std::string_view body) override;

private:
    std::optional<RoomSystemMessage> message_;
};

/// A private message pushed to its recipient, or the server's answer to its sender. A refusal's reason (its response
/// code is not 1) is a JSON object too, in `responseMessage`.
class SXPrivateReplyPacket : public SXTextReplyPacket {
public:
    using SXTextReplyPacket::SXTextReplyPacket;
    /// The JSON text of the push or the answer, whether the server accepted or refused.
    QString json() const { return succeeded() ? text_.value_or(QString()) : responseMessage.value_or(QString()); }
};

class SXUnknownReplyPacket : public SXPacket {
public:
    using SXPacket::SXPacket;
    QByteArray body;

protected:
    void parseBody(std::string_view bytes) override { body = QByteArray(bytes.data(), qsizetype(bytes.size())); }
};

/// Checks received frames and makes the reply object of their command.
class SXBasicFamilyParser {
public:
    /// Whether a frame (its CR LF removed) may be parsed: at least 17 bytes, a length field that is not 0 and not
    /// beyond the bytes, header 2 and the tail 3 as its last byte.
    static bool accept(std::string_view frame);
    /// The signed command at offset 3 of an accepted frame.
    static std::int16_t getCommand(std::string_view frame);
    /// The reply of an accepted frame's command; other commands, negative ones included, give SXUnknownReplyPacket.
    static std::unique_ptr<SXPacket> parseIncoming(std::string_view frame);
};
