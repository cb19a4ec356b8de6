/*
 * Turns a Route into the screen, share panel or room that answers it, and builds the root screens
 * of the tabs and of sign-in. A route can be taken in three ways: openOn() acts on a live that
 * carries its record, share() on the share routes, and screenFor() makes a screen for its caller
 * to push. Many screens are given the shared API client, so its existence is tested before it is
 * fetched. No state is kept here between calls.
 */
#include "app/RouteTable.h"

#include "account/ZRBindIngPhoneViewController.h"
#include "account/ZRBindPhoneAndWeiboViewController.h"
#include "account/ZRLoginViewController.h"
#include "account/ZRModifyUserInfoViewController.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "app/NotBuiltScreen.h"
#include "going_live/publish/ZRPublishLiveViewController.h"
#include "home/ZRDetailViewController.h"
#include "home/ZRFriendsRecommendViewController.h"
#include "home/ZRHomePageController.h"
#include "home/ZRLiveFoundViewController.h"
#include "home/ZRLiveTopicDetailViewController.h"
#include "home/ZRPhotoRankViewController.h"
#include "live_room/LiveRoomScreen.h"
#include "live_room/RoomControllers.h"
#include "live_room/RoomNavigator.h"
#include "live_room/ZRGuardListViewController.h"
#include "messages/centre/UnreadCounters.h"
#include "messages/centre/ZRMessageDetailViewController.h"
#include "messages/centre/ZRMessageViewController.h"
#include "messages/lists/ZRLiveChatTestViewController.h"
#include "profiles/lists/MemberListScreen.h"
#include "profiles/lists/ZRBlackListViewController.h"
#include "profiles/lists/ZRMyFavouriteViewController.h"
#include "profiles/me/ZRChangeHeaderViewController.h"
#include "profiles/me/ZRLiveMyViewController.h"
#include "profiles/me/ZRUserGradeViewController.h"
#include "profiles/user/ZRLiveUserViewController.h"
#include "share_settings/settings/ZRQRCodeReaderViewController.h"
#include "share_settings/settings/ZRSettingViewController.h"
#include "share_settings/share/ZRLiveSharePanel.h"
#include "share_settings/web/ZRApplyTalentShowViewController.h"
#include "share_settings/web/ZRBannerH5ViewController.h"
#include "share_settings/web/ZRH5ViewController.h"
#include "share_settings/web/ZRServiceInfoViewController.h"
#include "shell/ZRLiveTool.h"
#include "social/ZRInputSignatureViewController.h"
#include "wallet/income/ZRMyIncomeViewController.h"
#include "wallet/topup/ZRRechargeViewController.h"

namespace {

// Null when no shared counters exist. The message screens are handed a pointer because they are
// made even without counters, whereas the API client is required for them.
UnreadCounters* counters() {
    return UnreadCounters::hasSharedInstance() ? &UnreadCounters::sharedInstance() : nullptr;
}

/// The comment pages' second page: the member's own comments, which the profiles feature lists.
HostedPageFactory sentComments() {
    // The returned factory looks the client up when it is called, not when the message centre is
    // made. Without a client it gives an empty HostedPage; otherwise the new object gets the
    // parent that the factory was called with.
    return [](QObject* parent) -> HostedPage {
        if (!ZRLiveHttpClient::hasSharedInstance())
            return {};
        return {.object = new ZRMyCommentView(ZRLiveHttpClient::sharedInstance(), parent),
                .view = ZRMyCommentView::view(),
                .property = QStringLiteral("comments")};
    };
}

// Takes the client without testing for it: both callers, the MessageCentre route and tabRoot(),
// have done so already. Each call makes a new screen, so a pushed centre and the tab's root are
// separate objects.
ZRMessageViewController* messageCentre() {
    return new ZRMessageViewController(ZRLiveHttpClient::sharedInstance(), counters(), sentComments());
}

} // namespace

QString route_table::notBuiltText() {
    return QStringLiteral("该功能即将上线，敬请期待");
}

// Picks a handler by the type the variant holds. The handlers spell out the base pointer as their
// return type because std::visit needs one common type. The last one, taking const auto&, is
// chosen only for types with no handler of their own, so a new route type compiles without a line
// here and gives null. Null also comes back when a needed client, id, user or banner is missing,
// so the caller has to test the result.
CKBaseViewController* route_table::screenFor(const Route& route) {
    // A feature that builds a screen adds its line here, giving the route's fields to the screen.
    return std::visit(
        Overloaded{
            [](const route::BindPhoneAndWeibo&) -> CKBaseViewController* {
                return new ZRBindPhoneAndWeiboViewController();
            },
            [](const route::LiveRoom& live) -> CKBaseViewController* { return new LiveRoomScreen(live.scid); },
            // A room asks for its record first, and shows an ended live as its replay.
            [](const route::Replay& replay) -> CKBaseViewController* { return new LiveRoomScreen(replay.scid); },
            [](const route::FriendRecommend&) -> CKBaseViewController* {
                // Tested at each call, here and in the handlers below that use the client, so a
                // route that gives null now can give a screen once a client exists.
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRFriendsRecommendViewController(ZRLiveHttpClient::sharedInstance());
            },
            [](const route::PublishLive& live) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                // The topic goes through untested because a preset one is optional:
                // ZRTabBarController opens this route with an empty topic when none was given.
                return new ZRPublishLiveViewController(ZRLiveHttpClient::sharedInstance(), live.topic);
            },
            [](const route::PhotoDetail& photo) -> CKBaseViewController* {
                // An empty id names no post, so it gives no screen even when the client exists.
                if (photo.scid.isEmpty() || !ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                auto* detail = new ZRDetailViewController(ZRLiveHttpClient::sharedInstance(), photo.scid);
                // The nickname decides whether the screen opens with a comment to answer. A reply
                // id that comes without a nickname is not passed on.
                if (!photo.replyNickname.isEmpty())
                    detail->setReplayModel({.commentId = photo.replyCommentId, .nickname = photo.replyNickname});
                return detail;
            },
            [](const route::TopicPage& page) -> CKBaseViewController* {
                // Unlike going live, this page is about one topic, so an empty topic is refused.
                if (page.topic.isEmpty() || !ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRLiveTopicDetailViewController(ZRLiveHttpClient::sharedInstance(), page.topic);
            },
            [](const route::PhotoRank&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRPhotoRankViewController(ZRLiveHttpClient::sharedInstance());
            },
            [](const route::EditPostText& post) -> CKBaseViewController* {
                // Only the id is required; the photo and the text are passed on as they are.
                if (post.scid.isEmpty() || !ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRInputSignatureViewController(ZRLiveHttpClient::sharedInstance(), post.scid, post.photo,
                                                          post.desc);
            },
            [](const route::UserPage& page) -> CKBaseViewController* {
                if (page.memberid.isEmpty() || !ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRLiveUserViewController(ZRLiveHttpClient::sharedInstance(), page.memberid);
            },
            [](const route::MessageCentre& centre) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                // Shared by the four list pages below, which differ only in their kind. It fetches
                // the client without a test of its own because the one just above covers it.
                const auto detail = [](MessageKind kind) {
                    return new ZRMessageDetailViewController(ZRLiveHttpClient::sharedInstance(), counters(), kind);
                };
                switch (centre.page) {
                case route::MessageCentre::Page::Home: {
                    // Built like the root of the Message tab, but the hidden flag is set on this
                    // instance only; the one that tabRoot() makes keeps its default.
                    CKBaseViewController* home = messageCentre();
                    home->setTabBarHidden(true);
                    return home;
                }
                case route::MessageCentre::Page::SystemMessages:
                    return detail(MessageKind::System);
                case route::MessageCentre::Page::NewFans:
                    return detail(MessageKind::NewFans);
                case route::MessageCentre::Page::Comments:
                    return detail(MessageKind::Comments);
                case route::MessageCentre::Page::Praises:
                    return detail(MessageKind::Praises);
                }
                // Reached only by a value outside the enumerators above. The switch has no default
                // case, so a compiler that warns about unhandled enumerators can point out a newly
                // added page.
                return nullptr;
            },
            [](const route::Blacklist&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRBlackListViewController(ZRLiveHttpClient::sharedInstance());
            },
            [](const route::ChangeHeader&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRChangeHeaderViewController(ZRLiveHttpClient::sharedInstance());
            },
            [](const route::GuardList& guards) -> CKBaseViewController* {
                // This screen is given the member id alone, so no client is tested here.
                if (guards.memberid.isEmpty())
                    return nullptr;
                return new ZRGuardListViewController(guards.memberid);
            },
            [](const route::RoomControllers&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new RoomControllers(ZRLiveHttpClient::sharedInstance());
            },
            [](const route::EditProfile&) -> CKBaseViewController* {
                // The editor starts from the signed-in user's record, so with nobody signed in
                // there is nothing to edit and no screen is made.
                const auto user = ZRLiveLoginUser::loginUser();
                if (!user)
                    return nullptr;
                auto* editor = new ZRModifyUserInfoViewController(*user, false);
                editor->setIsFromUserDetail(true);
                return editor;
            },
            [](const route::LikedPosts&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRMyFavouriteViewController(ZRLiveHttpClient::sharedInstance());
            },
            [](const route::UserGrade&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRUserGradeViewController(ZRLiveHttpClient::sharedInstance());
            },
            [](const route::MyFans&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRLiveMyFanPeopleViewController(ZRLiveHttpClient::sharedInstance(), QString());
            },
            [](const route::WebPage& page) -> CKBaseViewController* {
                return new ZRH5ViewController(page.url.toString());
            },
            [](const route::BannerPage& page) -> CKBaseViewController* {
                // The banner may be null, so it is tested before it is dereferenced for the
                // screen.
                return page.banner ? new ZRBannerH5ViewController(*page.banner) : nullptr;
            },
            [](const route::Settings&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRSettingViewController(ZRLiveHttpClient::sharedInstance());
            },
            [](const route::BindPhone& bind) -> CKBaseViewController* {
                // The flag chooses between two separate screens; neither is given the client, so
                // neither depends on it here.
                if (bind.rebind)
                    return new ZRReBindPhoneViewController();
                return new ZRBindIngPhoneViewController(QStringLiteral("0"));
            },
            [](const route::TalentPage&) -> CKBaseViewController* { return new ZRApplyTalentShowViewController(); },
            [](const route::ServiceAgreement&) -> CKBaseViewController* { return new ZRServiceInfoViewController(); },
            [](const route::QRCodeReader& reader) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                return new ZRQRCodeReaderViewController(ZRLiveHttpClient::sharedInstance(), reader.payLabel);
            },
            [](const route::TopUp& topUp) -> CKBaseViewController* {
                // Topping up takes the store as well as the client, and with either one missing
                // there is no screen.
                if (!ZRLiveHttpClient::hasSharedInstance() || !Store::hasSharedInstance())
                    return nullptr;
                return new ZRRechargeViewController(ZRLiveHttpClient::sharedInstance(), Store::sharedInstance(),
                                                    topUp.fromLive);
            },
            [](const route::Income&) -> CKBaseViewController* {
                if (!ZRLiveHttpClient::hasSharedInstance())
                    return nullptr;
                // This constructor takes the client's address where the others take the object.
                // The test above has to stay in front of it, since the address comes from the
                // shared instance.
                return new ZRMyIncomeViewController(&ZRLiveHttpClient::sharedInstance());
            },
            [](const route::PrivateChat& chat) -> CKBaseViewController* {
                if (chat.memberid.isEmpty())
                    return nullptr;
                ZRLiveChatRelationViewModel relation;
                // The relation holds the id as a number, so "10086" becomes 10086. The empty test
                // comes first because an empty text would convert to 0 and look like an id.
                relation.friendid = chat.memberid.toLongLong();
                relation.nickname = chat.nickname;
                relation.avatar = chat.avatar;
                auto* page = new ZRLiveChatTestViewController(relation, ZRLiveChatTestViewController::FromUserPage);
                // A negative value means the route does not say, and the page keeps its own; 0 and
                // above are handed over.
                if (chat.isfocus >= 0)
                    page->setToIsfocus(chat.isfocus);
                return page;
            },
            [](const auto&) -> CKBaseViewController* { return nullptr; },
        },
        route);
}

// True means that the route was a share route, not that a panel has appeared. A post with neither
// a record nor an id, or without a client to ask, also returns true, so the caller does not go on
// to treat it as some other route.
bool route_table::share(const Route& route) {
    if (const auto* image = std::get_if<route::ShareImage>(&route)) {
        (new ZRLiveSharePanel(image->thumb, image->origin))->showAtView();
        return true;
    }
    const auto* post = std::get_if<route::SharePost>(&route);
    if (!post)
        return false;
    // With the record at hand the panel opens at once, and neither the id nor the client is
    // needed.
    if (post->live) {
        (new ZRLiveSharePanel(*post->live))->showAtView();
        return true;
    }
    // Without the record, it is asked for first; a failure shares nothing.
    if (post->scid.isEmpty() || !ZRLiveHttpClient::hasSharedInstance())
        return true;
    // The callbacks below can run after this function has returned. They hold a reference to the
    // shared client, which does not end with this call as a local would.
    auto& api = ZRLiveHttpClient::sharedInstance();
    const auto show = [](const ZRLiveModel& record) { (new ZRLiveSharePanel(record))->showAtView(); };
    // An id names a live or a photo post.
    api.getLiveVideo(post->scid,
                     {.context = &api, .success = show, .failure = [&api, show, scid = post->scid](const ApiError&) {
                          // Any failure of the live request leads here, not only an unknown id,
                          // and its error is dropped. For a photo post with id "42", the first
                          // request fails, this one succeeds, and the panel opens with the photo's
                          // record. The id is copied into the callback because the route it came
                          // from may be gone by then.
                          api.getPictureDetailWithScid(
                              scid, {.context = &api, .success = show, .failure = [](const ApiError& error) {
                                         // Only the second error reaches the user, after both
                                         // requests have failed.
                                         ZRLiveTool::showTips(error.text());
                                     }});
                      }});
    // Returned while the answer is still awaited, so a later failure cannot change the result.
    return true;
}

// Works through a pointer to the route's own shared pointer, so there are two ways to have no
// record: the outer pointer is null for a route that is neither a live nor a replay, and the inner
// one is null for a live known only by its id. Both are tested before the double dereference. For
// a live with only an id this returns false, and screenFor() can then make the room from the scid.
bool route_table::openOn(const Route& route, NavigationStack& stack) {
    const std::shared_ptr<const ZRLiveModel>* live = nullptr;
    if (const auto* room = std::get_if<route::LiveRoom>(&route))
        live = &room->live;
    else if (const auto* replay = std::get_if<route::Replay>(&route))
        live = &replay->live;
    if (!live || !*live || !ZRLiveHttpClient::hasSharedInstance())
        return false;
    RoomNavigator::open(stack, **live);
    return true;
}

// Ends with an empty title only for a number outside the enumerators that was cast to Tab. The
// casts in ZRTabBarController run from 0 to kTabCount - 1, that is 0 to 3, and each of these has a
// title.
QString route_table::tabTitle(Tab tab) {
    switch (tab) {
    case Tab::Home:
        return QStringLiteral("首页");
    case Tab::Found:
        return QStringLiteral("发现");
    case Tab::Message:
        return QStringLiteral("消息");
    case Tab::Me:
        return QStringLiteral("我");
    }
    return {};
}

// Gives a screen on every path, unlike screenFor(): without a client each tab falls through to the
// placeholder under its own title. The client is tested at the moment of the call, and
// ZRTabBarController makes its roots in its constructor, so the client has to exist before that
// controller does for the tabs to get their real screens.
CKBaseViewController* route_table::tabRoot(Tab tab) {
    if (tab == Tab::Home && ZRLiveHttpClient::hasSharedInstance())
        return new ZRHomePageController(ZRLiveHttpClient::sharedInstance());
    if (tab == Tab::Found && ZRLiveHttpClient::hasSharedInstance())
        return new ZRLiveFoundViewController(ZRLiveHttpClient::sharedInstance());
    if (tab == Tab::Message && ZRLiveHttpClient::hasSharedInstance())
        return messageCentre();
    if (tab == Tab::Me && ZRLiveHttpClient::hasSharedInstance())
        return new ZRLiveMyViewController(ZRLiveHttpClient::sharedInstance());
    return new NotBuiltScreen(tabTitle(tab), notBuiltText());
}

// Does not test for the client, so the sign-in root is made whether or not one exists.
CKBaseViewController* route_table::signInRoot() {
    return new ZRLoginViewController();
}

// Asks the class for its view through a static call, so no sign-in screen has to be made first.
ViewPreparation::View route_table::signInView() {
    return ZRLoginViewController::preparedView();
}
