/*
 * Fills the me tab from the signed-in record first and from the member's profile once a stored or
 * a server copy arrives, and turns row taps into routes or pushed screens. Both copies run through
 * getUserInfoSuccess, which sets user_ for the header and rewrites the rows' texts. The rows have
 * to be set before a profile is asked for, since replies update them in place. hasProfile_ and
 * certificationSent_ steer the certification row: the first holds its taps back, the second keeps
 * a stored copy from undoing an application just sent.
 */
#include "profiles/me/ZRLiveMyViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "profiles/OwnProfile.h"
#include "profiles/lists/ZRMyFavouriteViewController.h"
#include "profiles/me/ZRUserGradeViewController.h"
#include "profiles/user/ZRLiveUserViewController.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/art/ArtCatalogue.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

constexpr std::chrono::seconds kSubmittedTip{2};

} // namespace

ZRLiveMyViewController::ZRLiveMyViewController(ZRLiveHttpClient& api, const QString& menuFile, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Profiles", "MineView.qml"), parent), api_(api) {
    setTitle(QStringLiteral("我"));
    // Runs ahead of the menu check, so the header has its member even without a menu; getUserInfo
    // below also needs the id set here.
    fromSignedInRecord();
    // Without its menu the tab stays empty and asks nothing.
    const auto sections = ZRLiveMineModel::sectionsFromFile(menuFile);
    if (!sections)
        return;
    rows_.setSections(*sections);
    // A failure here stays silent; viewDidAppear asks again with the tip on.
    getUserInfo(false);
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::userInfoDidChange, this, [this] {
        // The record goes first: getUserInfo asks by the memberid it sets, which may be a new
        // member's.
        fromSignedInRecord();
        getUserInfo(false);
    });
    // A WeChat binding, whether this tab's row or the income screen above it asked for it, leads on to the reader of
    // the web site's sign-in code.
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::weixinBindingSucceeded, this,
            [this] { ZRLiveAppEnvironment::sharedInstance().open(route::QRCodeReader{httpPayUrl_}); });
}

ZRLiveMyViewController::~ZRLiveMyViewController() = default;

void ZRLiveMyViewController::fromSignedInRecord() {
    // Until the profile comes, and wherever it says nothing, the header shows the signed-in record.
    const auto own = ZRLiveLoginUser::loginUser();
    if (!own)
        return;
    // Another member's profile is dropped whole, so that its progress, code and auth_url do not
    // serve the new one, and certificationTapped waits again. For the same member only the fields
    // below are overwritten.
    if (user_.user.memberid != own->memberid) {
        user_ = ZRMemberProfile{};
        hasProfile_ = false;
    }
    user_.user.memberid = own->memberid;
    user_.user.nickname = own->nickname;
    user_.user.avatar = own->avatar;
    user_.user.ytypevt = own->ytypevt;
    user_.user.level = own->level;
    emit userChanged();
}

void ZRLiveMyViewController::viewDidAppear() {
    if (rows_.rowCount() == 0)
        return;
    getUserInfo(true);
    getWallet();
}

void ZRLiveMyViewController::getUserInfo(bool tipOnFailure) {
    if (user_.user.memberid.isEmpty())
        return;
    api_.getMemberProfile(user_.user.memberid,
                          {.context = this,
                           .success = [this](const ZRMemberProfile& profile) { getUserInfoSuccess(profile, false); },
                           .failure =
                               [tipOnFailure](const ApiError&) {
                                   if (tipOnFailure)
                                       ZRLiveTool::showTips(kNetworkTip);
                               },
                           .cached = [this](const ZRMemberProfile& profile) { getUserInfoSuccess(profile, true); }});
}

// Keeps only payurl, which the QR code reader is opened with after a WeChat binding; a failed
// request leaves the last one in place.
void ZRLiveMyViewController::getWallet() {
    api_.getMyWallet(user_.user.memberid,
                     {.context = this,
                      .success = [this](const ZRWalletSummary& wallet) { httpPayUrl_ = wallet.payurl; },
                      .failure = [](const ApiError&) { ZRLiveTool::showTips(kNetworkTip); }});
}

void ZRLiveMyViewController::getUserInfoSuccess(const ZRMemberProfile& profile, bool cached) {
    // A reply for a member who is no longer the one signed in changes nothing.
    if (!profiles::isSignedInMember(profile.user.memberid))
        return;
    user_ = cached ? profiles::withOwnRecord(profile) : profile;
    // After pushLiveStartView a stored copy may still hold progress -1, which would open the
    // certification page again; it is forced to 0 until a server reply clears the flag.
    if (!cached)
        certificationSent_ = false;
    else if (certificationSent_)
        user_.progress = 0;
    hasProfile_ = true;
    // Hands on the profile as it came, not user_, so the forced progress is not passed along.
    profiles::keepOwnProfile(profile, !cached);
    emit userChanged();
    if (profile.hasGuards)
        rows_.setGuardList(profile.guards);
    rows_.update(Income,
                 [&](ZRLiveMineModel& row) { row.describeText = QString::asprintf("%0lld钻石", profile.diamond); });
    rows_.update(TopUp,
                 [&](ZRLiveMineModel& row) { row.describeText = QString::asprintf("%0lld金币", profile.goldcoin); });
    // Level 7 gives the picture name "v7"; the 0 in the format pads nothing, as no width follows
    // it.
    rows_.update(
        Grade, [&](ZRLiveMineModel& row) { row.describeImageName = QString::asprintf("v%0lld", profile.user.level); });
    // Without a name the row keeps its text, such as the 审核中 that pushLiveStartView wrote.
    if (!profile.truename.isEmpty())
        rows_.update(Certification, [&](ZRLiveMineModel& row) { row.describeText = profile.truename; });
    rows_.update(Talent, [&](ZRLiveMineModel& row) { row.describeText = talentText(profile); });
}

// State 0 shows the type name from the profile itself; a state outside -1 to 2 gives an empty
// text.
QString ZRLiveMyViewController::talentText(const ZRMemberProfile& user) {
    switch (user.master_progress) {
    case -1:
        return QStringLiteral("未提交申请");
    case 0:
        return user.ytypename;
    case 1:
        return QStringLiteral("申请中");
    case 2:
        return QStringLiteral("申请失败");
    default:
        return {};
    }
}

void ZRLiveMyViewController::tapMineHeadView() {
    if (!navigationStack() || user_.user.memberid.isEmpty())
        return;
    navigationStack()->push(new ZRLiveUserViewController(api_, user_.user.memberid, user_.user));
}

void ZRLiveMyViewController::didSelectRow(int cellIndex) {
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    // Index 32, for one, is row 2 of section 3. The two pushed screens need a navigation stack and
    // do nothing without one, while the routes go through the environment. An index with no case
    // is ignored.
    switch (cellIndex) {
    case Guards:
        environment.open(route::GuardList{user_.user.memberid});
        break;
    case Income:
        environment.open(route::Income{});
        break;
    case TopUp:
        environment.open(route::TopUp{});
        break;
    case WeChatBinding:
        environment.open(route::WithdrawalBinding{});
        break;
    case Favourites:
        if (navigationStack())
            navigationStack()->push(new ZRMyFavouriteViewController(api_));
        break;
    case Grade:
        if (navigationStack())
            navigationStack()->push(new ZRUserGradeViewController(api_));
        break;
    case Certification:
        certificationTapped();
        break;
    case Talent:
        environment.open(route::TalentPage{});
        break;
    case RoomControllers:
        environment.open(route::RoomControllers{});
        break;
    case Settings:
        environment.open(route::Settings{});
        break;
    default:
        break;
    }
}

void ZRLiveMyViewController::certificationTapped() {
    // Until the profile has come, the state of the certification is not known: the row waits for it.
    if (!hasProfile_)
        return;
    // Code 3 opens the page whatever progress says.
    if (user_.progress == -1 || user_.progress == 2 || user_.code == 3) {
        // The page says when the application is in; going live comes next.
        QPointer<ZRLiveMyViewController> screen(this);
        // The page may answer after this screen is gone; the QPointer is null by then and the
        // answer is dropped.
        ZRLiveAppEnvironment::sharedInstance().open(route::Certification{QUrl(user_.auth_url), [screen] {
                                                                             if (screen)
                                                                                 screen->pushLiveStartView();
                                                                         }});
        // Leaving here keeps code 3 with progress 0 from showing the tip as well.
        return;
    }
    if (user_.progress == 0)
        ZRLiveTool::showTips(QStringLiteral("资料已提交，请等待审核..."), kSubmittedTip);
}

// The text holds until the next profile arrives, when talentText writes the row anew.
void ZRLiveMyViewController::ApplyTalentShowSuccess() {
    rows_.update(Talent, [](ZRLiveMineModel& row) { row.describeText = QStringLiteral("申请中"); });
}

void ZRLiveMyViewController::pushLiveStartView() {
    rows_.update(Certification, [](ZRLiveMineModel& row) { row.describeText = QStringLiteral("审核中"); });
    // The local state moves along with the row's text, without waiting for a new profile; the flag
    // below then holds it against a stored copy.
    user_.progress = 0;
    certificationSent_ = true;
    ZRLiveAppEnvironment::sharedInstance().open(route::GoingLive{QString()});
}
