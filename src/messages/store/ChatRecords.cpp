/*
 * Converts chat records to and from JSON text and derives the searchable Latin forms of a user's
 * name. Reading starts in objectOf, which rejects whatever is not a JSON object, after which each
 * fromJson copies the keys it knows into a plain struct. Writing goes the other way through
 * compact. CLUser keeps its derived fields in step by doing the work in its setters, so the name
 * and the date have to be changed through them.
 */
#include "messages/store/ChatRecords.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace chat_text {

// ICU writes each Chinese character as a syllable set apart by blanks, then strips the tone marks
// and lowers the case: 张伟 gives "zhang wei" with keepBlanks and "zhangwei" without.
QString pinyin(const QString& text, bool keepBlanks) {
    if (text.isEmpty())
        return {};
    // Built once, on the first call with a text that is not empty, and shared by later calls. A
    // failed creation is kept too, as null, and is not tried again.
    static const std::unique_ptr<icu::Transliterator> toLatin = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    // Without the transliterator the text is only lowered: Chinese characters stay as they are,
    // and runs of blanks are not collapsed when keepBlanks is set.
    if (!toLatin)
        return keepBlanks ? text.toLower() : text.toLower().remove(u' ');
    // ICU works on its own copy, which transliterate rewrites in place and may lengthen, so `text`
    // stays untouched.
    icu::UnicodeString latin(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    toLatin->transliterate(latin);
    // simplified() trims the ends and turns each run of white space into one blank, so removing u'
    // ' afterwards leaves no white space at all.
    QString out = QString::fromUtf16(latin.getBuffer(), latin.length()).simplified();
    return keepBlanks ? out : out.remove(u' ');
}

} // namespace chat_text

#include "api/Json.h"
#include "messages/store/ChatTime.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// An empty text, broken JSON and a valid array all give nothing, so callers need a single test.
std::optional<JsonView> objectOf(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return JsonView(document.object());
}

QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

void CLUser::setDate(const QDateTime& date) {
    date_ = date;
    sysText = chat_time::timeText(date);
}

// The blanks are kept at first because they mark where syllables begin, which initial needs;
// pinyin then drops them. 张伟 gives pinyin "zhangwei" and initial "zw".
void CLUser::setUsername(const QString& name) {
    username_ = name;
    const QString latin = chat_text::pinyin(name, true);
    pinyin = QString(latin).remove(u' ');
    // The loop below appends, so without this a second name would add its letters to those of the
    // first.
    initial.clear();
    for (const QString& syllable : latin.split(u' ', Qt::SkipEmptyParts))
        initial.append(syllable.front());
}

// Starts from a default CLUser, so a key that is absent leaves the field's default. No date is
// read, and sysText stays empty.
CLUser CLUser::chatModelWithDictionary(const QJsonObject& dictionary) {
    const JsonView json(dictionary);
    CLUser user;
    const auto text = [&](const char* key, QString& field) {
        if (dictionary.contains(key))
            field = json[key].text();
    };
    text("userID", user.userID);
    text("nikename", user.nikename);
    text("avatarURL", user.avatarURL);
    text("motto", user.motto);
    text("phoneNumber", user.phoneNumber);
    if (dictionary.contains("vType"))
        user.vType = json["vType"].integer();
    if (dictionary.contains("level"))
        user.level = json["level"].integer();
    // Goes through the setter so that pinyin and initial are filled along with the name.
    if (dictionary.contains("username"))
        user.setUsername(json["username"].text());
    return user;
}

std::optional<ZRLiveChatLastDisplayNewModel> ZRLiveChatLastDisplayNewModel::fromJson(const QString& text) {
    const auto json = objectOf(text);
    if (!json)
        return std::nullopt;
    // Designated initialisers must follow the order in which the struct declares its members; a
    // field moved in the header has to move here as well.
    return ZRLiveChatLastDisplayNewModel{.lastdisplaytext = (*json)["lastdisplaytext"].text(),
                                         .sendstatus = (*json)["sendstatus"].integer(),
                                         .messagetype = (*json)["messagetype"].integer(),
                                         .readstatus = (*json)["readstatus"].integer()};
}

// All four keys are written even when zero or empty, unlike ZRLiveChatMessageTypeModel::toJson. A
// readstatus of 0 carries meaning, so it has to appear in the text.
QString ZRLiveChatLastDisplayNewModel::toJson() const {
    return compact({{"lastdisplaytext", lastdisplaytext},
                    {"sendstatus", sendstatus},
                    {"messagetype", messagetype},
                    {"readstatus", readstatus}});
}

std::optional<ZRLiveChatMessageTypeModel> ZRLiveChatMessageTypeModel::fromJson(const QString& text) {
    const auto found = objectOf(text);
    if (!found)
        return std::nullopt;
    const JsonView& json = *found;
    return ZRLiveChatMessageTypeModel{.image_url = json["image_url"].text(),
                                      .pic_height = json["pic_height"].integer(),
                                      .pic_width = json["pic_width"].integer(),
                                      .recoder_url = json["recoder_url"].text(),
                                      .voicePath = json["voicePath"].text(),
                                      .recoder_time = json["recoder_time"].integer(),
                                      .giftID = json["giftID"].text(),
                                      .giftName = json["giftName"].text(),
                                      .giftUrl = json["giftUrl"].text(),
                                      .coin = json["coin"].integer(),
                                      .experience = json["experience"].integer()};
}

// One struct serves images, voice clips and gifts, so leaving out unset fields keeps each payload
// to its own keys. A clip with just an address and 5 seconds yields only recoder_time and
// recoder_url.
QString ZRLiveChatMessageTypeModel::toJson() const {
    QJsonObject object;
    const auto text = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            object[key] = value;
    };
    // Zero stands for unset here: a coin of 0 is written the same way as no coin, by leaving the
    // key out.
    const auto number = [&](const char* key, qint64 value) {
        if (value != 0)
            object[key] = value;
    };
    text("image_url", image_url);
    number("pic_height", pic_height);
    number("pic_width", pic_width);
    text("recoder_url", recoder_url);
    text("voicePath", voicePath);
    number("recoder_time", recoder_time);
    text("giftID", giftID);
    text("giftName", giftName);
    text("giftUrl", giftUrl);
    number("coin", coin);
    number("experience", experience);
    return compact(object);
}

// Only the outer shape is checked; sender, type and the other values are passed on as read, for
// the caller to judge. The picture's width and height stay texts here, while
// ZRLiveChatMessageTypeModel holds them as integers, so moving them across needs a conversion.
std::optional<ZRLiveAllChatMessageModel> ZRLiveAllChatMessageModel::fromMessageJson(const QString& text) {
    const auto found = objectOf(text);
    if (!found)
        return std::nullopt;
    const JsonView& json = *found;
    return ZRLiveAllChatMessageModel{.from = json["from"].text(),
                                     .to = json["to"].text(),
                                     .ackId = json["ackId"].text(),
                                     .isAck = json["isAck"].text(),
                                     .type = json["type"].text(),
                                     .avatar = json["avatar"].text(),
                                     .nickname = json["nickname"].text(),
                                     .ytypevt = json["ytypevt"].integer(),
                                     .level = json["level"].integer(),
                                     .time = json["time"].text(),
                                     .text = json["message"].text(),
                                     .imageURL = json["image_url"].text(),
                                     .imagePath = json["imagePath"].text(),
                                     .pic_width = json["pic_width"].text(),
                                     .pic_height = json["pic_height"].text(),
                                     .voiceUrl = json["recoder_url"].text(),
                                     .voiceSeconds = json["recoder_time"].integer(),
                                     .giftID = json["giftID"].text(),
                                     .giftName = json["giftName"].text(),
                                     .giftUrl = json["giftUrl"].text(),
                                     .msgid = json["msgid"].integer(),
                                     .createtime = json["createtime"].integer(),
                                     .isfocus = json["isfocus"].integer()};
}
