#include "room_channel/frame/RoomFrame.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using room_frame::Reader;

namespace {

std::string frameOf(std::int16_t command, const std::string& body, std::uint64_t sendTime) {
    std::string out;
    EXPECT_TRUE(room_frame::appendFrame(out, {.command = command, .sendTime = sendTime}, body));
    return out;
}

std::vector<std::string> readAll(Reader& reader, std::string_view bytes) {
    std::vector<std::string> frames;
    reader.append(bytes);
    while (const auto frame = reader.next())
        frames.emplace_back(*frame);
    return frames;
}

std::string withoutSeparator(const std::string& frame) {
    return frame.substr(0, frame.size() - 2);
}

/// Frames that a reader cutting at every CR LF would lose: CR LF in the send time, in the length field (a 3338-byte
/// frame is 0x0D0A long), in the body, and a body ending in CR before the tail.
std::vector<std::string> awkwardFrames() {
    return {
        frameOf(200, R"({"content":"a"})", 0x0000'0194'0D0A'1234),
        frameOf(200, std::string(3338 - 17, 'x'), 1),
        frameOf(400, "line\r\nbreak", 0x0D0A'0D0A'0D0A'0D0A),
        frameOf(10, "\r", 2),
        frameOf(101, "", 3),
    };
}

} // namespace

TEST(RoomFrameReader, parsesTheSameWhereverTheStreamIsCut) {
    const std::vector<std::string> frames = awkwardFrames();
    std::string stream;
    std::vector<std::string> expected;
    for (const std::string& frame : frames) {
        stream += frame;
        expected.push_back(withoutSeparator(frame));
    }
    ASSERT_EQ(frames[1].substr(0, 2), "\x0D\x0A");

    // All at once, and cut in two at every byte.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        Reader reader;
        std::vector<std::string> got = readAll(reader, std::string_view(stream).substr(0, cut));
        for (std::string& frame : readAll(reader, std::string_view(stream).substr(cut)))
            got.push_back(std::move(frame));
        ASSERT_EQ(got, expected) << "cut at " << cut;
        EXPECT_EQ(reader.buffered(), 0);
        EXPECT_EQ(reader.dropped(), 0);
    }
    // A byte at a time.
    Reader reader;
    std::vector<std::string> got;
    for (const char byte : stream)
        for (std::string& frame : readAll(reader, std::string_view(&byte, 1)))
            got.push_back(std::move(frame));
    EXPECT_EQ(got, expected);
}

TEST(RoomFrameReader, dropsWhatIsNoFrameAndGoesOnAtTheNextSeparator) {
    const std::string good = frameOf(200, "{}", 7);
    std::string shortLength = good;
    shortLength[1] = 5; // under the 17 bytes of a head and a tail
    std::string otherFamily = good;
    otherFamily[2] = 9;
    std::string noTail = good;
    noTail[good.size() - 3] = 4;
    std::string noSeparator = good;
    noSeparator[good.size() - 1] = 'x';

    struct Case {
        const char* name;
        std::string junk;
    };
    const Case cases[] = {
        {"text line", "GET / HTTP/1.1\r\n"}, {"bare separator", "\r\n"}, {"short length", shortLength},
        {"other family", otherFamily},       {"tail missing", noTail},   {"separator missing", noSeparator + "\r\n"},
        {"tiny piece", "\x00\x03\x02\r\n"s},
    };
    const std::string twice = good + good;
    for (const Case& c : cases) {
        Reader reader;
        const std::vector<std::string> got = readAll(reader, c.junk + twice);
        EXPECT_EQ(got, std::vector(2, withoutSeparator(good))) << c.name;
        EXPECT_GE(reader.dropped(), 1) << c.name;
        EXPECT_EQ(reader.buffered(), 0) << c.name;
    }
}

TEST(RoomFrameReader, holdsBackNoMoreThanOneFrame) {
    Reader reader;
    // A length field of 65535 whose frame never comes, then plenty of bytes without a separator.
    readAll(reader, "\xFF\xFF\x02"s + std::string(70000, 'y'));
    EXPECT_LE(reader.buffered(), room_frame::kMaxFrame + 2);
    const std::vector<std::string> got = readAll(reader, std::string(100000, 'z') + "\r\n" + frameOf(202, "{}", 1));
    EXPECT_EQ(got.size(), 1);
    EXPECT_EQ(reader.buffered(), 0);
}
