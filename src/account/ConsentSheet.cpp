/*
 * Presents the question that OutsideServices is currently asking and passes the user's answer
 * back. It reads the service, the purpose and the asking state from there on each call, and one
 * change signal tells the view to read them again.
 */
#include "account/ConsentSheet.h"

#include "platform/OutsideServices.h"

ConsentSheet::ConsentSheet() {
    connect(&OutsideServices::sharedInstance(), &OutsideServices::askingChanged, this, &ConsentSheet::changed);
}

bool ConsentSheet::isAsking() const {
    return OutsideServices::sharedInstance().isAsking();
}

QString ConsentSheet::serviceName() const {
    // The pending service is a plain int, so the enum values are cast to match it; a value outside
    // these cases gives an empty name.
    switch (OutsideServices::sharedInstance().pendingService()) {
    case static_cast<int>(OutsideServices::Kind::Weibo):
        return QStringLiteral("微博");
    case static_cast<int>(OutsideServices::Kind::WeChat):
        return QStringLiteral("微信");
    case static_cast<int>(OutsideServices::Kind::QQ):
        return QStringLiteral("QQ");
    case static_cast<int>(OutsideServices::Kind::Sibling):
        return QStringLiteral("砚禾集");
    case static_cast<int>(OutsideServices::Kind::Alipay):
        return QStringLiteral("支付宝");
    default:
        return {};
    }
}

QString ConsentSheet::purpose() const {
    return OutsideServices::sharedInstance().pendingPurpose();
}

void ConsentSheet::agree() {
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
}

void ConsentSheet::cancel() {
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Cancelled));
}
