#pragma once

#include "backend/api/Areas.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <vector>

namespace backend {

/// A stream the demo plays on the relay, by name.
struct DemoStream {
    QString name;
    int width = 368;
    int height = 640;
    bool replay = false; ///< an ended live: only its recording is played
    QString title;       ///< with its topic, "#…#"
    QString cover;       ///< "/files/…"
};

/// A topic of the demo with the picture its page shows, and the page of its rewards where it has one.
struct DemoTopic {
    QString topic;
    QString picture; ///< "/files/…"
    QString reward;  ///< "/files/…", or empty
};

/// The demo members as the README names them; all share the password "123456".
struct DemoMember {
    const char* mobile;
    const char* nickname;
    int sex;
    int ytypevt;
    const char* ytypename;
    qint64 coins;
    const char* desc;
    /// One of the scripted viewers who chat, praise and give in the demo lives by themselves: never an account a
    /// person is offered to sign in with, so nobody sees his own name say what he never wrote.
    bool scripted = false;
};
const std::vector<DemoMember>& demoMembers();

/// What the demo media made for the stores to point at; every picture is a stored path, "/files/…".
struct DemoContent {
    std::vector<DemoStream> streams; ///< the first four are the demo anchors' lives, in the order of the members
    QStringList avatars;             ///< one for each of demoMembers(), in their order
    QStringList portraits;           ///< the square header picture of each, in the same order
    QStringList banners;
    QStringList photos;
    std::vector<DemoTopic> topics;
    QList<QJsonObject> gifts;        ///< the room's catalogue, as the wallet keeps its items
    QList<QJsonObject> privateGifts; ///< the private chat's
};

/// Fills empty stores with the demo: members with avatars and coins, who follow each other, lives on the demo's
/// streams, photo posts, banners, the topics' pictures and the gift catalogues. Stores that hold data already are left
/// as they are.
void seedDemo(Areas& areas, const DemoContent& content);
/// What the demo's members have done, so that every list of their profiles has rows on a fresh start: the first
/// anchor's 45 fans (members of their own, on numbers no one is told), a blocked fan for each anchor, the viewers'
/// gifts that make them the anchors' guards, and their likes and comments on the anchors' posts. Once, after
/// seedDemo.
void seedDemoActivity(Areas& areas, const DemoContent& content);

} // namespace backend
