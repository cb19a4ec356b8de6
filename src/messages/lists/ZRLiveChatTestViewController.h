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
    /// The menu of the bar's right button, with "举报" and "拉黑", is open.
    Q_PROPERTY(bool reportMenuShown READ reportMenuShown NOTIFY reportMenuShownChanged)

public:
    enum ComeType { FromUserPage = 0, FromLists = 1 };
    /// The feedback type of a member reported from a private chat; the member's id goes with it.
    static constexpr int kReportMemberType = 5;
    static inline const QString kReported = QStringLiteral("举报成功");
    static inline const QString kReportFailed = QStringLiteral("举报失败");
    static inline const QString kBlackConfirm = QStringLiteral("拉黑后将不再收到对方的私信,确定拉黑吗?");
    static inline const QString kBlacked = QStringLiteral("已拉黑");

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

    bool reportMenuShown() const { return reportMenuShown_; }
    /// The bar's right button: the menu opens, or closes again.
    Q_INVOKABLE void rightBtnClick();
    /// A tap beside the menu closes it.
    Q_INVOKABLE void closeReportMenu();
    /// "举报": the partner is reported, and the user told how it went.
    Q_INVOKABLE void reportBtnClick();
    /// "拉黑": once confirmed, the partner goes on the member's blacklist, and his messages are refused from then.
    Q_INVOKABLE void pullBlackBtnClick();
    /// The answer of the confirmation: the blacklisting itself.
    void pullBlack();

signals:
    void reportMenuShownChanged();

protected:
    void viewWillAppear() override;

private:
    QString partnerId() const;
    void setReportMenuShown(bool shown);

    ChatConversation conversation_;
    const ZRLiveChatRelationViewModel relation_;
    const qint64 comeType_;
    std::optional<CLUser> otherUser_;
    std::optional<qint64> toIsfocus_;
    bool reportMenuShown_ = false;
};
