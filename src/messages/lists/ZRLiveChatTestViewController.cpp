/*
 * Runs the full-screen chat page around one ChatConversation. The partner comes from the list
 * record or, if a member's page set one, from otherUser_, which wins wherever both exist. Nothing
 * is loaded in the constructor: the conversation opens at the first viewWillAppear, so the setters
 * have to be called before that. Reporting and blacklisting both start from the menu, close it
 * first and ask partnerId() whom they concern.
 */
#include "messages/lists/ZRLiveChatTestViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "platform/DeviceFacts.h"
#include "platform/media/CaptureDevices.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/prompts/PromptCenter.h"

ChatConversation::Options ZRLiveChatTestViewController::defaultOptions() {
    return {.voiceAllowed = true,
            .microphones = []() -> std::unique_ptr<Microphone> {
                // Checked when a microphone is asked for, not when the options are made; null
                // stands for no microphone.
                return CaptureDevices::hasSharedInstance() ? CaptureDevices::sharedInstance().openMicrophone()
                                                           : nullptr;
            },
            .speakers = {},
            .screenWidth = DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.width() : 375.0,
            .offersCamera = true};
}

ZRLiveChatTestViewController::ZRLiveChatTestViewController(const ZRLiveChatRelationViewModel& relation, qint64 comeType,
                                                           ChatConversation::Options options)
    : CKBaseViewController(viewIn("Chengyutai.Messages", "ZRLiveChatTestView.qml")), conversation_(std::move(options)),
      relation_(relation), comeType_(comeType) {
    setTitle(relation.nickname);
    // partnerChanged also comes when the conversation closes. The partner's name is empty then,
    // and the title keeps its last text.
    connect(&conversation_, &ChatConversation::partnerChanged, this, [this] {
        if (!conversation_.partnerName().isEmpty())
            setTitle(conversation_.partnerName());
    });
}

void ZRLiveChatTestViewController::viewWillAppear() {
    // The page also appears again when one above it goes away; opening anew would throw away the
    // loaded rows and the scroll position.
    if (conversation_.isOpen())
        return;
    const QString memberid = otherUser_ ? otherUser_->userID : QString::number(relation_.friendid);
    if (relation_.friendid <= 0 && !otherUser_)
        return;
    // A value set by the member's page wins, then the list's record, where a tmprelation of 0 or
    // more overrides relation: -1 and 1 give 1, 0 and 1 give 0. Otherwise it stays unset, and
    // openMember takes it from the store and the profile.
    std::optional<qint64> relation = toIsfocus_;
    if (!relation && comeType_ == FromLists)
        relation = (relation_.tmprelation >= 0 ? relation_.tmprelation : relation_.relation) == 1 ? 1 : 0;
    conversation_.openMember(memberid, otherUser_ ? otherUser_->username() : relation_.nickname,
                             otherUser_ ? otherUser_->avatarURL : relation_.avatar, relation);
}

// Before the conversation opens the answer comes from what the page was made with; empty means
// there is nobody to act on.
QString ZRLiveChatTestViewController::partnerId() const {
    if (conversation_.isOpen())
        return conversation_.partnerId();
    return otherUser_ ? otherUser_->userID : (relation_.friendid > 0 ? QString::number(relation_.friendid) : QString());
}

void ZRLiveChatTestViewController::setReportMenuShown(bool shown) {
    if (shown == reportMenuShown_)
        return;
    reportMenuShown_ = shown;
    emit reportMenuShownChanged();
}

void ZRLiveChatTestViewController::rightBtnClick() {
    setReportMenuShown(!reportMenuShown_);
}

void ZRLiveChatTestViewController::closeReportMenu() {
    setReportMenuShown(false);
}

void ZRLiveChatTestViewController::reportBtnClick() {
    setReportMenuShown(false);
    const QString partner = partnerId();
    if (partner.isEmpty() || !ZRLiveHttpClient::hasSharedInstance())
        return;
    ZRLiveHttpClient::sharedInstance().feedbackWithContent(
        QStringLiteral("私信举报"), kReportMemberType, partner, QString(),
        {.context = this,
         .success = [](const Done&) { ZRLiveTool::showTips(kReported, std::chrono::seconds(1)); },
         .failure = [](const ApiError&) { ZRLiveTool::showTips(kReportFailed, std::chrono::seconds(1)); }});
}

void ZRLiveChatTestViewController::pullBlackBtnClick() {
    setReportMenuShown(false);
    if (partnerId().isEmpty())
        return;
    Alerts::showAlertWithMessage(kBlackConfirm,
                                 [self = QPointer(this)](int button) {
                                     if (self && button == 1)
                                         self->pullBlack();
                                 },
                                 {QStringLiteral("取消"), QStringLiteral("确定")});
}

void ZRLiveChatTestViewController::pullBlack() {
    // Asked again, since the answer to the alert comes later than the check made before it was
    // shown.
    const QString partner = partnerId();
    if (partner.isEmpty() || !ZRLiveHttpClient::hasSharedInstance())
        return;
    ZRLiveHttpClient::sharedInstance().blackListWithListString(
        partner, QString(), QString(),
        {.context = this,
         .success = [](const QStringList&) { ZRLiveTool::showTips(kBlacked, std::chrono::seconds(1)); },
         .failure = [](const ApiError& error) { ZRLiveTool::showTips(error.text(), std::chrono::seconds(1)); }});
}
