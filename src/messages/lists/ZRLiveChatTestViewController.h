#pragma once

#include "messages/room_chat/ChatConversation.h"
#include "messages/store/ChatRecords.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QQmlEngine>

/// The chat page with one member, outside the room: the conversation full screen, with voice. The lists open it
/// with the conversation's record (come type 1), a member's page with what it shows of him (come type 0).
class ZRLiveChatTestViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(ChatConversation* conversation READ conversation CONSTANT)

public:
    enum ComeType { FromUserPage = 0, FromLists = 1 };

    ZRLiveChatTestViewController(const ZRLiveChatRelationViewModel& relation, qint64 comeType,
                                 ChatConversation::Options options = defaultOptions());

    /// The device's microphone and speaker, the screen's width, voice and the camera.
    static ChatConversation::Options defaultOptions();

    ChatConversation* conversation() { return &conversation_; }
    const ZRLiveChatRelationViewModel& chatRelationViewModel() const { return relation_; }
    qint64 comeType() const { return comeType_; }
    /// Set by a member's page after the page is made, before it is shown.
    void setOtherUser(const CLUser& user) { otherUser_ = user; }
    void setToIsfocus(qint64 isfocus) { toIsfocus_ = isfocus; }
    void setNavTitle(const QString& title) { setTitle(title); }

protected:
    void viewWillAppear() override;

private:
    ChatConversation conversation_;
    const ZRLiveChatRelationViewModel relation_;
    const qint64 comeType_;
    std::optional<CLUser> otherUser_;
    std::optional<qint64> toIsfocus_;
};
