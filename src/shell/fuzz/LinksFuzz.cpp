// Hostile links and pushes never crash the query reader nor the jump router; the router hands the system only web
// addresses and the application's own schemes, and holds the latest jump while no signed-in user sees the tab bar.

#include "shell/JumpRouter.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveNotificationCenter.h"

#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "links: %s\n", what);
        std::abort();
    }
}

/// Screens that open nothing; what reaches the system is checked here.
class Screens : public AppNavigation {
public:
    void switchRootViewController(bool) override {}
    bool selectTabBarViewController(int, bool, bool) override { return true; }
    void dismissPresented() override {}
    void open(const Route&) override {}
    bool isReadyForLinks() const override { return ready; }
    bool isLiveOpen() const override { return false; }
    bool openExternally(const QUrl& url) override {
        const QString scheme = url.scheme().toLower();
        check(((scheme == "http" || scheme == "https") && !url.host().isEmpty()) || scheme == "chengyutai",
              "an address of another scheme handed to the system");
        return false;
    }

    bool ready = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ZRLiveNotificationCenter centre;
    static Screens screens;
    static JumpRouter router({"chengyutai"});
    router.setNavigation(&screens);

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    screens.ready = size > 0 && (data[0] & 1);
    const QUrl link(QString::fromUtf8(bytes), QUrl::TolerantMode);
    const QHash<QString, QString> query = QNTString::parseQuery(link.query(QUrl::FullyEncoded));
    const Jump jump{
        .type = query.value("type").toInt(), .dataStr = query.value("dataStr"), .topic = query.value("topic")};
    router.jumpToDetailViewControllerWithType(jump);
    if (!screens.ready && jump.type >= 0 && jump.type < 9)
        check(router.heldJump() == jump, "a jump not held while the tab bar is not on show");

    const QJsonDocument push = QJsonDocument::fromJson(bytes);
    if (const std::optional<Jump> pushed = JumpRouter::handlePushInfo(push.object()))
        router.jumpToDetailViewControllerWithType(*pushed);
    screens.ready = true;
    router.jumpIfNeeded();
    check(!router.heldJump(), "a held jump kept once followed");
    return 0;
}
