#include "wallet/withdrawal/ZRLiveCashModelViewController.h"

#include "account/ZRAdapter.h"
#include "account/ZRBindIngPhoneViewController.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/LinkOpener.h"
#include "platform/Permissions.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "wallet/withdrawal/ZRLiveCashAlipayViewController.h"

#include <QClipboard>
#include <QGuiApplication>

ZRLiveCashModelViewController::ZRLiveCashModelViewController(QString totalCash, QString payHttpLabel, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "CashModelView.qml"), parent), totalCash_(std::move(totalCash)),
      payHttpLabel_(std::move(payHttpLabel)) {
    setTitle(QStringLiteral("提现"));
}

void ZRLiveCashModelViewController::cashWeiXinBtnTag() {
    Permissions& permissions = Permissions::sharedInstance();
    switch (permissions.status(Permissions::Kind::Camera)) {
    case Permissions::Status::Granted:
        cameOkCashWeiXinBtnTag();
        break;
    case Permissions::Status::Denied:
        LinkOpener::sharedInstance().open(QUrl(QStringLiteral("app-settings:")));
        break;
    case Permissions::Status::NotDetermined:
        // Whatever the answer, the binding starts once it is given.
        permissions.request(Permissions::Kind::Camera, this, [this](bool) { cameOkCashWeiXinBtnTag(); });
        break;
    }
}

void ZRLiveCashModelViewController::cameOkCashWeiXinBtnTag() {
    ZRAdapter::sharedInstance().drawFromWithWeiXin();
}

void ZRLiveCashModelViewController::cashAlipayBtnTag() {
    if (!navigationStack())
        return;
    const auto user = ZRLiveLoginUser::loginUser();
    if (user && !user->mobile.isEmpty()) {
        navigationStack()->push(new ZRLiveCashAlipayViewController(totalCash_));
        return;
    }
    auto* bind = new ZRBindIngPhoneViewController(QStringLiteral("1"), totalCash_);
    bind->setWithdrawal([](const QString& totalCash) -> CKBaseViewController* {
        return new ZRLiveCashAlipayViewController(totalCash);
    });
    navigationStack()->push(bind);
}

void ZRLiveCashModelViewController::tapView() {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(kOfficialAccountSearch));
    Alerts::showAlertWithTitle(QStringLiteral("复制成功"),
                               QStringLiteral("点击微信右上角+号，“添加朋友” 粘贴并且收索，即可关注"),
                               [](int index) {
                                   if (index == 1)
                                       LinkOpener::sharedInstance().open(QUrl(QStringLiteral("weixin://")));
                               },
                               {QStringLiteral("取消"), QStringLiteral("去微信")});
}
