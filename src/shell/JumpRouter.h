#pragma once

#include "platform/Service.h"
#include "shell/AppNavigation.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

/// What a push, a link or an in-app button asks the jump router to open.
struct Jump {
    /// The numbered kinds that links carry.
    enum Type {
        Live = 1,
        Photo = 2,
        User = 3,
        SecondTab = 4,
        Replay = 5,
        Messages = 6,
        GoingLive = 7,
        Topic = 8,
        /// Types from 9 up to this one open nothing; web pages use the types below 9 that have no meaning of their own.
        External = 100,
    };

    int type = -1;
    QString dataStr;
    QString topic;
    bool operator==(const Jump&) const = default;
};

/// Opens screens by jump type. A link that arrives before a signed-in user sees the tab bar is held, and replayed by
/// jumpIfNeeded(); only the latest one is kept.
class JumpRouter : public Service<JumpRouter> {
public:
    /// `applicationSchemes` are the schemes besides http and https that type 100 may hand to the system.
    explicit JumpRouter(QStringList applicationSchemes);

    void setNavigation(AppNavigation* navigation) { navigation_ = navigation; }

    void jumpToDetailViewControllerWithType(const Jump& jump);
    /// Follows the held link, if any, and forgets it.
    void jumpIfNeeded();
    std::optional<Jump> heldJump() const { return held_; }

    /// A push payload {"t": type, "d": data} as a jump; nothing for anything else.
    static std::optional<Jump> handlePushInfo(const QJsonObject& payload);

private:
    void openExternally(const QString& addresses);
    bool mayOpenExternally(const QUrl& url) const;
    void open(const Route& route);

    const QStringList schemes_;
    AppNavigation* navigation_ = nullptr;
    std::optional<Jump> held_;
};
