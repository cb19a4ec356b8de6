/*
 * Folds the member record and later system messages into two flags, and answers from them whether
 * the viewer may speak. Both sources go through set(), which signals only a real change.
 */
#include "live_room/OwnStanding.h"

#include "room_channel/RoomEvents.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/prompts/PromptCenter.h"

namespace {

constexpr std::chrono::seconds kNoticeTime{1};

void notice(const QString& text) {
    // A message without text changes the standing silently.
    if (!text.isEmpty())
        ZRLiveTool::showTips(text, kNoticeTime);
}

} // namespace

void OwnStanding::recordArrived(bool controller, bool blacklisted) {
    set(controller, blacklisted);
}

void OwnStanding::messageArrived(const RoomSystemMessage& message) {
    switch (message.type) {
    // Becoming a controller also clears the blacklist flag, while a withdrawal leaves that flag as
    // it was.
    case RoomSystemMessage::MadeController:
        set(true, false);
        notice(message.message);
        break;
    case RoomSystemMessage::ControllerWithdrawn:
        set(false, blacklisted_);
        notice(message.message);
        break;
    case RoomSystemMessage::Blacklisted:
        // A blacklisted member is nobody's room controller.
        set(false, true);
        Alerts::showAlertWithMessage(kBlacklistedAlert, {}, {QStringLiteral("确定")});
        break;
    case RoomSystemMessage::BlacklistLifted:
        set(controller_, false);
        notice(message.message);
        break;
    default:
        break;
    }
}

bool OwnStanding::allowsSpeaking() const {
    if (!blacklisted_)
        return true;
    ZRLiveTool::showTips(kRefusal, kNoticeTime);
    return false;
}

void OwnStanding::set(bool controller, bool blacklisted) {
    // A repeated message stops here. Otherwise both flags are written before changed() goes out,
    // so listeners never read a half-made change.
    if (controller == controller_ && blacklisted == blacklisted_)
        return;
    controller_ = controller;
    blacklisted_ = blacklisted;
    emit changed();
}
