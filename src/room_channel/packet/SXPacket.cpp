/*
 * Writes outgoing packets as room frames and turns received frames into typed reply objects. On
 * the way in, accept() must pass a frame before getCommand() or parseIncoming() decodes it.
 * parseIncoming() picks the reply class from the command, copies the head's fields, then hands the
 * body to the virtual parseBody() on success or stores it as the error text on failure. The JSON
 * replies keep the raw text beside the decoded struct, so a body that doesn't decode still leaves
 * its text for the caller.
 */
#include "room_channel/packet/SXPacket.h"

#include "room_channel/packet/JsonValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

using room_frame::Command;

SXPacket::SXPacket(Command command) : command(static_cast<std::int16_t>(command)) {}

// The body is built first because the frame's length depends on it. On refusal dataLength keeps
// its earlier value.
bool SXPacket::fill(std::string& out, std::uint64_t sendTime) {
    std::string body;
    putBody(body);
    const room_frame::Head head{
        .header = header, .command = command, .sdkCode = sdkCode, .responseCode = responseCode, .sendTime = sendTime};
    if (!room_frame::appendFrame(out, head, body))
        return false;
    // The cast can't wrap, since appendFrame has already refused anything too long. The CR LF
    // isn't counted: a ping with its one-byte body gives 17 + 1 = 18.
    dataLength = static_cast<std::uint16_t>(room_frame::kMinFrame + body.size());
    return true;
}

using namespace json_values;

namespace {

std::optional<QString> utf8(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// fromRawData doesn't copy, so the bytes must stay alive during the parse; the returned value no
// longer depends on them. Malformed JSON gives a null value, which callers see as an empty object
// through toObject().
QJsonValue parseJson(std::string_view body) {
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), qsizetype(body.size())));
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return {};
}

// A missing score reads as 0, while missing online and hits stay empty, so "not sent" differs from
// "zero". Ids may come as numbers or text: 42 and "42" both give "42".
RoomAudienceMember audienceMember(const QJsonObject& object) {
    return {
        .memberId = idText(object["memberid"]),
        .nickname = object["nickname"].toString(),
        .avatar = object["avatar"].toString(),
        .level = integer(object["level"]),
        .ytypevt = integer(object["ytypevt"]),
        .ytypename = object["ytypename"].toString(),
        .scid = idText(object["scid"]),
        .score = number(object["score"]).value_or(0),
        .online = number(object["online"]),
        .hits = number(object["hits"]),
    };
}

} // namespace

void SXTextReplyPacket::parseBody(std::string_view body) {
    text_ = utf8(body);
}

void SXLoginLiveReplyPacket::parseBody(std::string_view body) {
    SXTextReplyPacket::parseBody(body);
    const QJsonValue json = parseJson(body);
    // An object or malformed JSON leaves entry() empty, but an empty array still yields an entry
    // with no members.
    if (!json.isArray())
        return;
    RoomEntry entry;
    for (const QJsonValue member : json.toArray())
        if (member.isObject())
            entry.members.push_back(audienceMember(member.toObject()));
    entry_ = std::move(entry);
}

void SXLogoutLiveReplyPacket::parseBody(std::string_view body) {
    SXTextReplyPacket::parseBody(body);
    const QJsonObject object = parseJson(body).toObject();
    // Malformed JSON, an array and "{}" all end here, leaving exit() empty while text_ is already
    // set.
    if (object.isEmpty())
        return;
    exit_ = RoomExit{.memberId = idText(object["memberid"]), .online = number(object["online"])};
}

void SXCommentReplyPacket::parseBody(std::string_view body) {
    SXTextReplyPacket::parseBody(body);
    const QJsonObject object = parseJson(body).toObject();
    if (object.isEmpty())
        return;
    // The two flags are read differently: isDanmaku is true for any non-zero number, iscontrol
    // only for 1. A value of 2 therefore sets the first and not the second.
    comment_ = RoomComment{
        .scid = idText(object["scid"]),
        .memberId = idText(object["memberid"]),
        .nickname = object["nickname"].toString(),
        .avatar = object["avatar"].toString(),
        .content = object["content"].toString(),
        .level = integer(object["level"]),
        .ytypevt = integer(object["ytypevt"]),
        .isDanmaku = truth(object["isDanmaku"]),
        .goldcoins = number(object["goldcoins"]),
        .isControl = integer(object["iscontrol"]) == 1,
    };
}

void SXPraiseReplyPacket::parseBody(std::string_view body) {
    SXTextReplyPacket::parseBody(body);
    const QJsonObject object = parseJson(body).toObject();
    if (object.isEmpty())
        return;
    praise_ = RoomPraise{.scid = idText(object["scid"]),
                         .memberId = idText(object["memberid"]),
                         .praises = number(object["praises"]).value_or(0)};
}

void SXGiftReplyPacket::parseBody(std::string_view body) {
    SXTextReplyPacket::parseBody(body);
    const QJsonObject object = parseJson(body).toObject();
    if (object.isEmpty())
        return;
    // record keeps the whole object, so gift fields not extracted here remain available to the
    // receiver.
    gift_ = RoomGift{
        .scid = idText(object["scid"]),
        .memberId = idText(object["memberid"]),
        .level = integer(object["level"]),
        .animationType = integer(object["animationtype"]),
        .type = integer(object["type"]),
        .childType = integer(object["childtype"]),
        .goldcoins = number(object["goldcoins"]),
        .record = object,
    };
}

void SXLiveInfoReplyPacket::parseBody(std::string_view body) {
    SXTextReplyPacket::parseBody(body);
    const QJsonObject object = parseJson(body).toObject();
    if (object.isEmpty())
        return;
    // Counters the server leaves out stay empty rather than 0, so a partial update can be told
    // from a real zero; a missing status does become 0.
    info_ = RoomLiveInfo{
        .scid = idText(object["scid"]),
        .status = integer(object["status"]),
        .online = number(object["online"]),
        .hits = number(object["hits"]),
        .praises = number(object["praises"]),
        .startTime = number(object["starttime"]),
        .goldcoins = number(object["goldcoins"]),
    };
}

void SXMessageReplyPacket::parseBody(std::string_view body) {
    SXTextReplyPacket::parseBody(body);
    const QJsonValue json = parseJson(body);
    const QJsonArray list = json.toArray();
    // Of an array only the last element counts: [{"type":1},{"type":2}] gives type 2. If that last
    // element isn't an object, no message is set, even when earlier ones are objects.
    const QJsonObject object =
        json.isArray() ? (list.isEmpty() ? QJsonObject() : list.last().toObject()) : json.toObject();
    if (object.isEmpty())
        return;
    message_ = RoomSystemMessage{
        .type = integer(object["type"]),
        .message = object["message"].toString(),
        .bgColor = object["bg_color"].toString(),
        .record = object,
    };
}

bool SXBasicFamilyParser::accept(std::string_view frame) {
    // This must come before decodeHead and back(), which need the bytes to be there.
    if (frame.size() < room_frame::kMinFrame)
        return false;
    const room_frame::Head head = room_frame::decodeHead(frame);
    // The length may be smaller than the frame: 18 in a 20-byte frame passes, 21 doesn't.
    return head.length != 0 && head.length <= frame.size() && head.header == room_frame::kFamily &&
           static_cast<std::uint8_t>(frame.back()) == room_frame::kTail;
}

std::int16_t SXBasicFamilyParser::getCommand(std::string_view frame) {
    return room_frame::decodeHead(frame).command;
}

namespace {

std::unique_ptr<SXPacket> replyFor(std::int16_t command) {
    const auto as = static_cast<Command>(command);
    switch (as) {
    case Command::KeepAlive:
        return std::make_unique<SXKeepAliveReplyPacket>(as);
    case Command::Login:
        return std::make_unique<SXLoginReplyPacket>(as);
    case Command::Logout:
        return std::make_unique<SXLogoutReplyPacket>(as);
    case Command::EnterRoom:
        return std::make_unique<SXLoginLiveReplyPacket>(as);
    case Command::LeaveRoom:
        return std::make_unique<SXLogoutLiveReplyPacket>(as);
    case Command::Comment:
        return std::make_unique<SXCommentReplyPacket>(as);
    case Command::Praise:
        return std::make_unique<SXPraiseReplyPacket>(as);
    case Command::Gift:
        return std::make_unique<SXGiftReplyPacket>(as);
    case Command::LiveInfo:
        return std::make_unique<SXLiveInfoReplyPacket>(as);
    case Command::Message:
        return std::make_unique<SXMessageReplyPacket>(as);
    case Command::PrivateMessage:
    case Command::PrivateAck:
        return std::make_unique<SXPrivateReplyPacket>(as);
    }
    // Commands without a case land here, and the packet still carries the received number.
    return std::make_unique<SXUnknownReplyPacket>(as);
}

} // namespace

std::unique_ptr<SXPacket> SXBasicFamilyParser::parseIncoming(std::string_view frame) {
    const room_frame::Head head = room_frame::decodeHead(frame);
    std::unique_ptr<SXPacket> packet = replyFor(head.command);
    packet->dataLength = head.length;
    packet->header = head.header;
    packet->sdkCode = head.sdkCode;
    packet->responseCode = head.responseCode;
    // The body runs to the byte before the last, whatever the length field says.
    const std::string_view body = room_frame::bodyOf(frame);
    // Returning here keeps parseBody() from seeing an empty body; the keep-alive reply relies on
    // that when it reads body.front(). A successful reply without a body thus has no text.
    if (body.empty())
        return packet;
    // succeeded() reads the responseCode copied above, so the head must be stored first. A refused
    // reply never reaches parseBody(), which leaves its decoded fields empty.
    if (packet->succeeded())
        packet->parseBody(body);
    else
        packet->responseMessage = utf8(body);
    return packet;
}
