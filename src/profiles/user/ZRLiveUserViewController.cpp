/*
 * Runs a member's page: it draws what the opener already knows, then corrects that from a stored
 * profile, the server's reply and app-wide notifications. Changes to the profile land in user_,
 * which updateUserInfoWithUser copies to the backdrop, the header and the bar title. Posts take a
 * separate path: the list model asks for a page, getLiveDataPage turns the reply into cards and
 * hands them back through the request. isMySelf_ is fixed at construction and decides which
 * notification the page follows and which buttons act.
 */
#include "profiles/user/ZRLiveUserViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/QNTFilePath.h"
#include "profiles/OwnProfile.h"
#include "profiles/lists/MemberListScreen.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "social/FeedCard.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QDir>

namespace {

// Between these scroll positions the title's opacity rises linearly, so 95 gives (95 - 90) / 10 =
// 0.5.
constexpr double kTitleFadeStart = 90;
constexpr double kTitleFadeEnd = 100;
constexpr double kBarOpacityAbove = 0.8;

// Without a shared path instance the pictures go to a folder under the system's temporary
// directory, so the page can still be built.
QString backdropFolder() {
    return QNTFilePath::hasSharedInstance() ? QNTFilePath::sharedInstance().cachesPath() + "/backdrops"
                                            : QDir::tempPath() + "/chengyutai-backdrops";
}

// The id is set after the copy because `known` may be a default record with no id, and the page's
// requests read the id from the profile.
ZRMemberProfile knownProfile(const QString& memberid, const ZRLiveUser& known) {
    ZRMemberProfile profile{.user = known};
    profile.user.memberid = memberid;
    return profile;
}

} // namespace

// The initialisers lean on the declaration order in the header: isMySelf_ comes before user_,
// header_, backdrop_ and posts_, because headerHeight() and the empty text read it, and posts_
// comes before actions_, which takes its address. Moving a member there would hand out values not
// yet set.
ZRLiveUserViewController::ZRLiveUserViewController(ZRLiveHttpClient& api, const QString& memberid,
                                                   const ZRLiveUser& known, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Profiles", "UserPageView.qml"), parent), api_(api),
      isMySelf_(profiles::isSignedInMember(memberid)), user_(knownProfile(memberid, known)), header_(isMySelf_, user_),
      backdrop_(headerHeight(), backdropFolder()),
      posts_({.emptyText = isMySelf_ ? kOwnEmptyText : kEmptyText,
              .emptyImage = QStringLiteral("ZRUserNoLive"),
              .emptyOnlyWhenSaid = true},
             [this](const PageRequest& request) { getLiveDataPage(request); }),
      actions_(api, &posts_) {
    setNavigationBarHidden(true);
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    if (isMySelf_) {
        // The own record, as the signed-in member has it now, until the server's profile comes.
        if (const auto own = ZRLiveLoginUser::loginUser()) {
            // Copied field by field, so the id and the counts in user_ stay as they were.
            user_.user.nickname = own->nickname;
            user_.user.avatar = own->avatar;
            user_.user.sex = own->sex;
            user_.user.desc = own->desc;
            user_.user.level = own->level;
            user_.user.ytypevt = own->ytypevt;
            header_.updateWithUser(user_);
        }
        connect(&centre, &ZRLiveNotificationCenter::userInfoDidChange, this, &ZRLiveUserViewController::updateUserInfo);
    } else {
        connect(&centre, &ZRLiveNotificationCenter::userRelationChanged, this,
                [this](const QString& memberid, int isfocus) { updateUserRelation(memberid, isfocus); });
    }
    // The known record is drawn before either request starts, so a reply can replace it but is
    // never overwritten by it.
    updateUserInfoWithUser();
    getUserInfo();
    posts_.loadInitialData();
}

ZRLiveUserViewController::~ZRLiveUserViewController() = default;

void ZRLiveUserViewController::updateUserInfoWithUser() {
    backdrop_.setSource(user_.user.avatar);
    header_.updateWithUser(user_);
    // The signal goes out on a real change alone, though this runs after each profile reply,
    // stored or fresh.
    if (navigationTitle_ != user_.user.nickname) {
        navigationTitle_ = user_.user.nickname;
        emit navigationTitleChanged();
    }
}

// One call can answer twice, from the store and from the server. Both answers go through
// getUserInfoSuccess, and the flag tells them apart.
void ZRLiveUserViewController::getUserInfo() {
    api_.getMemberProfile(user_.user.memberid,
                          {.context = this,
                           .success = [this](const ZRMemberProfile& profile) { getUserInfoSuccess(profile, false); },
                           .failure = [](const ApiError&) {}, // the header keeps what it has
                           .cached = [this](const ZRMemberProfile& profile) { getUserInfoSuccess(profile, true); }});
}

// Replaces user_ whole, so whatever the constructor or a notification had put there is gone unless
// the reply carries it; later requests also use the reply's member id.
void ZRLiveUserViewController::getUserInfoSuccess(const ZRMemberProfile& profile, bool cached) {
    user_ = cached ? profiles::withOwnRecord(profile) : profile;
    // The profile is passed on as it came, not as merged into user_, with a flag that is true for
    // the server's reply.
    if (isMySelf_)
        profiles::keepOwnProfile(profile, !cached);
    updateUserInfoWithUser();
    // A stored list of guards may be days old: only the server's own reply fills the strip.
    if (!isMySelf_ && !cached && profile.hasGuards)
        header_.updateGuardViewWithArray(profile.guards);
}

// The callbacks capture the request by value, since the reply arrives after this function's
// reference may have ended.
void ZRLiveUserViewController::getLiveDataPage(const PageRequest& request) {
    api_.getUserLivesWithMemberid(user_.user.memberid, request.page(),
                                  {.context = this,
                                   .success =
                                       [request](const ZRPostSizedPage& reply) {
                                           QVariantList rows;
                                           for (const ZRLiveModel& post : reply.list)
                                               rows << feed_card::card(post);
                                           request.deliver(rows, reply.total);
                                       },
                                   .failure =
                                       [request](const ApiError& error) {
                                           // An empty list arrives as an error code, yet it is a
                                           // valid answer: it is delivered as empty, while other
                                           // errors show the failure text.
                                           if (error.code == ApiError::EmptyList)
                                               request.deliverEmpty();
                                           else
                                               request.fail(kFailedText);
                                       }});
}

// isMySelf_ does not follow a later sign-out or change of account, so the id is compared again
// here; without a match the page keeps what it shows. Unlike the constructor, this leaves level
// and ytypevt alone.
void ZRLiveUserViewController::updateUserInfo() {
    const auto own = ZRLiveLoginUser::loginUser();
    if (!own || own->memberid != user_.user.memberid)
        return;
    user_.user.nickname = own->nickname;
    user_.user.avatar = own->avatar;
    user_.user.sex = own->sex;
    user_.user.desc = own->desc;
    updateUserInfoWithUser();
    posts_.refresh();
}

void ZRLiveUserViewController::updateUserRelation(const QString& memberid, int isfocus) {
    if (memberid != user_.user.memberid)
        return;
    user_.user.isfocus = isfocus;
    for (int row = 0; row < posts_.rowCount(); ++row) {
        const QVariantMap card = posts_.getDataAt(row).toMap();
        const auto post = feed_card::postOf(card);
        // Skips rows that hold no post, posts by someone else, and posts already in the wanted
        // state, so the model reports no needless changes.
        if (!post || post->memberid != memberid || post->isfocus == isfocus)
            continue;
        // A card is a value built from a post, so the change is made on a copy of the post and a
        // new card takes the same row.
        ZRLiveModel followed = *post;
        followed.isfocus = isfocus;
        posts_.replaceAt(row, feed_card::card(followed));
    }
}

void ZRLiveUserViewController::settingButtonClick() {
    if (isMySelf_)
        ZRLiveAppEnvironment::sharedInstance().open(route::EditProfile{});
}

void ZRLiveUserViewController::gotoGuardListView() {
    ZRLiveAppEnvironment::sharedInstance().open(route::GuardList{user_.user.memberid});
}

void ZRLiveUserViewController::attentionTag() {
    // The stack is checked before the list page is created, so no page is made that nothing would
    // take over.
    if (navigationStack())
        navigationStack()->push(new ZRLiveMyAttentionPeopleViewController(api_, user_.user.memberid));
}

void ZRLiveUserViewController::fanButtonTag() {
    if (navigationStack())
        navigationStack()->push(new ZRLiveMyFanPeopleViewController(api_, user_.user.memberid));
}

void ZRLiveUserViewController::applyBtnTag() {
    if (isMySelf_)
        ZRLiveAppEnvironment::sharedInstance().open(route::TalentPage{});
}

// Opens a private chat, and does nothing on the own page. Name and avatar go along as the page
// holds them at that moment.
void ZRLiveUserViewController::reportUser() {
    if (isMySelf_)
        return;
    const ZRLiveUser& member = user_.user;
    ZRLiveAppEnvironment::sharedInstance().open(
        route::PrivateChat{.memberid = member.memberid, .nickname = member.nickname, .avatar = member.avatar});
}

// Past the header the value is fixed. Within it the clamp matters from 0 to 64, where the quotient
// is negative: with a height of 317, y = 32 gives 0, y = 190.5 gives 126.5 / 317, about 0.4, and y
// = 317 about 0.8.
double ZRLiveUserViewController::barOpacity(double y, int headerHeight) {
    const double height = headerHeight;
    if (y > height)
        return kBarOpacityAbove;
    if (y < 0)
        return 0;
    return std::clamp((y - 64) / height, 0.0, 1.0);
}

// The two early returns keep the result within 0 and 1, so the last line needs no clamp.
double ZRLiveUserViewController::titleOpacity(double y) {
    if (y < kTitleFadeStart)
        return 0;
    if (y > kTitleFadeEnd)
        return 1;
    return (y - kTitleFadeStart) / (kTitleFadeEnd - kTitleFadeStart);
}
