#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <variant>

struct ZRLiveModel;

/// The screens that one feature may open in another. The application's route table maps each to its screen.
namespace route {

/// A live or a replay. An opener that holds the live's record gives it, and the room then opens with its video
/// already playing; a link names the live alone, and the room asks for the record first.
struct LiveRoom {
    QString scid;
    std::shared_ptr<const ZRLiveModel> live;
};
struct Replay {
    QString scid;
    std::shared_ptr<const ZRLiveModel> live;
};
struct PhotoDetail {
    QString scid;
};
struct PhotoRank {};
struct UserPage {
    QString memberid;
};
struct MessageCentre {
    enum class Page { Home, SystemMessages, NewFans, Comments, Praises };
    Page page = Page::Home;
};
struct Blacklist {};
/// The going-live entry of the tab bar, with a preset topic (may be empty).
struct GoingLive {
    QString topic;
};
struct TopicPage {
    QString topic;
};
/// A page of the web inside the application; only http and https addresses.
struct WebPage {
    QUrl url;
};
struct FriendRecommend {};
/// The chooser of the tab bar's centre button: a photo or going live.
struct PublishChooser {};
struct PhotoPicker {};
/// The gate before going live for a user who has not bound a phone and a microblog account.
struct BindPhoneAndWeibo {};
/// The screen that starts a live, with a preset topic (may be empty).
struct PublishLive {
    QString topic;
};
/// The avatar screen, which going live opens first for a user without one.
struct ChangeHeader {};
/// Buying coins, which gifts open when the balance is short.
struct TopUp {};
/// The share panel of a post.
struct SharePost {
    QString scid;
};
/// The editor of one's own post's text; saving announces the edit.
struct EditPostText {
    QString scid;
    QString desc;
    bool photo = false;
};

/// The member's income, and from it the withdrawal.
struct Income {};
/// The settings of the signed-in member.
struct Settings {};
/// The certification's web page, at the address the member's profile gives.
struct Certification {
    QUrl url;
};
/// The talent application.
struct TalentPage {};
/// The one-to-one chat with a member, with what the opener knows of him.
struct PrivateChat {
    QString memberid;
    QString nickname;
    QString avatar;
    int ytypevt = 0;
    qint64 level = 0;
    bool followed = false; ///< The viewer follows the member.
};
/// The member's guards, most generous first.
struct GuardList {
    QString memberid;
};
/// The signed-in member's profile editor, opened from his own page.
struct EditProfile {};
/// The signed-in anchor's room controllers.
struct RoomControllers {};
/// Binding a WeChat account to withdraw to.
struct WithdrawalBinding {};
/// The posts the signed-in member liked.
struct LikedPosts {};
/// The signed-in member's level.
struct UserGrade {};
/// A member's fans; without a member id, the signed-in member's.
struct FansList {
    QString memberid;
};

} // namespace route

using Route = std::variant<route::LiveRoom, route::Replay, route::PhotoDetail, route::PhotoRank, route::UserPage,
                           route::MessageCentre, route::Blacklist, route::GoingLive, route::TopicPage, route::WebPage,
                           route::FriendRecommend, route::PublishChooser, route::PhotoPicker, route::BindPhoneAndWeibo,
                           route::PublishLive, route::ChangeHeader, route::TopUp, route::SharePost, route::EditPostText,
                           route::Income, route::Settings, route::Certification, route::TalentPage, route::PrivateChat,
                           route::GuardList, route::EditProfile, route::RoomControllers, route::WithdrawalBinding,
                           route::LikedPosts, route::UserGrade, route::FansList>;

/// A short name for logs and tests.
QString routeName(const Route& route);

/// Lambdas in one visitor, for std::visit over a route.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers that do not yet deduce an aggregate's arguments from its initialisers.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
