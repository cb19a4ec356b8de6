#pragma once

#include "messages/store/ChatRecords.h"

#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

/// One row of a private conversation: a message (text with faces, image, voice clip or gift) or a time row that
/// separates messages sent more than a minute apart. It also holds the rules that size each kind of row.
struct CLMessage {
    enum Type : qint64 { Text = 0, Image = 1, Voice = 2, Gift = 3, CustomLeft = 4 };
    enum Owner : quint64 { Nobody = 0, TimeRow = 1, Sent = 2, Received = 3 };
    enum SendState : quint64 { Normal = 0, Failed = 1 };

    /// The folder of the documents folder that keeps copies of sent pictures.
    static constexpr auto kLocalImagesFolder = "CLChatLocalImages";

    qint64 msgID = 0;      ///< row id in its conversation table
    QString msgIdentifier; ///< the partner's member id
    CLUser from;
    QString toAvatar;
    QString toNickname;
    QString toYtypevt;
    QString toLevel;
    qint64 toIsfocus = 0;
    QString dateString;
    quint64 ownerTyper = Nobody;
    quint64 readState = 0; ///< 0 unread, 1 read
    quint64 sendState = Normal;
    QString cellIndentify;
    QString imagePath; ///< file name stem of the local copy of a sent picture
    QImage image;
    QString imageURL;
    QSizeF webImageSize{0, 0};
    QPointF coordinate; ///< latitude, longitude
    QString address;
    quint64 voiceSeconds = 0;
    QString voiceUrl;
    QString voicePath;
    QString sysText;
    QString customIdentifier; ///< the server's id of a delivered message
    QString otherStr;
    QString giftID;
    QString giftName;
    QString giftUrl;
    QString giftNum;
    QString isChatGiftAtLive;
    QString giftExperience;
    QString draftSring; ///< an unsent draft; absent for a real message
    QString ackId;      ///< the sender's reference of a received message

    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    const QDateTime& date() const { return date_; }
    /// Also sets sysText.
    void setDate(const QDateTime& date);
    /// The date of a row read back, whose sysText the store keeps beside it.
    void setStoredDate(const QDateTime& date) { date_ = date; }
    qint64 messageType() const { return messageType_; }
    /// Also sets cellIndentify for the types that have a cell of their own.
    void setMessageType(qint64 type);

    /// The bubble's content in points for a screen `screenWidth` points wide; an image row loads its local copy
    /// into `image` on the way.
    QSizeF messageSize(double screenWidth);
    void setMessageSize(QSizeF size) { messageSize_ = size; }
    /// The row height in points, from messageSize.
    double cellHeight(double screenWidth);
    void setCellHeight(double height) { storedCellHeight_ = height; }

    /// The local copy of a picture: only a plain file name stem is joined to the folder, so a name from a peer
    /// cannot point elsewhere. Empty for any other.
    static QString localImageFile(const QString& stem);

private:
    QString text_;
    QDateTime date_;
    qint64 messageType_ = Text;
    QSizeF messageSize_;
    double storedCellHeight_ = 0;
};
