#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The frame of the room protocol: a 16-byte head, a body and the tail byte 3, followed on the stream by CR LF.
/// Numbers are big-endian. This is the one codec for every command, on both ends of the connection.
namespace room_frame {

enum class Command : std::int16_t {
    KeepAlive = 10,
    Login = 100,
    Logout = 101,
    EnterRoom = 102,
    LeaveRoom = 103,
    Comment = 200,
    Praise = 202,
    Gift = 204,
    LiveInfo = 300,
    Message = 400,
    /// A private message between two members, in or out of a room.
    PrivateMessage = 500,
    /// The server's answer to a private message's sender, and a member's receipt of one pushed to him.
    PrivateAck = 501,
};

inline constexpr std::size_t kHeadSize = 16;
inline constexpr std::size_t kTailSize = 1;
inline constexpr std::size_t kMinFrame = kHeadSize + kTailSize;
inline constexpr std::size_t kMaxFrame = 65535;
inline constexpr std::size_t kMaxBody = kMaxFrame - kMinFrame;
inline constexpr std::uint8_t kFamily = 2;
inline constexpr std::uint8_t kTail = 3;
inline constexpr std::uint16_t kSuccess = 1;
inline constexpr std::string_view kSeparator = "\r\n";

struct Head {
    std::uint16_t length = 0; ///< the whole frame, head and tail included, the separator not
    std::uint8_t header = kFamily;
    std::int16_t command = 0;
    std::uint8_t sdkCode = 10;
    std::uint16_t responseCode = kSuccess;
    std::uint64_t sendTime = 0; ///< milliseconds since 1970
};

std::array<char, kHeadSize> encodeHead(const Head& head);
/// Reads the head of a frame of at least kHeadSize bytes.
Head decodeHead(std::string_view frame);
/// The body of a whole frame (without its separator).
inline std::string_view bodyOf(std::string_view frame) {
    return frame.substr(kHeadSize, frame.size() - kMinFrame);
}

/// Appends a whole frame and its separator; the head's length is set from the body. Nothing is written, and false
/// answered, when the body would make the frame longer than the length field can say.
bool appendFrame(std::string& out, Head head, std::string_view body);

/// Splits a byte stream into frames. A frame's length field names where its separator must stand, so CR LF inside a
/// head or body does not cut it. A piece that is no frame is dropped up to the next CR LF. Input held back never
/// exceeds one frame and its separator.
class Reader {
public:
    /// Takes the next bytes; take the frames out with next() before appending again.
    void append(std::string_view bytes);
    /// The next whole frame, without its separator; valid until the next call of append() or next().
    std::optional<std::string_view> next();

    /// Bytes held back for a frame still arriving.
    std::size_t buffered() const { return buffer_.size() - start_; }
    /// Pieces dropped as no frame.
    std::uint64_t dropped() const { return dropped_; }

private:
    void dropPiece();

    std::string buffer_;
    std::size_t start_ = 0;
    bool skipping_ = false;
    std::uint64_t dropped_ = 0;
};

} // namespace room_frame
