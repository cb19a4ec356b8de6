/*
 * Gives a route a short readable name by visiting the variant with a set of lambdas, one chosen by
 * the type it holds. Names of routes with an id or a topic end with it; the others are fixed
 * words.
 */
#include "shell/Routes.h"

// The name is for reading and does not restore the route: a live is named by its scid alone,
// without the record it may carry. An empty topic leaves the prefix with its trailing space, as in
// "going live ". A message page shows its position in the enumeration, so Comments gives "messages
// 3", although a link asks for that page with 4.
QString routeName(const Route& route) {
    // std::visit needs the same return type from the lambdas, so fixed names are wrapped in
    // QString; a bare literal would return a character pointer and not compile beside the others.
    return std::visit(
        Overloaded{
            [](const route::LiveRoom& r) { return "live " + r.scid; },
            [](const route::Replay& r) { return "replay " + r.scid; },
            [](const route::PhotoDetail& r) { return "photo " + r.scid; },
            [](const route::PhotoRank&) { return QString("photo rank"); },
            [](const route::UserPage& r) { return "user " + r.memberid; },
            [](const route::MessageCentre& r) { return QString("messages %1").arg(static_cast<int>(r.page)); },
            [](const route::Blacklist&) { return QString("blacklist"); },
            [](const route::GoingLive& r) { return "going live " + r.topic; },
            [](const route::TopicPage& r) { return "topic " + r.topic; },
            [](const route::WebPage& r) { return "web " + r.url.toString(); },
            [](const route::FriendRecommend&) { return QString("friend recommendations"); },
            [](const route::PublishChooser&) { return QString("publish chooser"); },
            [](const route::PhotoPicker&) { return QString("photo picker"); },
            [](const route::BindPhoneAndWeibo&) { return QString("bind phone and microblog"); },
            [](const route::PublishLive& r) { return "publish live " + r.topic; },
            [](const route::ChangeHeader&) { return QString("change avatar"); },
            [](const route::TopUp&) { return QString("top up"); },
            [](const route::SharePost& r) { return "share " + r.scid; },
            [](const route::EditPostText& r) { return "edit " + r.scid; },
            [](const route::Income&) { return QString("income"); },
            [](const route::Settings&) { return QString("settings"); },
            [](const route::Certification&) { return QString("certification"); },
            [](const route::TalentPage&) { return QString("talent application"); },
            [](const route::PrivateChat& r) { return "private chat " + r.memberid; },
            [](const route::GuardList& r) { return "guards " + r.memberid; },
            [](const route::EditProfile&) { return QString("edit profile"); },
            [](const route::RoomControllers&) { return QString("room controllers"); },
            [](const route::WithdrawalBinding&) { return QString("withdrawal binding"); },
            [](const route::LikedPosts&) { return QString("liked posts"); },
            [](const route::UserGrade&) { return QString("grade"); },
            [](const route::FansList& r) { return "fans " + r.memberid; },
        },
        route);
}
