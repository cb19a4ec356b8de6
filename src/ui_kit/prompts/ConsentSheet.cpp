#include "ui_kit/prompts/ConsentSheet.h"

#include "platform/OutsideServices.h"

namespace {

// A window may stand without the platform's outside services (the kit's own test windows): then nothing asks.
OutsideServices* services() {
    return OutsideServices::hasSharedInstance() ? &OutsideServices::sharedInstance() : nullptr;
}

} // namespace

ConsentSheet::ConsentSheet() {
    if (OutsideServices* outside = services())
        connect(outside, &OutsideServices::askingChanged, this, &ConsentSheet::changed);
}

bool ConsentSheet::isAsking() const {
    return services() && services()->isAsking();
}

QString ConsentSheet::serviceName() const {
    if (!services())
        return {};
    switch (services()->pendingService()) {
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
    return services() ? services()->pendingPurpose() : QString();
}

void ConsentSheet::agree() {
    if (services())
        services()->answer(static_cast<int>(OutsideServices::Answer::Agreed));
}

void ConsentSheet::cancel() {
    if (services())
        services()->answer(static_cast<int>(OutsideServices::Answer::Cancelled));
}
