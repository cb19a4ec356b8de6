#include "share_settings/settings/ZRFeedbackViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "platform/DeviceFacts.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveTool.h"

#include <QRegularExpression>

ZRFeedbackViewController::ZRFeedbackViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.ShareSettings", "FeedbackView.qml"), parent), api_(api) {
    setTitle(localizedText("意见反馈"));
}

void ZRFeedbackViewController::setInfoText(const QString& text) {
    if (text == infoText_)
        return;
    infoText_ = text;
    emit textsChanged();
}

void ZRFeedbackViewController::setContact(const QString& text) {
    if (text == contact_)
        return;
    contact_ = text;
    emit textsChanged();
}

bool ZRFeedbackViewController::isMatchEmail(const QString& text) {
    static const QRegularExpression email(
        QStringLiteral(R"(\b([a-zA-Z0-9%_.+\-]+)@([a-zA-Z0-9.\-]+?\.[a-zA-Z]{2,6})\b)"));
    return email.match(text).hasMatch();
}

bool ZRFeedbackViewController::isMatchQQ(const QString& text) {
    static const QRegularExpression qq(QStringLiteral(R"(^[1-9](\d){4,9}$)"));
    return qq.match(text).hasMatch();
}

bool ZRFeedbackViewController::isMobileNumber(const QString& text) {
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)")),
        QRegularExpression(QStringLiteral(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\d)\d{7}$)")),
        QRegularExpression(QStringLiteral(R"(^1(3[0-2]|5[256]|8[56])\d{8}$)")),
        QRegularExpression(QStringLiteral(R"(^1((33|53|8[09])[0-9]|349)\d{7}$)")),
    };
    return std::any_of(std::begin(patterns), std::end(patterns),
                       [&](const QRegularExpression& pattern) { return pattern.match(text).hasMatch(); });
}

QString ZRFeedbackViewController::composed(const QString& contact, const QString& feedback, bool* contactValid) {
    QString prefix;
    bool valid = true;
    if (contact.isEmpty())
        prefix.clear();
    else if (isMatchEmail(contact))
        prefix = QStringLiteral("email:%1").arg(contact);
    else if (isMatchQQ(contact))
        prefix = QStringLiteral("QQ:%1").arg(contact);
    else if (isMobileNumber(contact))
        prefix = QStringLiteral("phone:%1").arg(contact);
    else
        valid = false;
    if (contactValid)
        *contactValid = valid;
    return QStringLiteral("%1 内容：%2").arg(prefix, feedback);
}

void ZRFeedbackViewController::sendInfo() {
    if (sending_)
        return;
    setLift(0);
    if (infoText_.isEmpty()) {
        ZRLiveTool::showTips(localizedText("请输入反馈内容"), kTipDuration);
        return;
    }
    bool contactValid = false;
    const QString content = composed(contact_, infoText_, &contactValid);
    if (!contactValid) {
        ZRLiveTool::showTips(localizedText("请输入正确的联系方式"), kTipDuration);
        return;
    }
    feedBackMessage(content);
}

void ZRFeedbackViewController::feedBackMessage(const QString& content) {
    sending_ = true;
    emit sendingChanged();
    // Nothing on the screen, a second 发送 included, takes a tap until the answer is in.
    setUserInteractionEnabled(false);
    api_.feedbackWithContent(content, 0, {}, contact_,
                             {.context = this,
                              .success =
                                  [this](const Done&) {
                                      sending_ = false;
                                      emit sendingChanged();
                                      setUserInteractionEnabled(true);
                                      ZRLiveTool::showTips(localizedText("反馈成功"), kTipDuration);
                                      dismiss();
                                  },
                              .failure =
                                  [this](const ApiError&) {
                                      sending_ = false;
                                      emit sendingChanged();
                                      setUserInteractionEnabled(true);
                                      ZRLiveTool::showTips(localizedText("反馈失败"), kTipDuration);
                                  }});
}

void ZRFeedbackViewController::textFieldDidBeginEditing() {
    const int height = DeviceFacts::sharedInstance().screenSize.height();
    setLift(height <= 480 ? 180 : height <= 568 ? 100 : 0);
}

void ZRFeedbackViewController::touchesBegan() {
    setLift(0);
}

void ZRFeedbackViewController::setLift(int lift) {
    if (lift == lift_)
        return;
    lift_ = lift;
    emit liftChanged();
}
