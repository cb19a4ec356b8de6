// Hostile bytes, fed in pieces of any size, never crash the frame reader nor let it hold more than one frame and
// its separator; every frame it gives out is whole and parses; and good frames that follow the hostile bytes by more
// than the largest frame all arrive, in order. The bytes also go to the parser as the body of every command.

#include "room_channel/frame/RoomFrame.h"
#include "room_channel/packet/SXPacket.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "room frame reader: %s\n", what);
        std::abort();
    }
}

constexpr std::size_t kLargestHeld = room_frame::kMaxFrame + room_frame::kSeparator.size();

void drain(room_frame::Reader& reader, std::vector<std::string>& frames) {
    while (const auto frame = reader.next()) {
        check(frame->size() >= room_frame::kMinFrame, "a frame shorter than a head and a tail");
        const room_frame::Head head = room_frame::decodeHead(*frame);
        check(head.length == frame->size(), "a frame whose length field is not its size");
        check(head.header == room_frame::kFamily, "a frame of another family");
        check(static_cast<std::uint8_t>(frame->back()) == room_frame::kTail, "a frame without its tail");
        check(SXBasicFamilyParser::accept(*frame), "a frame the parser refuses");
        check(SXBasicFamilyParser::parseIncoming(*frame) != nullptr, "a frame without a reply");
        frames.emplace_back(*frame);
    }
    check(reader.buffered() <= kLargestHeld, "more held back than one frame and its separator");
}

/// Good frames whose heads and bodies hold neither CR LF nor the tail before it.
std::string goodFrames(std::vector<std::string>& expected, std::size_t& lastStart) {
    std::string stream;
    for (int i = 0; i < 6; ++i) {
        const std::string body(16000, static_cast<char>('a' + i));
        room_frame::Head head{.command = static_cast<std::int16_t>(room_frame::Command::Comment),
                              .sendTime = 0x0101010101010101};
        lastStart = stream.size();
        room_frame::appendFrame(stream, head, body);
        expected.push_back(stream.substr(lastStart, stream.size() - lastStart - room_frame::kSeparator.size()));
    }
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0];
    const std::string_view hostile(reinterpret_cast<const char*>(data) + 1, size - 1);

    for (const std::int16_t command : {10, 100, 101, 102, 103, 200, 202, 204, 300, 400, 500, 501, -1}) {
        for (const std::uint16_t code : {1, 2}) {
            std::string frame;
            if (!room_frame::appendFrame(frame, {.command = command, .responseCode = code}, hostile))
                continue;
            frame.resize(frame.size() - room_frame::kSeparator.size());
            check(SXBasicFamilyParser::parseIncoming(frame)->command == command, "a reply of another command");
        }
    }

    room_frame::Reader reader;
    std::vector<std::string> frames;
    for (std::size_t at = 0; at < hostile.size(); at += piece) {
        reader.append(hostile.substr(at, piece));
        drain(reader, frames);
    }

    std::vector<std::string> good;
    std::size_t lastStart = 0;
    const std::string tail = goodFrames(good, lastStart);
    const std::size_t bigPiece = piece * 257;
    const std::size_t before = frames.size();
    for (std::size_t at = 0; at < tail.size(); at += bigPiece) {
        reader.append(std::string_view(tail).substr(at, bigPiece));
        drain(reader, frames);
    }
    check(reader.buffered() == 0, "bytes held back after the last good frame");

    // Only a frame that may have begun among the hostile bytes can swallow good frames, and it ends within the
    // largest frame's reach: the good frames that start beyond it must all come out.
    std::size_t sure = 0;
    for (std::size_t start = 0, i = 0; i < good.size(); ++i) {
        if (start >= kLargestHeld)
            ++sure;
        start += good[i].size() + room_frame::kSeparator.size();
    }
    check(sure > 0 && frames.size() - before >= sure, "good frames lost after the hostile bytes");
    for (std::size_t i = 0; i < sure; ++i)
        check(frames[frames.size() - sure + i] == good[good.size() - sure + i], "a good frame changed");
    return 0;
}
