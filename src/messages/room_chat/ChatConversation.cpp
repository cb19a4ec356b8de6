/*
 * Holds one private conversation: its rows, input box, face and gift panels, voice player and
 * picture viewer. What is sent goes through deliver, which hands it to the shared sender and then
 * reads the stored row back with appendNew, so the list shows what the store holds. Pictures and
 * voice clips are uploaded first, under a temporary row, and end in deliver or storeFailed. Slow
 * work carries its own Target, a copy of the partner and relation from when it began, so switching
 * conversations never redirects it. Opening always passes through close, which resets the state of
 * the previous partner.
 */
#include "messages/room_chat/ChatConversation.h"

#include "api/ProfileRecords.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "creation/photo/ZRCapturePhotoViewController.h"
#include "gifts/ZRGiftManager.h"
#include "gifts/catalogue/GiftCatalogue.h"
#include "gifts/packs/PackStore.h"
#include "messages/PrivateMessages.h"
#include "messages/room_chat/ChatPhotoPicker.h"
#include "messages/voice/FrostelPublicMethod.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SystemEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/Navigator.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace {

bool services() {
    return PrivateMessages::hasSharedInstance();
}

} // namespace

ChatConversation::ChatConversation(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), messages_(options_.screenWidth),
      box_(options_.voiceAllowed, options_.microphones), player_(options_.speakers) {
    QList<CLChatBoxMoreItem> items{
        CLChatBoxMoreItem::createChatBoxMoreItemWithTitle(QStringLiteral("照片"), "ZRLiveChatMoreImage"),
        CLChatBoxMoreItem::createChatBoxMoreItemWithTitle(QStringLiteral("礼物"), "ZRLiveChatMoreGift")};
    if (options_.offersCamera)
        items.append(
            CLChatBoxMoreItem::createChatBoxMoreItemWithTitle(QStringLiteral("拍照"), "ZRLiveChatMoreCamera", true));
    more_.setItems(items);
    connect(&more_, &CLChatBoxMoreView::chatBoxMoreViewDidSelectItem, this, &ChatConversation::selectMoreItem);
    connect(&box_, &ZRLiveChatBox::sendTextMessage, this, &ChatConversation::sendText);
    connect(&faces_, &CLChatBoxFaceView::chatBoxFaceViewDidSelectedFace, this,
            [this](const QString& face, qint64 type) {
                // Only faces of type 0 are put into the text as tokens; a tap on another type does
                // nothing here.
                if (type == 0)
                    box_.insertToken(face);
            });
    connect(&faces_, &CLChatBoxFaceView::chatBoxFaceViewDeleteButtonDown, &box_, &ZRLiveChatBox::deleteBackward);
    connect(&faces_, &CLChatBoxFaceView::chatBoxFaceViewSendButtonDown, &box_, &ZRLiveChatBox::sendCurrentMessage);
    connect(&emoji_, &ZREmoji::selectedEmoji, &box_, [this](const QString& token) { box_.insertToken(token); });
    // The emoji panel belongs to the Face state and goes with it. The gift menu may stay in More,
    // from where it is opened, and in Nothing, but not beside another input.
    connect(&box_, &ZRLiveChatBox::statusChanged, this, [this](int, int to) {
        if (to != ZRLiveChatBox::Face)
            setEmojiShown(false);
        if (gifts_ && to != ZRLiveChatBox::More && to != ZRLiveChatBox::Nothing)
            gifts_->dismissMenu();
    });
    if (options_.voiceAllowed) {
        // A clip reports twice: the box says the user wants it sent, the recorder's view says its
        // files are finished. sendClip and clipFinished accept the two in either order.
        connect(&box_, &ZRLiveChatBox::chatRecordFinish, this,
                [this](const QString& name) { sendClip(name, partner_); });
        connect(box_.recordPopView(), &FrostelAudioRecordView::clipFinished, this, &ChatConversation::clipFinished);
    }

    if (SystemEvents::hasSharedInstance()) {
        keyboardHeight_ = SystemEvents::sharedInstance().keyboardHeight();
        connect(&SystemEvents::sharedInstance(), &SystemEvents::keyboardHeightChanged, this,
                &ChatConversation::keyboardMoved);
    }
    if (ZRLiveNotificationCenter::hasSharedInstance())
        connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::liveChatReceivedNewMessage,
                this, [this] {
                    // The announcement names no partner, so the rows after the last one shown are
                    // fetched, and there may be none. The open conversation counts as read at
                    // once.
                    if (!isOpen() || !services())
                        return;
                    appendNew();
                    PrivateMessages::sharedInstance().writer().markConversationRead(login(), partnerId());
                });
    if (services())
        connect(&PrivateMessages::sharedInstance().sender(), &PrivateMessageSender::sendStateChanged, this,
                [this](const QString& partner, qint64 rowId, quint64 sendState) {
                    // The sender is shared by all conversations, so states for another partner's
                    // messages arrive here too and are skipped.
                    if (partner == partnerId())
                        messages_.setSendState(messages_.rowOf(rowId), sendState);
                });
}

ChatConversation::~ChatConversation() = default;

int ChatConversation::keyboardHeight() const {
    return keyboardHeight_;
}

void ChatConversation::keyboardMoved() {
    // While another input has the keyboard the height stays as it was, so this conversation does
    // not move along with it.
    if (otherInputActive_ && otherInputActive_())
        return;
    const int height = SystemEvents::sharedInstance().keyboardHeight();
    if (height == keyboardHeight_)
        return;
    keyboardHeight_ = height;
    emit keyboardHeightChanged();
}

QString ChatConversation::login() const {
    const auto user = ZRLiveLoginUser::loginUser();
    return user ? user->memberid : QString();
}

QString ChatConversation::partnerName() const {
    const CLUser& partner = partner_.partner;
    return partner.username().isEmpty() ? partner.nikename : partner.username();
}

void ChatConversation::open(const CLUser& partner, qint64 relation) {
    // Runs before the partner is checked: a call with an empty id, or without the message
    // services, leaves the conversation closed.
    close();
    if (partner.userID.isEmpty() || !services())
        return;
    partner_ = {partner, relation};
    const auto user = ZRLiveLoginUser::loginUser();
    messages_.setOwnAvatar(user ? user->avatar : QString());
    messages_.setPartnerAvatar(partner.avatarURL);
    auto& messages = PrivateMessages::sharedInstance();
    // The bound is 0 because no row is loaded yet; loadOlder passes the first loaded row instead.
    const auto page = messages.roomStore().fetchPageBefore(login(), partner.userID, 0, kPageSize);
    messages_.setRows(page.value_or(QList<CLMessage>{}));
    // A full page means there may be more. A history of exactly kPageSize messages also sets this;
    // the next loadOlder then gets an empty page and clears it.
    hasOlder_ = page && page->size() == kPageSize;
    emit hasOlderChanged();
    if (page)
        messages.writer().markConversationRead(login(), partner.userID);
    giftContext_.setPartner(partner.userID);
    emit partnerChanged();
    emit scrollToBottom();
}

// A first guess from local data: 1 if the partner is among the conversations of getMemberFriends,
// else 0. A followed member without a stored conversation therefore gives 0 until the profile
// answers.
qint64 ChatConversation::knownRelation(const QString& partnerId) {
    ZRLiveChatDBMgr* store = ZRLiveChatDBMgr::shareLiveChatDBMgr();
    if (!store)
        return 0;
    const qint64 partner = partnerId.toLongLong();
    for (const ZRLiveChatRelationViewModel& row :
         store->getMemberFriends().value_or(QList<ZRLiveChatRelationViewModel>{}))
        if (row.friendid == partner)
            return 1;
    return 0;
}

void ChatConversation::openMember(const QString& memberid, const QString& nickname, const QString& avatar,
                                  std::optional<qint64> relation) {
    CLUser partner;
    partner.userID = memberid;
    partner.nikename = nickname;
    partner.setUsername(nickname);
    partner.avatarURL = avatar;
    // Opens at once with what the caller knows, so the stored messages show without waiting for
    // the profile, which only refines the partner afterwards.
    open(partner, relation.value_or(knownRelation(memberid)));
    if (!isOpen() || !ZRLiveHttpClient::hasSharedInstance())
        return;
    ZRLiveHttpClient::sharedInstance().getMemberProfile(
        memberid,
        {.context = this, .success = [this, memberid, known = relation.has_value()](const ZRMemberProfile& profile) {
             // The user may have gone to another conversation before the answer came; it must not
             // overwrite that partner.
             if (partnerId() != memberid)
                 return;
             const ZRLiveUser& user = profile.user;
             CLUser& partner = partner_.partner;
             // Empty answers keep the name and avatar the caller gave.
             if (!user.nickname.isEmpty()) {
                 partner.nikename = user.nickname;
                 partner.setUsername(user.nickname);
             }
             if (!user.avatar.isEmpty())
                 partner.avatarURL = user.avatar;
             partner.vType = user.ytypevt;
             partner.level = user.level;
             // A relation given by the caller stays; only one guessed by knownRelation is
             // replaced.
             if (!known)
                 partner_.relation = user.isfocus;
             messages_.setPartnerAvatar(partner.avatarURL);
             emit partnerChanged();
         }});
}

// Ends playback, the viewer and input before the rows go. Uploads, clips and gift purchases under
// way are not cancelled: they carry their own target and finish for the old partner.
void ChatConversation::close() {
    player_.stop();
    closeViewer();
    box_.resignFirstResponder();
    if (gifts_)
        gifts_->dismissMenu();
    // Has to be read before partner_ is cleared. Closing a conversation that was not open
    // announces no partner change.
    const bool wasOpen = isOpen();
    partner_ = {};
    messages_.setRows({});
    giftContext_.setPartner({});
    if (hasOlder_) {
        hasOlder_ = false;
        emit hasOlderChanged();
    }
    if (wasOpen)
        emit partnerChanged();
}

void ChatConversation::setEmojiShown(bool shown) {
    if (shown == emojiShown_)
        return;
    emojiShown_ = shown;
    emit emojiShownChanged();
}

void ChatConversation::loadOlder() {
    if (!hasOlder_ || !services())
        return;
    const auto page = PrivateMessages::sharedInstance().roomStore().fetchPageBefore(login(), partnerId(),
                                                                                    messages_.firstRowId(), kPageSize);
    messages_.prepend(page.value_or(QList<CLMessage>{}));
    // A short page is the end of the history, and a failed read is treated the same way: hasOlder_
    // falls and no further page is asked for.
    const bool more = page && page->size() == kPageSize;
    if (more != hasOlder_) {
        hasOlder_ = more;
        emit hasOlderChanged();
    }
}

// Asks only for rows after the last one shown, so repeated calls add nothing twice. Callers must
// have checked services() and that the partner concerned is the open one.
void ChatConversation::appendNew() {
    const auto rows =
        PrivateMessages::sharedInstance().roomStore().fetchAfter(login(), partnerId(), messages_.lastRowId());
    if (!rows || rows->isEmpty())
        return;
    messages_.append(*rows);
    emit scrollToBottom();
}

void ChatConversation::deleteRow(int row) {
    if (row < 0 || row >= messages_.rowCount() || !services())
        return;
    // Taken before removeAt, while the row still exists; the store needs it below.
    const qint64 rowId = messages_.at(row).message.msgID;
    // Stops whatever clip is playing, not only the one in this row.
    if (messages_.at(row).message.messageType() == CLMessage::Voice)
        player_.stop();
    messages_.removeAt(row);
    // Negative ids are the keys of temporary upload rows. The transfer runs on, but upload finds
    // the key in droppedUploads_ when it ends and drops the result.
    if (rowId < 0) {
        // Still uploading: it is never sent, and there is nothing stored to delete.
        droppedUploads_.insert(rowId);
        return;
    }
    PrivateMessages::sharedInstance().roomStore().deleteLoginUserID(login(), partnerId(), rowId);
}

void ChatConversation::copyRow(int row) {
    if (row >= 0 && row < messages_.rowCount())
        QGuiApplication::clipboard()->setText(messages_.at(row).message.text());
}

void ChatConversation::tapFailed(int row) {
    if (row >= 0 && row < messages_.rowCount() && services())
        PrivateMessages::sharedInstance().roomStore().updateIndexData(login(), partnerId(),
                                                                      messages_.at(row).message.msgID);
}

void ChatConversation::playVoice(int row) {
    if (!options_.voiceAllowed || row < 0 || row >= messages_.rowCount())
        return;
    const CLMessage& message = messages_.at(row).message;
    if (message.messageType() != CLMessage::Voice)
        return;
    // Listening to a clip reads the conversation, as opening it does.
    if (services())
        PrivateMessages::sharedInstance().writer().markConversationRead(login(), partnerId());
    // One's own clip plays from its recording; any other from its address.
    const bool local =
        message.ownerTyper == CLMessage::Sent && !message.voicePath.isEmpty() && QFile::exists(message.voicePath);
    // A sent clip whose recording is gone from the device falls back to its address.
    player_.play(QString::number(message.msgID), local ? message.voicePath : message.voiceUrl);
}

void ChatConversation::openViewer(int row) {
    if (row < 0 || row >= messages_.rowCount() || messages_.at(row).kind != ChatMessageList::Kind::Image)
        return;
    viewerRow_ = row;
    emit viewerChanged();
}

void ChatConversation::swipeViewer(bool forward) {
    if (viewerRow_ < 0)
        return;
    // Looks for the next picture in the given direction and wraps around. With 5 rows and pictures
    // in 1 and 4, forward from 4 tries 0, then takes 1. The last step comes back to the starting
    // row, so a lone picture stays up. An empty list never enters the loop, which keeps % count
    // from dividing by zero.
    const int count = messages_.rowCount();
    for (int step = 1; step <= count; ++step) {
        // % keeps the sign in C++: backward from row 1 by 2 of 5 gives -1, and adding count makes
        // it 4.
        const int row = ((viewerRow_ + (forward ? step : -step)) % count + count) % count;
        if (messages_.at(row).kind == ChatMessageList::Kind::Image) {
            viewerRow_ = row;
            emit viewerChanged();
            return;
        }
    }
}

void ChatConversation::closeViewer() {
    if (viewerRow_ < 0)
        return;
    viewerRow_ = -1;
    emit viewerChanged();
}

bool ChatConversation::viewerExpired() const {
    // Rows can be removed while the viewer is up, so viewerRow_ may lie past the end.
    if (viewerRow_ < 0 || viewerRow_ >= messages_.rowCount())
        return false;
    const CLMessage& message = messages_.at(viewerRow_).message;
    const QString local = CLMessage::localImageFile(message.imagePath);
    const bool ownCopy = message.ownerTyper == CLMessage::Sent && !local.isEmpty() && QFile::exists(local);
    // The user's own picture does not expire while its file is on the device. Any other goes by
    // its age, and without a clock nothing counts as expired.
    return !ownCopy && Clock::hasSharedInstance() &&
           ChatMessageList::isTimeWeekWithOldDate(message.date(), Clock::sharedInstance().now());
}

QString ChatConversation::viewerSource() const {
    if (viewerRow_ < 0 || viewerRow_ >= messages_.rowCount())
        return {};
    // Asked through the model's role, so the viewer and the bubble get their picture from the same
    // rule.
    return messages_.data(messages_.index(viewerRow_), ChatMessageList::ImageSourceRole).toString();
}

void ChatConversation::setGiftOverlay(QQuickItem* overlay) {
    giftContext_.setOverlay(overlay);
}

void ChatConversation::tapTable() {
    box_.resignFirstResponder();
    setEmojiShown(false);
    if (gifts_)
        gifts_->dismissMenu();
}

CLMessage ChatConversation::outgoing(qint64 type) const {
    CLMessage message;
    message.setMessageType(type);
    message.ownerTyper = CLMessage::Sent;
    return message;
}

void ChatConversation::sendText(const QString& text) {
    // Trimming serves only this test; the text is sent with its spaces as typed.
    if (text.trimmed().isEmpty())
        return;
    CLMessage message = outgoing(CLMessage::Text);
    message.setText(text);
    deliver(message, partner_);
}

void ChatConversation::deliver(CLMessage message, const Target& target) {
    if (!services() || target.partner.userID.isEmpty()) {
        // Without a partner nothing could be kept: the message is refused rather than shown and lost.
        ZRLiveTool::showTips(kSendFailed);
        return;
    }
    if (!PrivateMessages::sharedInstance().sender().send(std::move(message), target.partner, target.relation)) {
        ZRLiveTool::showTips(kSendFailed);
        return;
    }
    // The target may no longer be the open conversation. Its message is then sent without touching
    // the rows on screen.
    if (target.partner.userID == partnerId())
        appendNew();
}

// Keeps a message that could not be uploaded: it is stored like a sent one and marked Failed, so
// it shows in the conversation instead of vanishing. The sender is not involved.
void ChatConversation::storeFailed(CLMessage message, const Target& target) {
    if (!services() || target.partner.userID.isEmpty())
        return;
    PrivateMessageWriter& writer = PrivateMessages::sharedInstance().writer();
    if (const auto where = writer.storeSent(message, login(), target.partner, target.relation))
        writer.markSendState(*where, CLMessage::Failed);
    if (target.partner.userID == partnerId())
        appendNew();
}

void ChatConversation::ensureGifts() {
    // Made on first use and then kept. Without the catalogue or the HTTP client gifts_ stays null,
    // so every user of it tests the pointer.
    if (gifts_ || !GiftCatalogue::hasSharedInstance() || !ZRLiveHttpClient::hasSharedInstance())
        return;
    gifts_ = std::make_unique<ZRGiftManager>(giftContext_, ZRLiveHttpClient::sharedInstance(),
                                             GiftCatalogue::sharedInstance(),
                                             PackStore::hasSharedInstance() ? &PackStore::sharedInstance() : nullptr);
    // The manager starts the purchase on the same signal, for the partner of this moment: he is kept with it.
    connect(gifts_->panel(), &GiftPanel::giveGift, this,
            [this](const ZRGiftTypeModel& gift) { pendingGifts_.emplace_back(gift.giftid, partner_); });
    connect(gifts_.get(), &ZRGiftManager::privateChatBuygift, this,
            [this](bool succeeded, const ZRGiftTypeModel& gift) {
                // The answer names only the gift, so the oldest waiting entry with that id is
                // taken. If gift 7 is given to one partner and then to another, the first answer
                // goes to the first partner.
                const auto found = std::find_if(pendingGifts_.begin(), pendingGifts_.end(),
                                                [&](const auto& pending) { return pending.first == gift.giftid; });
                if (found == pendingGifts_.end())
                    return;
                // Copied because erase destroys the entry. A failed purchase leaves the queue too,
                // or it would catch the next answer for the same gift.
                const Target target = found->second;
                pendingGifts_.erase(found);
                if (succeeded)
                    sendGift(gift, target);
            });
    connect(gifts_.get(), &ZRGiftManager::topUpRequested, this, [] {
        if (ZRLiveAppEnvironment::hasSharedInstance())
            ZRLiveAppEnvironment::sharedInstance().open(route::TopUp{});
    });
    emit giftsChanged();
}

void ChatConversation::selectMoreItem(int tag) {
    // Picker and camera answer later, when another conversation may be open; the copy keeps the
    // pictures with the partner they were chosen for. Both also hold a guarded pointer, as this
    // object may be gone by then.
    const Target target = partner_;
    switch (tag) {
    case Photo: {
        if (!Navigator::hasSharedInstance())
            return;
        auto* picker = new ChatPhotoPicker([self = QPointer(this), target](const QStringList& files) {
            if (self)
                self->sendPhotoFiles(files, target);
        });
        Navigator::sharedInstance().present(picker);
        return;
    }
    case Gift:
        ensureGifts();
        if (gifts_)
            gifts_->popMenu();
        return;
    case Camera:
        ZRCapturePhotoViewController::presentForOnePicture([self = QPointer(this), target](const QImage& image) {
            if (self)
                self->sendPhotos({image}, target);
        });
        return;
    default:
        return;
    }
}

void ChatConversation::sendPhotos(const QList<QImage>& images, const Target& target) {
    for (const QImage& image : images) {
        if (image.isNull())
            continue;
        // Encoding reports back through photoReady. A refusal is told at once, and the loop goes
        // on to the remaining pictures.
        if (!photos_.encode(image, this,
                            [this, target](const PhotoEncoder::Result& done) { photoReady(done, target); }))
            ZRLiveTool::showTips(kTooManyPhotos);
    }
}

void ChatConversation::sendPhotoFiles(const QStringList& files, const Target& target) {
    for (const QString& file : files)
        if (!photos_.encodeFile(file, this,
                                [this, target](const PhotoEncoder::Result& done) { photoReady(done, target); }))
            ZRLiveTool::showTips(kTooManyPhotos);
}

void ChatConversation::photoReady(const PhotoEncoder::Result& done, const Target& target) {
    CLMessage message = outgoing(CLMessage::Image);
    message.imagePath = done.stem;
    message.image = done.scaled;
    message.webImageSize = done.scaled.size();
    // A picture that could not be encoded, or cannot be uploaded for want of a client, is kept as
    // a failed message.
    if (done.jpeg.isEmpty() || !ZRLiveHttpClient::hasSharedInstance()) {
        storeFailed(message, target);
        return;
    }
    upload(done.jpeg, message, target, &CLMessage::imageURL);
}

void ChatConversation::sendGift(const ZRGiftTypeModel& gift, const Target& target) {
    CLMessage message = outgoing(CLMessage::Gift);
    message.giftUrl = gift.cover;
    message.giftName = gift.name;
    message.giftID = QString::number(gift.giftid);
    deliver(message, target);
}

void ChatConversation::sendClip(const QString& name, const Target& target) {
    if (name.isEmpty())
        return;
    // Creates the entry if the recorder has not reported yet, or finds the one clipFinished left.
    PendingClip& clip = pendingClips_[name];
    clip.accepted = true;
    clip.target = target;
    clip.message = outgoing(CLMessage::Voice);
    clip.message.voicePath = FrostelPublicMethod::wavPathOf(name);
    // A negative length has to become 0 before the cast: -1 as an unsigned 64-bit number would be
    // enormous.
    clip.message.voiceSeconds = quint64(std::max(FrostelPublicMethod::getVideoLength(name), 0));
    // Tests whether the recorder has reported at all, not whether it succeeded; uploadClip looks
    // at the outcome.
    if (clip.complete)
        uploadClip(name);
}

void ChatConversation::clipFinished(const QString& name, bool complete) {
    PendingClip& clip = pendingClips_[name];
    clip.complete = complete;
    // An accepted clip goes on even if incomplete, to be stored as failed. One not yet accepted
    // waits for sendClip if complete and is forgotten if not.
    if (clip.accepted)
        uploadClip(name);
    else if (!complete)
        pendingClips_.erase(name);
}

void ChatConversation::uploadClip(const QString& name) {
    const auto found = pendingClips_.find(name);
    if (found == pendingClips_.end())
        return;
    // Copied and erased first, so a clip can be handled only once. Both callers make sure complete
    // has a value, which is read without a test below.
    PendingClip clip = found->second;
    pendingClips_.erase(found);
    // The wav is only whole now that the clip's worker is done with it.
    clip.message.voiceSeconds = quint64(std::max(FrostelPublicMethod::getVideoLength(name), 0));
    const auto amr = *clip.complete ? files::read(FrostelPublicMethod::amrPathOf(name)) : std::nullopt;
    if (!amr || !ZRLiveHttpClient::hasSharedInstance()) {
        storeFailed(clip.message, clip.target);
        return;
    }
    upload(*amr, clip.message, clip.target, &CLMessage::voiceUrl);
}

void ChatConversation::upload(const QByteArray& file, const CLMessage& message, const Target& target,
                              QString CLMessage::*address) {
    // Only the open conversation gets a temporary row with progress. Key 0 stands for an upload
    // without one; it can never be in droppedUploads_, which takes negative keys only.
    const qint64 key = target.partner.userID == partnerId() ? messages_.addUpload(message) : 0;
    if (key != 0)
        emit scrollToBottom();
    // Settles the upload's row: false when the user deleted it meanwhile, and nothing more is done.
    const auto settle = [this, key] {
        // The temporary row goes before deliver or storeFailed adds the stored one, or the message
        // would show twice. Erasing the key also forgets the deletion, so the set does not grow.
        messages_.removeUpload(key);
        return droppedUploads_.erase(key) == 0;
    };
    ZRLiveHttpClient::sharedInstance().uploadChatImageAndVoiceWithFileData(
        file,
        {.context = this,
         .success =
             [this, message, target, address, settle](const QString& url) {
                 if (!settle())
                     return;
                 CLMessage sent = message;
                 // address picks the field the returned URL belongs in: imageURL for a picture,
                 // voiceUrl for a clip.
                 sent.*address = url;
                 deliver(sent, target);
             },
         .failure =
             [this, message, target, settle](const ApiError&) {
                 if (settle())
                     storeFailed(message, target);
             }},
        [this, key](double share) {
            // The share runs from 0 to 1 and is cut to whole percent: 0.456 shows as 45.
            if (key != 0)
                messages_.setUploadPercent(key, int(share * 100));
        });
}
