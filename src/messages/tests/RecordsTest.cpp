/*
 * Checks what the message records work out for themselves, without a server: row sizes, the names
 * allowed for local pictures, the form of times, the last line of a conversation row and the
 * pinyin of a name. Most tests run a small table of cases and print the failing input.
 */
#include "messages/lists/ZRLiveChatTableViewCell.h"
#include "messages/store/CLMessage.h"
#include "messages/store/ChatTime.h"
#include "messages/tests/ChatFixture.h"

#include <QTimeZone>

namespace {

// Half of it, 187.5, is the widest a voice or picture row gets in the cases below.
constexpr double kWidth = 375;

class RecordsTest : public ChatFixture {};

TEST_F(RecordsTest, SizesVoiceAndPictureRows) {
    // The width stays at 40 up to one second, then grows in 19 equal steps to half the table at 20
    // seconds and stops there. Two seconds give 40 + 147.5 / 19, about 47.8.
    const struct {
        quint64 seconds;
        double width;
    } voices[] = {{0, 40}, {1, 40}, {2, 40 + (kWidth * 0.5 - 40) / 19}, {20, kWidth * 0.5}, {60, kWidth * 0.5}};
    for (const auto& voice : voices) {
        CLMessage message;
        message.setMessageType(CLMessage::Voice);
        message.voiceSeconds = voice.seconds;
        EXPECT_DOUBLE_EQ(message.messageSize(kWidth).width(), voice.width) << voice.seconds;
        // The content is 40 high, and the row adds 48 around it.
        EXPECT_DOUBLE_EQ(message.cellHeight(kWidth), 40 + 48);
    }

    // The pictures must lie where the message looks for them, because their size is read from the
    // file.
    const QString folder = QNTFilePath::sharedInstance().documentsPath() + "/" + CLMessage::kLocalImagesFolder;
    ASSERT_TRUE(QDir().mkpath(folder));
    // A width of 300 is cut to 187.5 while 100 is kept; both heights lie under 40 and are raised
    // to it.
    const struct {
        const char* stem;
        QSize picture;
        QSizeF size;
    } pictures[] = {{"wide", {300, 20}, {187.5, 40}}, {"small", {100, 30}, {100, 40}}};
    for (const auto& picture : pictures) {
        QImage image(picture.picture, QImage::Format_RGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(folder + "/" + picture.stem + ".jpg"));
        CLMessage message;
        message.setMessageType(CLMessage::Image);
        message.imagePath = picture.stem;
        // The record holds the bare stem; the file on disk carries ".jpg".
        EXPECT_EQ(message.messageSize(kWidth), picture.size) << picture.stem;
    }
    // With no file but an address, the row reserves a square of half the table's width.
    CLMessage gone;
    gone.setMessageType(CLMessage::Image);
    gone.imagePath = "gone";
    gone.imageURL = "http://127.0.0.1/p.jpg";
    EXPECT_EQ(gone.messageSize(kWidth), QSizeF(kWidth / 2, kWidth / 2));
    // With neither file nor address the content has no height, and only the 48 around it remain.
    gone.imageURL.clear();
    EXPECT_EQ(gone.cellHeight(kWidth), 48);

    CLMessage timeRow;
    EXPECT_EQ(timeRow.cellHeight(kWidth), 68) << "a time row is measured as an empty text";
}

TEST_F(RecordsTest, JoinsOnlyPlainFileNamesToTheLocalFolder) {
    // The name is judged, not the disk: this test saves no such file and still gets a path. An
    // empty result is the refusal.
    EXPECT_FALSE(CLMessage::localImageFile("20261229093000").isEmpty());
    for (const char* name : {"../../secret", "/etc/passwd", "a/b", "..", ".hidden", "", "x\\y"})
        EXPECT_TRUE(CLMessage::localImageFile(name).isEmpty()) << name;
}

TEST_F(RecordsTest, WritesTimesInShanghaiAndChoosesTheirFormByTheCalendarNumber) {
    // The choice follows the device's own zone.
    const auto at = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute));
    };
    // The age is reckoned from the calendar fields with every month as 30 days. January 31 12:00
    // to February 1 13:00 is 30 - 30 days and 1 hour, so it counts as recent; February 28 12:00 to
    // March 1 11:00 is 30 - 27 days less an hour, 71 hours, so the date is shown. Exactly 86400
    // seconds is still recent.
    const struct {
        QDateTime date;
        QDateTime now;
        const char* format;
    } cases[] = {
        {at(1, 31, 12, 0), at(2, 1, 13, 0), "HH:mm"},       // 25 hours, but a month is 30 days
        {at(2, 28, 12, 0), at(3, 1, 11, 0), "MM-dd HH:mm"}, // 23 hours
        {at(5, 1, 10, 0), at(5, 2, 10, 0), "HH:mm"},        // exactly 86400
        {at(5, 1, 10, 0), at(5, 2, 10, 0).addSecs(1), "MM-dd HH:mm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chat_time::formatFor(c.date, c.now), c.format) << c.date.toString().toStdString();
    // The written time is eight hours ahead of UTC, whatever zone the date came in.
    EXPECT_EQ(chat_time::timeByDate(QDateTime(QDate(2026, 5, 1), QTime(10, 5), QTimeZone::utc()), "HH:mm"), "18:05");
}

TEST_F(RecordsTest, ConversationRowReadsItsLastLine) {
    ZRLiveChatRelationViewModel record{.updatetime = 0, .nickname = "小明"};
    // The field is itself a JSON text, with the line to show under a key of the same name.
    record.lastdisplaytext = R"({"lastdisplaytext":"你好","readstatus":0})";
    auto cell = ZRLiveChatTableViewCell::updateData(record);
    EXPECT_EQ(cell.lastLine, "你好");
    EXPECT_TRUE(cell.unreadDot);
    record.lastdisplaytext = R"({"lastdisplaytext":"好的"})";
    EXPECT_TRUE(ZRLiveChatTableViewCell::updateData(record).unreadDot) << "no read status counts as unread";
    record.lastdisplaytext = R"({"lastdisplaytext":"好的","readstatus":1})";
    EXPECT_FALSE(ZRLiveChatTableViewCell::updateData(record).unreadDot);
    // Faces show as drawn, in both writings; an unknown name and markup stay as typed.
    record.lastdisplaytext = R"({"lastdisplaytext":"好[微笑][愛你] [没有] <b>x</b>","readstatus":1})";
    EXPECT_EQ(ZRLiveChatTableViewCell::updateData(record).lastLine, "好🙂😍 [没有] <b>x</b>");
    // Unreadable text gives no dot, unlike readable text that lacks the read status.
    record.lastdisplaytext = "not json";
    cell = ZRLiveChatTableViewCell::updateData(record);
    EXPECT_TRUE(cell.lastLine.isEmpty());
    EXPECT_FALSE(cell.unreadDot);
}

} // namespace

TEST(ChatNames, ANameKeepsItsSyllablesAndTheirInitials) {
    struct Case {
        QString name;
        QString pinyin;
        QString initial;
    };
    // A space parts words without leaving a trace in the pinyin, so "Tom Lee" has two initials.
    // Digits stay in the pinyin but add no initial of their own.
    const Case cases[] = {
        {"澄屿台", "chengyutai", "cyt"},
        {"橘子汽水", "juziqishui", "jzqs"},
        {"Tom Lee", "tomlee", "tl"},
        {"小鹿99", "xiaolu99", "xl"}, // digits join the syllable before them
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Setting the name is what fills in pinyin and initial.
        CLUser user;
        user.setUsername(c.name);
        EXPECT_EQ(user.pinyin, c.pinyin) << c.name.toStdString();
        EXPECT_EQ(user.initial, c.initial) << c.name.toStdString();
    }
}
