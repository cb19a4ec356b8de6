#pragma once

#include "gifts/GiftRoomContext.h"
#include "gifts/ZRGiftManager.h"
#include "messages/cells/ChatMessageList.h"
#include "messages/input/CLChatBoxFaceView.h"
#include "messages/input/ZRLiveChatBox.h"
#include "messages/room_chat/PhotoEncoder.h"
#include "messages/voice/ZRAmrPlayer.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

struct ZRGiftTypeModel;

/// What the gifts of a private chat see of it: no live, the partner as the one who receives.
class ChatGiftContext : public GiftRoomContext {
    Q_OBJECT

public:
    using GiftRoomContext::GiftRoomContext;
    QString scid() const override { return {}; }
    QString anchorId() const override { return partner_; }
    Kind kind() const override { return Kind::PrivateChat; }
    QQuickItem* overlay() const override { return overlay_; }

    void setPartner(const QString& partner) {
        if (partner == partner_)
            return;
        partner_ = partner;
        emit liveChanged();
    }
    void setOverlay(QQuickItem* overlay) {
        if (overlay == overlay_)
            return;
        overlay_ = overlay;
        emit overlayChanged();
    }

private:
    QString partner_;
    QPointer<QQuickItem> overlay_;
};

/// One private conversation, whichever screen hosts it: the input box with its face, emoji and more panels, the
/// rows over the in-room store (newest page first, older ones as the table reaches its top) and every road a
/// message takes out, text, faces, photos, voice clips and gifts, all through the one sender. A photo, clip or gift
/// goes to the partner that was open when it was started, whatever the screen shows by the time it is ready; one
/// that could not be uploaded stays in the conversation marked failed.
class ChatConversation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a chat screen")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY partnerChanged)
    Q_PROPERTY(QString partnerId READ partnerId NOTIFY partnerChanged)
    Q_PROPERTY(QString partnerName READ partnerName NOTIFY partnerChanged)
    Q_PROPERTY(ChatMessageList* messages READ messages CONSTANT)
    Q_PROPERTY(ZRLiveChatBox* box READ box CONSTANT)
    Q_PROPERTY(CLChatBoxFaceView* faces READ faces CONSTANT)
    Q_PROPERTY(CLChatBoxMoreView* more READ more CONSTANT)
    Q_PROPERTY(ZREmoji* emoji READ emoji CONSTANT)
    Q_PROPERTY(ZRAmrPlayer* player READ player CONSTANT)
    /// Made when the gift item is first chosen.
    Q_PROPERTY(ZRGiftManager* gifts READ gifts NOTIFY giftsChanged)
    Q_PROPERTY(bool voiceAllowed READ voiceAllowed CONSTANT)
    Q_PROPERTY(bool hasOlder READ hasOlder NOTIFY hasOlderChanged)
    /// The on-screen keyboard's height in points, which the conversation's foot rises by; it stays where it was while
    /// another input of the host has the keyboard.
    Q_PROPERTY(int keyboardHeight READ keyboardHeight NOTIFY keyboardHeightChanged)
    Q_PROPERTY(bool emojiShown READ emojiShown WRITE setEmojiShown NOTIFY emojiShownChanged)
    Q_PROPERTY(int viewerRow READ viewerRow NOTIFY viewerChanged)
    Q_PROPERTY(QString viewerSource READ viewerSource NOTIFY viewerChanged)
    /// The picture shown is gone from the server: a week has passed and no copy of our own is kept.
    Q_PROPERTY(bool viewerExpired READ viewerExpired NOTIFY viewerChanged)

public:
    /// Rows read at a time: the newest on opening, then older ones as the table nears its top.
    static constexpr int kPageSize = 20;
    static inline const QString kSendFailed = QStringLiteral("发送失败,请稍后再试");
    static inline const QString kTooManyPhotos = QStringLiteral("照片正在处理,请稍候");
    static inline const QString kPhotoExpired = QStringLiteral("照片已过期");

    struct Options {
        /// The room blocks voice: its box shows a tip instead, and voice rows do not play there.
        bool voiceAllowed = true;
        FrostelAudioRecordAndTransCoding::MicrophoneSource microphones;
        ZRAmrPlayer::SpeakerSource speakers;
        double screenWidth = 375;
        /// The more panel's camera item, outside the room.
        bool offersCamera = false;
    };
    /// Who a message goes to, fixed when its road starts.
    struct Target {
        CLUser partner;
        qint64 relation = 0;
    };
    enum MoreItem { Photo = 0, Gift = 1, Camera = 2 };

    explicit ChatConversation(Options options, QObject* parent = nullptr);
    ~ChatConversation() override;

    /// Shows the conversation with `partner` (his member id, name and picture), its newest page, and marks it read.
    /// `relation` is the signed-in member's relation to him (1 or 2: he follows him).
    void open(const CLUser& partner, qint64 relation);
    /// Opens a member's conversation with what the caller knows of him, then learns the rest from his profile.
    /// Without a `relation` the one the stores hold is taken until the profile tells.
    void openMember(const QString& memberid, const QString& nickname, const QString& avatar,
                    std::optional<qint64> relation = std::nullopt);
    /// The signed-in member's relation to the partner as the conversation lists hold it: 1 follows, else 0.
    static qint64 knownRelation(const QString& partnerId);
    /// Leaves the conversation: the rows, the partner and his name go, so the next one starts clean.
    void close();

    bool isOpen() const { return !partner_.partner.userID.isEmpty(); }
    QString partnerId() const { return partner_.partner.userID; }
    QString partnerName() const;
    const Target& target() const { return partner_; }
    ChatMessageList* messages() { return &messages_; }
    ZRLiveChatBox* box() { return &box_; }
    CLChatBoxFaceView* faces() { return &faces_; }
    CLChatBoxMoreView* more() { return &more_; }
    ZREmoji* emoji() { return &emoji_; }
    ZRAmrPlayer* player() { return &player_; }
    ZRGiftManager* gifts() { return gifts_.get(); }
    bool voiceAllowed() const { return options_.voiceAllowed; }
    bool hasOlder() const { return hasOlder_; }
    int keyboardHeight() const;
    bool emojiShown() const { return emojiShown_; }
    void setEmojiShown(bool shown);
    int viewerRow() const { return viewerRow_; }
    QString viewerSource() const;
    bool viewerExpired() const;

    /// The table reached its top: the page before the first row shown.
    Q_INVOKABLE void loadOlder();
    /// A row's "删除": gone from the table and the store.
    Q_INVOKABLE void deleteRow(int row);
    Q_INVOKABLE void copyRow(int row);
    /// The failure mark of a row: the row is marked read; nothing is sent again.
    Q_INVOKABLE void tapFailed(int row);
    Q_INVOKABLE void playVoice(int row);
    /// The photo viewer over the conversation's pictures: a row opens it, swipes page round, a tap closes it.
    Q_INVOKABLE void openViewer(int row);
    Q_INVOKABLE void swipeViewer(bool forward);
    Q_INVOKABLE void closeViewer();
    /// While `active` answers true the keyboard belongs to another input of the host (the room's comment bar),
    /// and the conversation does not follow it.
    void setOtherInputActive(std::function<bool()> active) { otherInputActive_ = std::move(active); }
    /// Where the gift panel and its banners are drawn.
    Q_INVOKABLE void setGiftOverlay(QQuickItem* overlay);
    /// A tap on the table: the keyboard and the panels go.
    Q_INVOKABLE void tapTable();

    void sendText(const QString& text);
    /// Photos picked for `target`.
    void sendPhotos(const QList<QImage>& images, const Target& target);
    /// Photo files picked for `target`, read and sent in the order given.
    void sendPhotoFiles(const QStringList& files, const Target& target);
    /// A gift bought for `target`.
    void sendGift(const ZRGiftTypeModel& gift, const Target& target);
    /// An accepted clip of `target`, sent once its AMR file is whole and uploaded.
    void sendClip(const QString& name, const Target& target);

signals:
    void partnerChanged();
    void giftsChanged();
    void hasOlderChanged();
    void keyboardHeightChanged();
    void emojiShownChanged();
    void viewerChanged();
    /// A row joined at the end: the table shows the last row.
    void scrollToBottom();

private:
    void keyboardMoved();
    void selectMoreItem(int tag);
    void ensureGifts();
    /// A photo the worker prepared: uploaded and sent to `target`, or kept failed.
    void photoReady(const PhotoEncoder::Result& done, const Target& target);
    void deliver(CLMessage message, const Target& target);
    /// Kept in the conversation marked failed, without going out.
    void storeFailed(CLMessage message, const Target& target);
    /// Rows the store holds after the last one shown.
    void appendNew();
    void clipFinished(const QString& name, bool complete);
    void uploadClip(const QString& name);
    /// Uploads a photo's or clip's file, its row showing how far it got, then sends it with the address the server
    /// gave, put in `address`; a failed upload keeps it marked failed.
    void upload(const QByteArray& file, const CLMessage& message, const Target& target, QString CLMessage::*address);
    QString login() const;
    CLMessage outgoing(qint64 type) const;

    Options options_;
    Target partner_;
    ChatMessageList messages_;
    ZRLiveChatBox box_;
    CLChatBoxFaceView faces_;
    CLChatBoxMoreView more_;
    ZREmoji emoji_;
    ZRAmrPlayer player_;
    ChatGiftContext giftContext_;
    std::unique_ptr<ZRGiftManager> gifts_;
    PhotoEncoder photos_;
    std::function<bool()> otherInputActive_;
    int keyboardHeight_ = 0;
    bool hasOlder_ = false;
    bool emojiShown_ = false;
    int viewerRow_ = -1;
    /// Gifts bought and not yet answered, with their partners, in the order they were bought.
    std::deque<std::pair<qint64, Target>> pendingGifts_;
    /// Clips accepted, waiting for their AMR files.
    struct PendingClip {
        CLMessage message;
        Target target;
        bool accepted = false;
        std::optional<bool> complete;
    };
    std::map<QString, PendingClip> pendingClips_;
    /// Uploads whose rows were deleted before they finished: they are not sent.
    std::set<qint64> droppedUploads_;
};
