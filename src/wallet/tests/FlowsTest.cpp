/*
 * Drives whole wallet journeys through the screens against a backend that the tests can stop and
 * start: top-up, exchange, income, withdrawal and its records. A test signs a member in, pushes a
 * screen on the fixture's stack, calls what a tap would call and waits until the screen or the
 * wallet shows the outcome. Balances are read before and after, so a request sent twice shows up
 * as a wrong sum. Later steps build on the balance, queue and panels that earlier ones left, so
 * their order matters.
 */
#include "account/ZRBindIngPhoneViewController.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "wallet/income/ZRExchangeCoinViewController.h"
#include "wallet/income/ZRMyIncomeViewController.h"
#include "wallet/tests/WalletTest.h"
#include "wallet/topup/ZRRechargeViewController.h"
#include "wallet/withdrawal/ZRLiveCashAlipayViewController.h"
#include "wallet/withdrawal/ZRLiveCashModelViewController.h"
#include "wallet/withdrawal/ZRLiveTopupViewController.h"

#include <QPointer>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// The viewer signs in to top up and is the giver in give(); the anchor receives, exchanges and
// withdraws.
const QString kViewer = "13800000005";
const QString kAnchor = "13800000001";

/// A screen under the wallet's, as a room or the me tab is.
class Opener : public CKBaseViewController {
public:
    Opener() : CKBaseViewController(QUrl()) {}
};

// Keeps an Opener at the bottom of the stack, so a stack back at one controller means the wallet's
// screen has closed. The stack belongs to the derived class and is therefore destroyed before the
// base's client and platform, which its screens were given.
class Flows : public WalletTest {
protected:
    Flows() : stack(new Opener()) { stack.setShown(true); }

    // Hands back the pushed pointer with its own type, so a test can go on calling the screen's
    // own methods.
    template <typename Screen>
    Screen* open(Screen* screen) {
        stack.push(screen, false);
        return screen;
    }

    // A figure missing from the wallet reads as -1, so it cannot pass for a balance of zero.
    qint64 coins() { return static_cast<qint64>(wallet().goldcoin.value_or(-1)); }
    qint64 diamonds() { return static_cast<qint64>(wallet().diamond.value_or(-1)); }

    NavigationStack stack;
};

TEST_F(Flows, ATopUpFromARoomIsConfirmedCreditedOnceAndReturnsToTheRoom) {
    signIn(kViewer);
    const qint64 before = coins();
    auto* recharge = open(new ZRRechargeViewController(*client, platform.store, true));
    // The products arrive after the push, so the rows may be read only once all six are there.
    ASSERT_TRUE(waitUntil([&] { return recharge->products()->rowCount() == 6; }));
    EXPECT_EQ(recharge->balance(), QString::number(before));
    EXPECT_EQ(recharge->products()->getDataAt(0).toMap().value("coins"), "60金币");
    EXPECT_EQ(recharge->products()->getDataAt(0).toMap().value("price"), "￥6元");
    EXPECT_EQ(recharge->products()->getDataAt(0).toMap().value("sale"), "") << "no bonus, no sale text";
    EXPECT_EQ(recharge->products()->getDataAt(3).toMap().value("sale"), "多送100金币");

    // A cancel on the sheet: the tip, and the overlay goes.
    recharge->didSelectRow(0);
    EXPECT_TRUE(recharge->isBusy());
    ASSERT_TRUE(waitUntil([&] { return platform.store.isAsking(); }));
    EXPECT_EQ(platform.store.productTitle(), "60金币");
    platform.store.cancel();
    ASSERT_TRUE(waitUntil([&] { return !recharge->isBusy(); }));
    EXPECT_TRUE(tips.contains("您已取消交易"));
    EXPECT_TRUE(platform.store.transactions().isEmpty()) << "a failed transaction is finished";

    // Confirmed: credited once, and the screen closes back to the room.
    QSignalSpy ended(&*centre, &ZRLiveNotificationCenter::purchaseEnded);
    // Made after the cancelled attempt, so its count covers the confirmed purchase alone.
    recharge->didSelectRow(0);
    // Row 1 is worth 300 coins: if this second tap went through as well, or in place of the first,
    // the sum below would not be 60 more.
    recharge->didSelectRow(1);
    ASSERT_TRUE(waitUntil([&] { return platform.store.isAsking(); }));
    platform.store.confirm();
    ASSERT_TRUE(waitUntil([&] { return stack.controllers().size() == 1; }));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended.first().first().toBool());
    EXPECT_TRUE(tips.contains("购买成功"));
    EXPECT_EQ(coins(), before + 60) << "one tap's purchase, once";
    EXPECT_TRUE(platform.store.transactions().isEmpty());
}

TEST_F(Flows, APaymentWhoseUploadWasCutIsCreditedOnceWhenBothComeBack) {
    signIn(kViewer);
    const qint64 before = coins();
    auto* recharge = open(new ZRRechargeViewController(*client, platform.store, false));
    ASSERT_TRUE(waitUntil([&] { return recharge->products()->rowCount() == 6; }));

    // The backend goes down after the store took the payment and before the upload.
    platform.store.setCheckout(
        [this](const Store::Transaction& transaction, const std::function<void(const Store::Checked&)>& done) {
            PurchaseObserver::checkoutAt(*client, &platform.store)(transaction,
                                                                   [this, done](const Store::Checked& checked) {
                                                                       // Killed before done is called, because done is what
                                                                       // lets the payment become purchased and its upload
                                                                       // start. In the other order the upload could still
                                                                       // get through.
                                                                       backend->kill();
                                                                       done(checked);
                                                                   });
        });
    recharge->didSelectRow(1);
    ASSERT_TRUE(waitUntil([&] { return platform.store.isAsking(); }));
    platform.store.confirm();
    ASSERT_TRUE(waitUntil([&] { return tips.contains("验证失败"); }, 20s));
    EXPECT_FALSE(recharge->isBusy()) << "a failed upload ends the attempt on the screen";
    // One payment must still be queued, both for the first() below and because it is all that the
    // next run has to go by.
    ASSERT_EQ(platform.store.transactions().size(), 1);
    EXPECT_EQ(platform.store.transactions().first().state, Store::State::Purchased);

    // Both start again: the backend on its data, the application with a store read from its file.
    stack.popToRoot(false);
    // The screens were popped first, as they were given this client.
    stopClient();
    // The backend is up and the queue reloaded before the new client starts, so the waiting
    // purchase is found and its upload gets an answer.
    ASSERT_TRUE(backend->start(kBackendStart));
    platform.store.reload();
    startClient();
    ASSERT_TRUE(waitUntil([&] { return platform.store.transactions().isEmpty(); }, 20s));
    // Row 1 once: had the cut upload and the repeated one both counted, this would be 600.
    EXPECT_EQ(coins(), before + 300);
    EXPECT_EQ(audit(true), QStringList());
}

TEST_F(Flows, APaidPurchaseWaitingInTheQueueGoesFirstAndAPutOffOneFreesTheScreen) {
    signIn(kViewer);
    const qint64 before = coins();
    auto* recharge = open(new ZRRechargeViewController(*client, platform.store, false));
    ASSERT_TRUE(waitUntil([&] { return recharge->products()->rowCount() == 6; }));

    // Waiting for someone's approval: the overlay goes rather than stay for ever.
    platform.store.deferNext();
    recharge->didSelectRow(0);
    ASSERT_TRUE(waitUntil([&] { return platform.store.isAsking(); }));
    platform.store.confirm();
    ASSERT_TRUE(waitUntil([&] { return !recharge->isBusy(); }));
    ASSERT_EQ(platform.store.transactions().size(), 1);
    EXPECT_EQ(platform.store.transactions().first().state, Store::State::Deferred);

    // Approved while the observer is away, it is paid and waits in the queue; a tap on any product sends its
    // receipt again and makes no new order.
    observer.reset();
    platform.store.approveDeferred(platform.store.transactions().first().identifier);
    // first() needs a queue that is not empty; the deferred payment stays in it because nobody is
    // there to finish it.
    ASSERT_TRUE(waitUntil([&] { return platform.store.transactions().first().state == Store::State::Purchased; }));
    recharge->didSelectRow(4);
    EXPECT_TRUE(tips.contains("上一个订单正在处理"));
    EXPECT_FALSE(platform.store.isAsking());
    ASSERT_TRUE(waitUntil([&] { return platform.store.transactions().isEmpty(); }));
    // The 60 coins belong to the waiting order from row 0, not to row 4, which was only the tap
    // that set it going.
    EXPECT_EQ(coins(), before + 60);
}

TEST_F(Flows, AnExchangeIsConfirmedOnceSentOnceAndItsRefusalOffersARetry) {
    signIn(kAnchor);
    // The gift gives the anchor diamonds to spend. Both balances are read after it, so it takes no
    // part in the differences checked below.
    give(kViewer, ZRLiveLoginUser::loginUser()->memberid, 50);
    const qint64 coinsBefore = coins();
    const qint64 diamondsBefore = diamonds();
    auto* exchange = open(new ZRExchangeCoinViewController(&*client));
    ASSERT_TRUE(waitUntil([&] { return exchange->items()->rowCount() == 4; }));
    EXPECT_EQ(exchange->balance(), QString::number(diamondsBefore));
    EXPECT_EQ(exchange->items()->getDataAt(1).toMap().value("coins"), "100金币");

    // Cancelling sends nothing and lets the list be tapped again.
    exchange->didSelectRow(0);
    ASSERT_TRUE(exchange->confirmPanel());
    EXPECT_FALSE(exchange->isTableEnabled());
    exchange->confirmPanel()->finishButtonTag(ZRSystemWarnView::kCancel);
    // A panel answers when its fade is over, so the list stays off until that time has passed.
    advance(WalletPanel::kFade);
    EXPECT_TRUE(exchange->isTableEnabled());
    // The screen holds the panel through a QPointer, which turns null when the panel object is
    // deleted. That comes later than the answer, hence a wait and not a plain check.
    ASSERT_TRUE(waitUntil([&] { return !exchange->confirmPanel(); }));

    // Two taps on "确定" answer once; one exchange goes.
    exchange->didSelectRow(0);
    exchange->confirmPanel()->finishButtonTag(ZRSystemWarnView::kConfirm);
    exchange->confirmPanel()->finishButtonTag(ZRSystemWarnView::kConfirm);
    advance(WalletPanel::kFade);
    EXPECT_TRUE(exchange->isBusy());
    ASSERT_TRUE(waitUntil([&] { return exchange->resultPanel() != nullptr; }));
    EXPECT_TRUE(exchange->resultPanel()->isSuccess());
    EXPECT_EQ(exchange->resultPanel()->notes(), "兑换成功");
    // Row 0 costs 10 diamonds and brings 10 coins, and the new balance is on the screen together
    // with the result.
    EXPECT_EQ(exchange->balance(), QString::number(diamondsBefore - 10));
    // After a success this tag just closes the panel; if it sent the exchange again, another 10
    // coins would follow.
    exchange->resultPanel()->finishButtonTag(ZRPaySuccessOrFailView::kRetry);
    advance(WalletPanel::kFade);
    EXPECT_EQ(coins(), coinsBefore + 10);

    // More than the balance: the server's texts, and "再试一次" live once through its dismissal.
    ASSERT_TRUE(waitUntil([&] { return !exchange->resultPanel(); }));
    exchange->didSelectRow(3);
    exchange->confirmPanel()->finishButtonTag(ZRSystemWarnView::kConfirm);
    advance(WalletPanel::kFade);
    ASSERT_TRUE(waitUntil([&] { return exchange->resultPanel() != nullptr; }));
    // Guarded: the retry's panel may be made where the refusal's, deleted by then, was.
    const QPointer<ZRPaySuccessOrFailView> refused = exchange->resultPanel();
    EXPECT_FALSE(refused->isSuccess());
    EXPECT_EQ(refused->notes(), "钻石不足");
    refused->finishButtonTag(ZRPaySuccessOrFailView::kRetry);
    refused->finishButtonTag(ZRPaySuccessOrFailView::kRetry);
    advance(WalletPanel::kFade);
    EXPECT_TRUE(exchange->isBusy()) << "the retry goes at once, without asking again";
    // While the refused panel lives, both pointers are equal and the wait goes on. Once it is
    // deleted, refused is null and differs from the new panel, even one made at the same address.
    ASSERT_TRUE(waitUntil([&] { return exchange->resultPanel() && exchange->resultPanel() != refused; }));
    EXPECT_EQ(coins(), coinsBefore + 10);
    // Neither the refusal nor its retry moved anything: 10 coins gained and 10 diamonds spent are
    // still those of the first exchange.
    EXPECT_EQ(diamonds(), diamondsBefore - 10);
}

TEST_F(Flows, TheIncomePageOpensOnceWeChatIsBoundAndLeadsToTheAlipayForm) {
    signIn(kAnchor);
    give(kViewer, ZRLiveLoginUser::loginUser()->memberid, 1500);
    auto* income = open(new ZRMyIncomeViewController(&*client));
    // The header is closed both before and after this first load, so it cannot tell that the reply
    // has come; the footer flag can.
    ASSERT_TRUE(waitUntil([&] { return income->isFooterBuilt(); }));
    EXPECT_FALSE(income->isHeaderOpen());
    EXPECT_EQ(income->drawTitle(), "微信授权");
    EXPECT_TRUE(income->rows().isEmpty());

    // The binding goes through the outside services' consent sheet.
    income->drawBth();
    ASSERT_TRUE(OutsideServices::sharedInstance().isAsking());
    // Listens before the consent is answered, so the signal cannot come unseen.
    QSignalSpy bound(&*adapter, &ZRAdapter::bindWeixinSucceeded);
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
    ASSERT_TRUE(waitUntil([&] { return bound.count() == 1; }));
    // The page stayed on top while the account was bound, so no new appearance reloads it and the
    // test asks for the load itself.
    income->getData();
    ASSERT_TRUE(waitUntil([&] { return income->isHeaderOpen(); }));
    EXPECT_EQ(income->drawTitle(), "提现");
    EXPECT_EQ(income->rows(), QStringList{"提现记录"});
    EXPECT_FALSE(income->cash().isEmpty());

    income->drawBth();
    auto* choice = qobject_cast<ZRLiveCashModelViewController*>(stack.top());
    ASSERT_TRUE(choice);
    // What travels to the withdrawal screens is exchangeday, not the cash balance shown in the
    // header.
    EXPECT_EQ(choice->totalCash(), income->exchangeday());

    // The WeChat route passes the camera's gate: denied, it binds nothing; never asked, it binds after the answer.
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Denied);
    choice->cashWeiXinBtnTag();
    // Lets queued events run first; otherwise the check would pass merely because a sheet had no
    // time to open.
    drainEvents();
    EXPECT_FALSE(OutsideServices::sharedInstance().isAsking());
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::NotDetermined);
    choice->cashWeiXinBtnTag();
    ASSERT_TRUE(waitUntil([] { return OutsideServices::sharedInstance().isAsking(); }));
    // Answers the sheet, so that none is left open during the Alipay steps.
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Cancelled));

    choice->cashAlipayBtnTag();
    auto* form = qobject_cast<ZRLiveCashAlipayViewController*>(stack.top());
    ASSERT_TRUE(form) << "a member with a phone goes straight to the form";
    EXPECT_EQ(form->totalCashString(), income->exchangeday());

    // One without a phone binds one first, and goes on to the form with the same amount.
    stack.pop(false);
    // The phone is cleared on a copy of the signed-in record, which takes effect once archiver has
    // stored it; that has to happen before the tap that looks for a phone.
    ZRLiveLoginUser record = *ZRLiveLoginUser::loginUser();
    record.mobile.clear();
    ASSERT_TRUE(record.archiver());
    choice->cashAlipayBtnTag();
    auto* bind = qobject_cast<ZRBindIngPhoneViewController*>(stack.top());
    ASSERT_TRUE(bind);
}

TEST_F(Flows, TheAlipayFormSendsWholeYuanOnceAndListsTheWithdrawal) {
    signIn(kAnchor);
    give(kViewer, ZRLiveLoginUser::loginUser()->memberid, 1500);
    const qint64 diamondsBefore = diamonds();
    const QString withdrawable = wallet().exchangeday;
    auto* form = open(new ZRLiveCashAlipayViewController(withdrawable, &*client));
    using Field = ZRLiveCashAlipayViewController::Field;

    // The code button waits for account and amount before the name; the submit for the code.
    form->textChanging(Field::Name, "王");
    form->textChanging(Field::Account, "alipay@example.com");
    form->textChanging(Field::Amount, "1");
    EXPECT_FALSE(form->isCodeEnabled()) << "the name came first";
    // The first edit of the name came while account and amount were empty. This one finds both
    // filled in, which turns the code button on.
    form->textChanging(Field::Name, "王小明");
    EXPECT_TRUE(form->isCodeEnabled());
    form->verificationBtnTag();
    EXPECT_EQ(form->codeTitle(), "60秒后重发");
    EXPECT_FALSE(form->isCodeEnabled());
    const QString code = smsCode(kAnchor);
    form->textChanging(Field::Code, code);
    EXPECT_TRUE(form->isSubmitEnabled());
    form->textChanging(Field::Code, "");
    EXPECT_FALSE(form->isSubmitEnabled());
    form->textChanging(Field::Code, code);

    // What is not whole yuan, or is more than may go today, never leaves the form.
    const QString above = QString::number(withdrawable.toLongLong() + 1);
    for (const QString& amount : {QString("1+999"), QString("12.5"), QString("-5"), QString(""), above}) {
        // Cleared in each round, so a tip found below belongs to this amount and not to the one
        // before.
        tips.clear();
        form->textChanging(Field::Amount, amount);
        form->textFieldDidBeginEditing(Field::Amount);
        form->cashAlipayBtnTag();
        // A refusal also empties the field. For the amount "" this check holds anyway, and the tip
        // is what shows the refusal.
        EXPECT_TRUE(form->amount().isEmpty()) << amount.toStdString();
        EXPECT_FALSE(tips.isEmpty()) << amount.toStdString();
    }
    EXPECT_EQ(diamonds(), diamondsBefore);

    form->textChanging(Field::Amount, "150");
    form->textFieldDidBeginEditing(Field::Amount);
    form->cashAlipayBtnTag();
    form->cashAlipayBtnTag();
    EXPECT_FALSE(form->isSubmitEnabled()) << "one order is out";
    // Ten diamonds go for one yuan, so 150 yuan take 1500; a second order from the double tap
    // would ask for 1500 more.
    ASSERT_TRUE(waitUntil([&] { return diamonds() == diamondsBefore - 1500; }));
    ASSERT_TRUE(waitUntil([&] { return form->isSubmitEnabled(); }));
    // Read again once the form is free: the wait above ends as soon as the sum fits, and a second
    // order could still have followed.
    EXPECT_EQ(diamonds(), diamondsBefore - 1500) << "one withdrawal";

    auto* records = open(new ZRLiveTopupViewController(&*client));
    ASSERT_TRUE(waitUntil([&] { return records->records()->rowCount() == 1; }));
    const QVariantMap row = records->records()->getDataAt(0).toMap();
    EXPECT_EQ(row.value("amount"), "提现150元");
    EXPECT_EQ(row.value("state"), "提现中");
    EXPECT_FALSE(records->showsEmptyState());

    // An order that does not get through says so.
    backend->stop();
    // Emptied so that the wait ends on this order's tip and not on one left from the steps above.
    tips.clear();
    form->textChanging(Field::Amount, "100");
    form->textFieldDidBeginEditing(Field::Amount);
    form->cashAlipayBtnTag();
    ASSERT_TRUE(waitUntil([&] { return !tips.isEmpty(); }, 20s));
    EXPECT_EQ(tips.last(), "操作未能完成，请检查网络");
}

TEST_F(Flows, TheRecordListShowsItsPictureOnlyForAnEmptyAnswer) {
    signIn(kViewer);
    auto* records = open(new ZRLiveTopupViewController(&*client));
    ASSERT_TRUE(waitUntil([&] { return records->showsEmptyState(); }));
    backend->stop();
    auto* failed = open(new ZRLiveTopupViewController(&*client));
    // The flag is false before any answer too, so it means something only after the tip shows that
    // the load has failed.
    ASSERT_TRUE(waitUntil([&] { return tips.contains("网络不给力稍后再试"); }, 20s));
    EXPECT_FALSE(failed->showsEmptyState());
}

} // namespace
