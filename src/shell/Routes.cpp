#include "shell/Routes.h"

QString routeName(const Route& route) {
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
            [](const route::Settings&) { return QString("settings"); },
            [](const route::BindPhone& r) { return QString(r.rebind ? "rebind phone" : "bind phone"); },
            [](const route::Certification& r) { return "certification " + r.url.toString(); },
            [](const route::TalentPage&) { return QString("talent certification"); },
            [](const route::QRCodeReader&) { return QString("sign-in code reader"); },
            [](const route::ShareImage&) { return QString("share picture"); },
            [](const route::BannerPage&) { return QString("banner page"); },
            [](const route::ServiceAgreement&) { return QString("service agreement"); },
            [](const route::PrivateChat& r) { return "chat " + r.memberid; },
            [](const route::Income&) { return QString("income"); },
            [](const route::MyFans&) { return QString("my fans"); },
        },
        route);
}
