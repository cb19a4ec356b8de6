#pragma once

#include "backend/api/Areas.h"

#include <QJsonArray>

#include <vector>

namespace backend {

class Common;

/// A stream the demo media plays on the relay, by name.
struct DemoStream {
    QString name;
    int width = 368;
    int height = 640;
    bool replay = false; ///< an ended live: only its recording is played
    QString title;       ///< the live's title, with its topic; a title of the demo's own when empty
    QString cover;       ///< a picture file of the stream for the live's cover; one of the demo's own when empty
    /// What was said and done in a replay, by "ts" (milliseconds into it): "type" and "content" of each; the demo's
    /// viewers are made its authors.
    QJsonArray events;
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
};
const std::vector<DemoMember>& demoMembers();

/// Fills empty stores with the demo: members with avatars and coins, who follow each other, lives on the given
/// streams, photo posts and the gift catalogue. Stores that hold data already are left as they are.
void seedDemo(Areas& areas, Common& files, const std::vector<DemoStream>& streams);

} // namespace backend
