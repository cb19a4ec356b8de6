/*
 * Builds the room protocol's frames for sending and cuts a received byte stream back into them.
 * The Reader collects what arrives, and next() gives out views into its buffer until no whole
 * frame is left. When the bytes at its position cannot be a frame, it skips to just behind the
 * next CR LF and tries again there.
 */
#include "room_channel/frame/RoomFrame.h"

#include <algorithm>

namespace room_frame {

namespace {

// The width comes from T, so the argument must have the field's exact type: a 16-bit 258 is
// written as the bytes 1 and 2.
template <typename T>
void put(char*& out, T value) {
    for (std::size_t i = sizeof(T); i-- > 0;)
        *out++ = static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i));
}

// Nothing is checked here: the caller makes sure that offset + sizeof(T) bytes are there.
template <typename T>
T get(std::string_view bytes, std::size_t offset) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return static_cast<T>(value);
}

} // namespace

std::array<char, kHeadSize> encodeHead(const Head& head) {
    std::array<char, kHeadSize> bytes{};
    char* out = bytes.data();
    put(out, head.length);
    put(out, head.header);
    put(out, static_cast<std::uint16_t>(head.command));
    put(out, head.sdkCode);
    put(out, head.responseCode);
    put(out, head.sendTime);
    return bytes;
}

Head decodeHead(std::string_view frame) {
    return {
        .length = get<std::uint16_t>(frame, 0),
        .header = get<std::uint8_t>(frame, 2),
        .command = static_cast<std::int16_t>(get<std::uint16_t>(frame, 3)),
        .sdkCode = get<std::uint8_t>(frame, 5),
        .responseCode = get<std::uint16_t>(frame, 6),
        .sendTime = get<std::uint64_t>(frame, 8),
    };
}

bool appendFrame(std::string& out, Head head, std::string_view body) {
    if (body.size() > kMaxBody)
        return false;
    // A body of 5 bytes gives 22; the check above keeps the sum within 16 bits.
    head.length = static_cast<std::uint16_t>(kMinFrame + body.size());
    const auto bytes = encodeHead(head);
    out.append(bytes.data(), bytes.size());
    out.append(body);
    out.push_back(static_cast<char>(kTail));
    out.append(kSeparator);
    return true;
}

void Reader::append(std::string_view bytes) {
    // Frames given out are erased only here, which is why their views end with this call.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<std::string_view> Reader::next() {
    const std::string_view bytes(buffer_);
    for (;;) {
        if (skipping_) {
            const std::size_t separator = bytes.find(kSeparator, start_);
            if (separator == std::string_view::npos) {
                // Keep a lone CR at the end: it may begin the separator.
                const std::size_t keep = !bytes.empty() && bytes.back() == '\r' ? 1 : 0;
                start_ = std::max(start_, bytes.size() - keep);
                return std::nullopt;
            }
            start_ = separator + kSeparator.size();
            skipping_ = false;
        }
        const std::string_view rest = bytes.substr(start_);
        if (rest.size() < 3)
            return std::nullopt;
        const std::size_t length = get<std::uint16_t>(rest, 0);
        // Judged from three bytes, so a bad piece is dropped without waiting for the length it
        // claims.
        if (length < kMinFrame || static_cast<std::uint8_t>(rest[2]) != kFamily) {
            dropPiece();
            continue;
        }
        if (rest.size() < length + kSeparator.size())
            return std::nullopt;
        // For length 22 the tail stands at index 21 and CR LF at 22 and 23.
        if (static_cast<std::uint8_t>(rest[length - 1]) != kTail || rest.substr(length, 2) != kSeparator) {
            dropPiece();
            continue;
        }
        start_ += length + kSeparator.size();
        return rest.substr(0, length);
    }
}

// start_ stays put, so the search for CR LF begins inside the bad piece itself.
void Reader::dropPiece() {
    ++dropped_;
    skipping_ = true;
}

} // namespace room_frame
