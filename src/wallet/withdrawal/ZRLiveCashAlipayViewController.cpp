/*
 * Runs the form that withdraws to Alipay. Edits go into texts_ and move the flags that enable the
 * buttons, sms_ sends the code, and the submit step checks the amount, places the order and goes
 * back on success. The view hears of every change through the one signal changed, which also
 * passes on the changes of sms_. A refused amount is cleared and switches submit off until a
 * further edit switches it on again.
 */
#include "wallet/withdrawal/ZRLiveCashAlipayViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "wallet/WalletText.h"

namespace {

constexpr int kEditingOffset = 30;

} // namespace

ZRLiveCashAlipayViewController::ZRLiveCashAlipayViewController(QString totalCashString, ZRLiveHttpClient* api,
                                                               QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "CashAlipayView.qml"), parent),
      api_(api ? *api : ZRLiveHttpClient::sharedInstance()), totalCashString_(std::move(totalCashString)),
      sms_(SmsCodeRequest::Purpose::ResetPassword) {
    setTitle(QStringLiteral("提现到支付宝"));
    if (const auto user = ZRLiveLoginUser::loginUser()) {
        sms_.setPhone(user->mobile);
        // The area is set only when the account has a country; otherwise sms_ keeps its own.
        if (!user->country.isEmpty())
            sms_.setArea(user->country, {});
    }
    connect(&sms_, &SmsCodeRequest::changed, this, &ZRLiveCashAlipayViewController::changed);
}

QString ZRLiveCashAlipayViewController::mobile() const {
    const auto user = ZRLiveLoginUser::loginUser();
    return user ? user->mobile : QString();
}

// The rules look at the texts as they were before this edit; the new text is only in the argument
// until the last step.
void ZRLiveCashAlipayViewController::textChanging(Field field, const QString& text) {
    const QString& account = texts_[static_cast<int>(Field::Account)];
    const QString& name = texts_[static_cast<int>(Field::Name)];
    const QString& amount = texts_[static_cast<int>(Field::Amount)];
    const QString& code = texts_[static_cast<int>(Field::Code)];
    // Met by an edit of the name while account and amount are already filled.
    if (field == Field::Name && !text.isEmpty() && !account.isEmpty() && !amount.isEmpty())
        codeRuleMet_ = true;
    if (!account.isEmpty() && !name.isEmpty()) {
        // The order of the two tests matters. Clearing a code "1" finds the old code still stored,
        // so this test sets the flag to true and the next one, seeing the empty new text, sets it
        // to false.
        if ((field == Field::Code && !text.isEmpty()) || !code.isEmpty())
            submitEnabled_ = true;
        if (field == Field::Code && text.isEmpty())
            submitEnabled_ = false;
    }
    // Stored last because the references above point into texts_; stored earlier, the rules would
    // take the new text for the old one.
    texts_[static_cast<int>(field)] = text;
    emit changed();
}

void ZRLiveCashAlipayViewController::textFieldDidBeginEditing(Field field) {
    // Going back into the amount with a code already typed enables submit again, which is the way
    // out after refuseAmount(). The other fields shift the content instead.
    if (field == Field::Amount) {
        if (!texts_[static_cast<int>(Field::Code)].isEmpty())
            submitEnabled_ = true;
    } else {
        contentOffset_ = kEditingOffset;
    }
    emit changed();
}

void ZRLiveCashAlipayViewController::verificationBtnTag() {
    // A missing number gets past this test even while the button is disabled, so the user is told
    // of it.
    if (!isCodeEnabled() && !mobile().isEmpty())
        return;
    // The one SMS-code form: "手机号不能为空" without a number, else the code, the countdown and its tips.
    sms_.send();
}

// Serves the checks made before sending as well as failed orders, and emits changed itself, so
// callers need not.
void ZRLiveCashAlipayViewController::refuseAmount(const QString& tip) {
    texts_[static_cast<int>(Field::Amount)].clear();
    submitEnabled_ = false;
    emit changed();
    ZRLiveTool::showTips(tip);
}

void ZRLiveCashAlipayViewController::cashAlipayBtnTag() {
    if (!isSubmitEnabled())
        return;
    // Digits alone, above 0: "1+999", "12.5", "-5" and "" are never sent.
    const std::optional<qint64> yuan = wallet_text::wholeYuan(amount());
    if (!yuan) {
        refuseAmount(QStringLiteral("请输入正确的提现金额"));
        return;
    }
    // Rounded down to whole yuan: with "99.9" available, 99 passes and 100 is refused. A negative
    // total or text that is no number counts as 0, which refuses every amount.
    const qint64 withdrawable = static_cast<qint64>(std::floor(std::max(0.0, totalCashString_.toDouble())));
    if (*yuan > withdrawable) {
        refuseAmount(QStringLiteral("您的余额不足,请重新输入"));
        return;
    }
    const auto user = ZRLiveLoginUser::loginUser();
    // Set before the request goes out; both replies clear it first, so the form does not stay in
    // the sending state.
    submitting_ = true;
    emit changed();
    // The amount is sent multiplied by 100: 50 yuan goes out as "5000".
    api_.getCreateOutpourOrder(user ? user->memberid : QString(),
                               {.account = text(Field::Account),
                                .openid = QStringLiteral("0"),
                                .outtype = QStringLiteral("0"),
                                .outmoney = QString::number(*yuan * 100),
                                .realname = text(Field::Name),
                                .mobile = user ? user->mobile : QString(),
                                .checkcode = text(Field::Code)},
                               {.context = this,
                                .success =
                                    [this](const QString& msg) {
                                        submitting_ = false;
                                        emit changed();
                                        ZRLiveTool::showTips(msg);
                                        // Returns to the screen just above the root, however many
                                        // lie between: from a stack of four, the controllers at
                                        // index 2 and 3 go. With a single controller there is no
                                        // index 1, so nothing is popped.
                                        if (NavigationStack* stack = navigationStack();
                                            stack && stack->controllers().size() > 1)
                                            stack->popTo(stack->controllers().at(1));
                                    },
                                .failure =
                                    [this](const ApiError& error) {
                                        submitting_ = false;
                                        if (error.kind != ApiError::Kind::Server) {
                                            // What did not get through says so, rather than an empty tip.
                                            refuseAmount(QStringLiteral("操作未能完成，请检查网络"));
                                            return;
                                        }
                                        // A server error with status 0 clears the amount and shows
                                        // the server's message. Any other status keeps the amount
                                        // and the submit flag, so the user can send again without
                                        // retyping.
                                        if (error.status == 0) {
                                            refuseAmount(error.message);
                                            return;
                                        }
                                        emit changed();
                                        ZRLiveTool::showTips(error.message);
                                    }});
}
