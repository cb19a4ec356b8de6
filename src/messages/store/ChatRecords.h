#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace chat_text {
/// The Latin letters of a text, Chinese characters as their toneless syllables in lower case; with `keepBlanks`
/// the syllables stay apart.
QString pinyin(const QString& text, bool keepBlanks = false);
} // namespace chat_text

/// A party of a chat: the signed-in member or the partner.
struct CLUser {
    QString userID; ///< member id in decimal
    QString nikename;
    QString avatarURL;
    qint64 vType = 0; ///< verification badge
    qint64 level = 0;
    QString sysText; ///< the time text of `date`
    QString motto;
    QString phoneNumber;
    QString pinyin;
    QString initial;

    const QDateTime& date() const { return date_; }
    /// Also sets sysText.
    void setDate(const QDateTime& date);
    const QString& username() const { return username_; }
    /// Also sets pinyin (the name's syllables run together) and initial (their first letters).
    void setUsername(const QString& name);

    /// Sets the fields that the object's keys name; other keys are ignored.
    static CLUser chatModelWithDictionary(const QJsonObject& dictionary);

private:
    QDateTime date_;
    QString username_;
};

/// One conversation of the member store, as its lists show it.
struct ZRLiveChatRelationViewModel {
    qint64 memberid = 0;     ///< the signed-in member
    qint64 friendid = 0;     ///< the partner
    qint64 relation = 0;     ///< stored with the conversation: 1 follows, 0 does not
    qint64 tmprelation = -1; ///< local follow override: 1, 0, or -1 untouched
    double updatetime = 0;   ///< seconds since 1970 of the last change
    qint64 unreadmessagecount = 0;
    QString lastdisplaytext; ///< a JSON text, read as ZRLiveChatLastDisplayNewModel
    QString nickname;
    qint64 sex = 0;
    QString avatar;
    qint64 level = 0;
    qint64 vtype = 0;
};

/// One message row of the member store.
struct ZRLiveChatMessageModel {
    qint64 messageid = 0;
    qint64 sendmemberid = 0; ///< equal to loginmemberid for one's own messages
    qint64 friendidmemberid = 0;
    qint64 loginmemberid = 0;
    qint64 sendstatus = 0;
    qint64 readstatus = 0;  ///< 0 unread, 1 read
    qint64 messagetype = 0; ///< 0 text, 1 image, 2 voice, 3 gift
    QString message;        ///< the text itself, or for other types a JSON text read as ZRLiveChatMessageTypeModel
    QString progress;
    double createtime = 0;
    QString ackId; ///< the sender's reference, for his own messages and those he receives alike
};

/// A message with its partner.
struct ZRLiveChatMsgViewModel {
    ZRLiveChatMessageModel message;
    QString nickname;
    qint64 sex = 0;
    QString avatar;
    qint64 level = 0;
    qint64 vtype = 0;
};

struct ZRLiveChatMemberModel {
    qint64 memberid = 0;
    QString nickname;
    qint64 sex = 0;
    QString avatar;
    qint64 level = 0;
    qint64 vtype = 0;
    double lastvisitortime = 0;
};

/// The conversation's last line, as kept in its `lastdisplaytext`.
struct ZRLiveChatLastDisplayNewModel {
    QString lastdisplaytext;
    qint64 sendstatus = 0;
    qint64 messagetype = 0;
    qint64 readstatus = 0; ///< 0: the conversation holds unread messages

    /// Nothing for a text that is no JSON object.
    static std::optional<ZRLiveChatLastDisplayNewModel> fromJson(const QString& text);
    QString toJson() const;
};

/// The payload of an image, voice or gift message.
struct ZRLiveChatMessageTypeModel {
    QString image_url;
    qint64 pic_height = 0;
    qint64 pic_width = 0;
    QString recoder_url;
    QString voicePath;
    qint64 recoder_time = 0;
    QString giftID;
    QString giftName;
    QString giftUrl;
    qint64 coin = 0;
    qint64 experience = 0;

    static std::optional<ZRLiveChatMessageTypeModel> fromJson(const QString& text);
    /// Absent texts and zero numbers are left out.
    QString toJson() const;
};

/// The fields of one private message as they travel.
struct ZRLiveAllChatMessageModel {
    QString from;
    QString to;
    QString ackId;
    QString isAck;
    QString type;
    QString avatar;
    QString nickname;
    qint64 ytypevt = 0;
    qint64 level = 0;
    QString time;
    QString text;
    QString imageURL;
    QString imagePath;
    QString pic_width;
    QString pic_height;
    QString voiceUrl;
    qint64 voiceSeconds = 0;
    QString giftID;
    QString giftName;
    QString giftUrl;
    /// What the server adds on the way: its id, when it took the message, and the recipient's relation to the sender.
    qint64 msgid = 0;
    qint64 createtime = 0;
    qint64 isfocus = 0;

    /// Reads the private-message text (its "message", "image_url", "recoder_url" and "recoder_time" keys for the
    /// text, image address and voice fields); nothing when it is no object.
    static std::optional<ZRLiveAllChatMessageModel> fromMessageJson(const QString& text);
};
