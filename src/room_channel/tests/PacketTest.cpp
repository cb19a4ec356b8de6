/*
 * Checks the packet classes byte by byte in both directions, without sockets. Outgoing packets are
 * filled with a fixed send time and compared with literal bytes; incoming frames are built by hand
 * in frame() and passed through accept() and parseIncoming(). Building them by hand keeps the
 * parser's tests independent of the writing code. The later tests go from heads and bodies to the
 * typed events made from JSON.
 */
#include "room_channel/packet/SXPacket.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// A send time whose bytes hold CR LF: the reader must not cut there.
constexpr std::uint64_t kTime = 0x0000'0194'0D0A'0D0A;
// The `s` suffix matters: without it the string would end at its first zero byte and be empty. The
// bytes are those of kTime, highest first.
const std::string kTimeBytes = "\x00\x00\x01\x94\x0D\x0A\x0D\x0A"s;

// Takes an rvalue so that a test can pass a temporary packet; a named one has to be moved in.
std::string filled(SXPacket&& packet) {
    std::string out;
    EXPECT_TRUE(packet.fill(out, kTime));
    return out;
}

/// A received frame, written by hand.
std::string frame(std::int16_t command, const std::string& body, std::uint16_t code = 1) {
    // 17 is the fixed part: 2 bytes of length, 1 of family, 2 of command, 1 of sdk code, 2 of
    // response code, 8 of time and 1 of tail. The body "key" thus gives 20, written as 00 14. The
    // CR LF after a frame is neither counted nor added here.
    const auto length = static_cast<std::uint16_t>(17 + body.size());
    std::string bytes;
    bytes += static_cast<char>(length >> 8);
    bytes += static_cast<char>(length & 0xFF);
    bytes += '\x02';
    bytes += static_cast<char>(static_cast<std::uint16_t>(command) >> 8);
    bytes += static_cast<char>(command & 0xFF);
    bytes += '\x0A';
    bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    return bytes + kTimeBytes + body + '\x03';
}

template <typename Reply>
std::unique_ptr<Reply> parsed(std::string_view bytes) {
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. The
    // frame passed in is often a temporary that dies with the calling statement, so the packet
    // must hold its own copy of what is read later.
    EXPECT_TRUE(SXBasicFamilyParser::accept(bytes));
    auto packet = SXBasicFamilyParser::parseIncoming(bytes);
    auto* reply = dynamic_cast<Reply*>(packet.get());
    EXPECT_NE(reply, nullptr);
    if (reply == nullptr)
        return nullptr;
    // Ownership moves only after the cast has proved the type; on a mismatch `packet` still owns
    // the object and deletes it.
    return std::unique_ptr<Reply>(static_cast<Reply*>(packet.release()));
}

} // namespace

TEST(SXPacket, writesTheBytesOfEachCommand) {
    // "abc" makes 17 + 3 = 20 = 0x14, and the command 102 is 0x66. The closing CR LF is written
    // but not counted in the length.
    EXPECT_EQ(filled(SXLoginLivePacket("abc")), "\x00\x14\x02\x00\x66\x0A\x00\x01"s + kTimeBytes + "abc\x03\r\n");
    EXPECT_EQ(filled(SXKeepAlivePacket(SXKeepAlivePacket::Ping)),
              "\x00\x12\x02\x00\x0A\x0A\x00\x01"s + kTimeBytes + "\x00\x03\r\n"s);
    EXPECT_EQ(filled(SXLoginPacket("1001_tok")), "\x00\x19\x02\x00\x64\x0A\x00\x01"s + kTimeBytes + "1001_tok\x03\r\n");
    // Empty bodies give the shortest frame.
    EXPECT_EQ(filled(SXLogoutPacket()), "\x00\x11\x02\x00\x65\x0A\x00\x01"s + kTimeBytes + "\x03\r\n");
    EXPECT_EQ(filled(SXCommentPacket({})), "\x00\x11\x02\x00\xC8\x0A\x00\x01"s + kTimeBytes + "\x03\r\n");

    SXLiveInfoPacket info("{}");
    // The sdk code is the sixth byte of the head, 0x0A in the frames above and 00 once it is set
    // to 0. Command 300 spreads over two bytes as 01 2C.
    info.sdkCode = 0;
    EXPECT_EQ(filled(std::move(info)), "\x00\x13\x02\x01\x2C\x00\x00\x01"s + kTimeBytes + "{}\x03\r\n");
}

TEST(SXPacket, refusesAFrameLongerThanTheLengthFieldCanSay) {
    std::string out = "kept";
    // The largest body that fits: 65518 + 17 = 65535. The output also holds the 4 bytes of "kept",
    // since fill() appends, and the 2 of the separator.
    SXCommentPacket fits(QByteArray(65535 - 17, 'x'));
    EXPECT_TRUE(fits.fill(out, kTime));
    EXPECT_EQ(fits.dataLength, 65535);
    EXPECT_EQ(out.size(), 4 + 65535 + 2);

    out = "kept";
    // One byte more makes 65536, which would wrap to 0 in 16 bits. fill() returns false and leaves
    // the output as it was, so frames already in the buffer survive.
    SXCommentPacket tooLong(QByteArray(65535 - 16, 'x'));
    EXPECT_FALSE(tooLong.fill(out, kTime));
    EXPECT_EQ(out, "kept");
}

TEST(SXPacket, allowsOneResend) {
    SXLogoutPacket packet;
    // Asking uses up the resend: the first call returns true and later ones false, so call it once
    // for each decision.
    EXPECT_TRUE(packet.needResend());
    EXPECT_FALSE(packet.needResend());
    EXPECT_FALSE(packet.needResend());
}

TEST(SXBasicFamilyParser, acceptsOnlyWholeFramesOfItsFamily) {
    // 19 bytes long, so the low byte of the length suffices for the variants below: 20 in `longer`
    // and 18 in `shorter`.
    const std::string good = frame(200, "{}");
    EXPECT_TRUE(SXBasicFamilyParser::accept(good));

    std::string longer = good;
    longer[1] = static_cast<char>(good.size() + 1);
    std::string shorter = good;
    shorter[1] = static_cast<char>(good.size() - 1);
    std::string zero = good;
    zero[0] = zero[1] = 0;
    std::string family = good;
    family[2] = 3;
    std::string tail = good;
    tail.back() = 4;
    EXPECT_FALSE(SXBasicFamilyParser::accept(longer));
    EXPECT_TRUE(SXBasicFamilyParser::accept(shorter)); // its body still runs to the byte before the last
    EXPECT_FALSE(SXBasicFamilyParser::accept(zero));
    EXPECT_FALSE(SXBasicFamilyParser::accept(family));
    EXPECT_FALSE(SXBasicFamilyParser::accept(tail));
    // Pieces too short for a head and a tail, even when their length fields agree.
    EXPECT_FALSE(SXBasicFamilyParser::accept(""));
    // From 4 bytes on, these pieces have the right family, a matching length and a proper tail, so
    // it takes the minimum of 17 bytes to refuse them.
    for (std::size_t size = 1; size < 17; ++size) {
        std::string piece = good.substr(0, size - 1) + '\x03';
        if (size >= 2)
            piece[0] = 0, piece[1] = static_cast<char>(size);
        EXPECT_FALSE(SXBasicFamilyParser::accept(piece)) << size;
    }

    auto reply = parsed<SXCommentReplyPacket>(shorter);
    EXPECT_EQ(reply->comentInfo(), "{}");
}

TEST(SXBasicFamilyParser, readsHeadsAndBodies) {
    auto ping = parsed<SXKeepAliveReplyPacket>(frame(10, ""));
    EXPECT_EQ(ping->aliveBody, 0);
    // The body holds 1 but the code is 7, not the 1 of success, so the body is not taken as an
    // answer and the value stays 0.
    auto refusedPing = parsed<SXKeepAliveReplyPacket>(frame(10, "\x01", 7));
    EXPECT_EQ(refusedPing->aliveBody, 0);
    auto answer = parsed<SXKeepAliveReplyPacket>(frame(10, "\x01"));
    EXPECT_EQ(answer->aliveBody, 1);

    auto login = parsed<SXLoginReplyPacket>(frame(100, "key"));
    EXPECT_TRUE(login->succeeded());
    EXPECT_EQ(login->accessKey(), "key");
    EXPECT_EQ(login->dataLength, 20);

    // The code decides how the same body is read: as the access key on success, otherwise as the
    // message, with no key at all.
    auto refused = parsed<SXLoginReplyPacket>(frame(100, "登录已失效", 4003));
    EXPECT_EQ(refused->responseCode, 4003);
    EXPECT_EQ(refused->responseMessage, "登录已失效");
    EXPECT_FALSE(refused->accessKey());

    // FF FE is not valid UTF-8, so there is no text rather than a text with replacement
    // characters.
    auto notUtf8 = parsed<SXMessageReplyPacket>(frame(400, "\xFF\xFE"));
    EXPECT_FALSE(notUtf8->messageInfo());

    // The command is signed: 0x8001 is -32768 + 1 = -32767. The body keeps its leading zero byte.
    auto negative = parsed<SXUnknownReplyPacket>(frame(static_cast<std::int16_t>(0x8001), "\x00\x01"s));
    EXPECT_EQ(negative->command, -32767);
    EXPECT_EQ(negative->body, QByteArray("\x00\x01", 2));
    // The result is not needed, as parsed() itself checks that 201 comes out as an unknown
    // command.
    parsed<SXUnknownReplyPacket>(frame(201, "x"));
}

TEST(SXBasicFamilyParser, turnsPushesIntoTypedEvents) {
    // Numbers and strings stand in for each other: the member id 1002 becomes "1002", the level
    // "7" becomes 7, and the 1 of "iscontrol" becomes true.
    auto comment = parsed<SXCommentReplyPacket>(frame(200, R"({"scid":"s1","memberid":1002,"nickname":"小鱼",
        "avatar":"a.png","content":"你好 👋","level":"7","ytypevt":2,"isDanmaku":true,"goldcoins":30,"iscontrol":1})"));
    ASSERT_TRUE(comment->comment());
    const RoomComment& c = *comment->comment();
    EXPECT_EQ(c.scid, "s1");
    EXPECT_EQ(c.memberId, "1002");
    EXPECT_EQ(c.nickname, "小鱼");
    EXPECT_EQ(c.content, "你好 👋");
    EXPECT_EQ(c.level, 7);
    EXPECT_EQ(c.ytypevt, 2);
    EXPECT_TRUE(c.isDanmaku);
    EXPECT_EQ(c.goldcoins, 30);
    EXPECT_TRUE(c.isControl);

    auto entry = parsed<SXLoginLiveReplyPacket>(
        frame(102, R"([{"memberid":"7","nickname":"n","score":90,"online":3,"hits":12},{"memberid":8}])"));
    ASSERT_TRUE(entry->entry());
    ASSERT_EQ(entry->entry()->members.size(), 2);
    EXPECT_EQ(entry->entry()->members[0].memberId, "7");
    EXPECT_EQ(entry->entry()->members[0].score, 90);
    EXPECT_EQ(entry->entry()->members[0].hits, 12);
    // A field missing from the JSON stays empty instead of turning into 0, so "not told" and
    // "none" can be told apart.
    EXPECT_FALSE(entry->entry()->members[1].online);

    auto info = parsed<SXLiveInfoReplyPacket>(frame(300, R"({"status":10,"online":3,"praises":"42"})"));
    ASSERT_TRUE(info->info());
    EXPECT_EQ(info->info()->status, RoomLiveInfo::Running);
    EXPECT_EQ(info->info()->praises, 42);
    EXPECT_FALSE(info->info()->goldcoins);

    // Of the two elements the second, with type 11, becomes the message. An empty array, tried at
    // the end, gives none.
    auto messages = parsed<SXMessageReplyPacket>(
        frame(400, R"([{"type":6,"message":"old"},{"type":11,"message":"拉黑","bg_color":"#ff0000"}])"));
    ASSERT_TRUE(messages->message());
    EXPECT_EQ(messages->message()->type, RoomSystemMessage::Blacklisted);
    EXPECT_EQ(messages->message()->bgColor, "#ff0000");

    auto envelope = parsed<SXGiftReplyPacket>(frame(204, R"({"scid":"s1","animationtype":6,"type":"7"})"));
    ASSERT_TRUE(envelope->gift());
    EXPECT_TRUE(envelope->gift()->isEnvelope());

    // Malformed JSON leaves the text but no event.
    auto broken = parsed<SXPraiseReplyPacket>(frame(202, "{\"scid\":"));
    EXPECT_EQ(broken->praiseInfo(), "{\"scid\":");
    EXPECT_FALSE(broken->praise());
    EXPECT_FALSE(parsed<SXMessageReplyPacket>(frame(400, "[]"))->message());
}
