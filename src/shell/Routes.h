#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <variant>

struct ZRLiveModel;
struct ZRSliderModel;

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
    /// A comment to answer as soon as the page shows, by its id and its writer's name; empty for none.
    QString replyCommentId;
    QString replyNickname;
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
/// Buying coins, which gifts open when the balance is short; a purchase made from a room returns to it.
struct TopUp {
    bool fromLive = false;
};
/// The share panel of a live, a replay or a post. An opener that holds the record gives it; otherwise the record
/// is asked for first.
struct SharePost {
    QString scid;
    std::shared_ptr<const ZRLiveModel> live;
};
/// The editor of one's own post's text; saving announces the edit.
struct EditPostText {
    QString scid;
    QString desc;
    bool photo = false;
};
/// The chat page with one member, from the conversation lists, a member's page or a user card.
struct PrivateChat {
    QString memberid;
    QString nickname;
    QString avatar;
    /// The viewer's relation to him when the caller knows it (1 or 2: he follows him), else -1.
    int isfocus = -1;
};

/// The settings screen.
struct Settings {};
/// Binding a first phone number, or replacing the bound one.
struct BindPhone {
    bool rebind = false;
};
/// The anchor certification page at the server's address, presented; `certified` runs once it is complete.
struct Certification {
    QUrl url;
    std::function<void()> certified;
};
/// The talent certification form.
struct TalentPage {};
/// The reader of the web site's sign-in code, telling the user which address to open on the computer.
struct QRCodeReader {
    QString payLabel;
};
/// The service agreement, for the sign-in screen.
struct ServiceAgreement {};
/// A banner's web page, with its share button.
struct BannerPage {
    std::shared_ptr<const ZRSliderModel> banner;
};
/// The share panel of a picture, such as a capture of the room.
struct ShareImage {
    QImage thumb;
    QByteArray origin;
};
/// The signed-in user's income: diamonds, cash, the exchange and withdrawals.
struct Income {};
/// The signed-in user's fans.
struct MyFans {};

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

} // namespace route

using Route = std::variant<route::LiveRoom, route::Replay, route::PhotoDetail, route::PhotoRank, route::UserPage,
                           route::MessageCentre, route::Blacklist, route::GoingLive, route::TopicPage, route::WebPage,
                           route::FriendRecommend, route::PublishChooser, route::PhotoPicker, route::BindPhoneAndWeibo,
                           route::PublishLive, route::ChangeHeader, route::TopUp, route::SharePost, route::EditPostText,
                           route::Settings, route::BindPhone, route::Certification, route::TalentPage,
                           route::QRCodeReader, route::ShareImage, route::BannerPage, route::ServiceAgreement,
                           route::PrivateChat, route::Income, route::MyFans, route::GuardList, route::EditProfile,
                           route::RoomControllers, route::WithdrawalBinding, route::LikedPosts, route::UserGrade>;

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
