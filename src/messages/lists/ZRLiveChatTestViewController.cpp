#include "messages/lists/ZRLiveChatTestViewController.h"

#include "platform/DeviceFacts.h"
#include "platform/media/CaptureDevices.h"

ChatConversation::Options ZRLiveChatTestViewController::defaultOptions() {
    return {.voiceAllowed = true,
            .microphones = []() -> std::unique_ptr<Microphone> {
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
    connect(&conversation_, &ChatConversation::partnerChanged, this, [this] {
        if (!conversation_.partnerName().isEmpty())
            setTitle(conversation_.partnerName());
    });
}

void ZRLiveChatTestViewController::viewWillAppear() {
    if (conversation_.isOpen())
        return;
    const QString memberid = otherUser_ ? otherUser_->userID : QString::number(relation_.friendid);
    if (relation_.friendid <= 0 && !otherUser_)
        return;
    std::optional<qint64> relation = toIsfocus_;
    if (!relation && comeType_ == FromLists)
        relation = (relation_.tmprelation >= 0 ? relation_.tmprelation : relation_.relation) == 1 ? 1 : 0;
    conversation_.openMember(memberid, otherUser_ ? otherUser_->username() : relation_.nickname,
                             otherUser_ ? otherUser_->avatarURL : relation_.avatar, relation);
}
