/*
 * Drives two application windows and a backend process through their real interfaces: named items
 * are tapped, typed into and read in the windows, and the backend is asked through an API client
 * of the test's own. SetUp starts the backend first, because the API client and both windows take
 * their settings from it. Nearly every step polls with a time limit instead of assuming that an
 * effect has already arrived. Helpers that return nothing stop at a failed assertion, while the
 * others report failure by false, an empty value or -1. Backend output gathers in one shared log,
 * which both the SMS code search and the failure reports read.
 */
#include "tests/scenarios/LiveLoop.h"

#include "tests/support/BackendFixture.h"
#include "tests/support/RtmpRelay.h"
#include "tests/support/Waiting.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>

using namespace std::chrono_literals;

LiveLoop::LiveLoop() : PlatformTest(Clock::Mode::RealTime), backend(folder.filePath("backend")) {
    // Fixed ports, so that the windows find the backend again after it restarts.
    QStringList ports;
    for (const char* option : {"--api-port", "--room-port", "--rtmp-port", "--hls-port", "--flv-port"})
        ports << option << QString::number(freeTcpPort());
    backend.addArguments(ports);
}

// A failed ASSERT returns at once, so the members below it stay empty; TearDown must therefore
// check each window before using it. A derived fixture that calls this must look at
// HasFatalFailure before it goes on.
void LiveLoop::SetUp() {
    // Two windows, a relay and the demo's streams are a load of their own: a loaded machine gets time.
    ASSERT_TRUE(backend.start(90s)) << "the backend did not start: " << backend.readLog().right(2000).toStdString();
    environment.emplace(SettingsByMode{{BuildMode::Release, serverSettingsOf(backend)}}, "1.0.0");
    // The client is built on the environment, so the environment has to be in place first.
    client.emplace(*environment, platform.paths.cachesPath() + "/api");
    anchor_.emplace(folder.filePath("anchor"), backend.settingsFile());
    viewer_.emplace(folder.filePath("viewer"), backend.settingsFile());
    ASSERT_TRUE(anchor_->start()) << anchor_->error().toStdString();
    ASSERT_TRUE(viewer_->start()) << viewer_->error().toStdString();
}

void LiveLoop::TearDown() {
    // The programs' views are held to what the tests' own are: a warning or a script's error fails the test.
    for (const auto& [name, app] : {std::pair{"anchor", &anchor_}, std::pair{"viewer", &viewer_}}) {
        if (!app->has_value())
            continue;
        const QStringList warnings = (*app)->qmlWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << name << "'s views: " << warnings.join('\n').toStdString();
    }
    // The expectations above count too: a QML warning alone is enough to have the logs printed.
    if (!HasFailure())
        return;
    std::cout << "backend " << (backend.isRunning() ? "runs" : "has stopped") << ":\n"
              << (backendLog += backend.readLog()).right(3000).toStdString() << "\n";
    for (const auto& [name, app] : {std::pair{"anchor", &anchor_}, std::pair{"viewer", &viewer_}})
        if (app->has_value())
            std::cout << name << ((*app)->isRunning() ? " runs" : " has stopped") << ":\n"
                      << (*app)->log().right(2000).toStdString() << "\n"
                      << (*app)->diagnosis().toStdString();
}

// A failed ASSERT leaves only this function. A caller that must not go on after it wraps the call
// in ASSERT_NO_FATAL_FAILURE.
void LiveLoop::signIn(AppProcess& app, const QString& phone, const QString& password) {
    ASSERT_TRUE(app.waitFor("loginScreen"));
    ASSERT_TRUE(app.type("loginPhone.field", phone));
    ASSERT_TRUE(app.type("loginPassword.field", password));
    ASSERT_TRUE(app.click("loginButton"));
    ASSERT_TRUE(app.waitFor("tabBar")) << app.log().right(2000).toStdString();
}

QString LiveLoop::smsCode(const QString& phone) {
    // For phone 13900000123, a line "SMS to +86 13900000123 code 4821" yields 4821. The phone is
    // escaped so that it matches literally.
    const QRegularExpression sent("SMS to \\+\\d+ " + QRegularExpression::escape(phone) + " code (\\d+)");
    QString code;
    (void)waitUntil([&] {
        // Each read is appended and the whole log is searched again, so a line split between two
        // reads still matches, and TearDown can still print what was read here.
        backendLog += backend.readLog();
        auto matches = sent.globalMatch(QString::fromUtf8(backendLog));
        // Later matches overwrite earlier ones, which leaves the code logged last. The wait ends
        // as soon as the log holds one for this phone.
        while (matches.hasNext())
            code = matches.next().captured(1);
        return !code.isEmpty();
    });
    return code;
}

void LiveLoop::registerMember(AppProcess& app, const QString& phone, const QString& password, const QString& nickname) {
    ASSERT_TRUE(app.clickFor("register", "registerScreen"));
    ASSERT_TRUE(app.type("phone.field", phone));
    ASSERT_TRUE(app.click("sendCode"));
    const QString code = smsCode(phone);
    ASSERT_FALSE(code.isEmpty()) << "no SMS code was logged";
    ASSERT_TRUE(app.type("code.field", code));
    ASSERT_TRUE(app.type("password.field", password));
    ASSERT_TRUE(app.clickFor("confirm", "modifyUserInfoScreen"));
    ASSERT_TRUE(app.clickFor("nicknameRow", "input.field"));
    ASSERT_TRUE(app.type("input.field", nickname)) << app.names("").join(" ").toStdString();
    ASSERT_TRUE(app.click("inputDone"));
    // The input has to be gone before the next row is tapped on the screen beneath it.
    ASSERT_TRUE(waitUntil([&] { return !app.has("input.field"); }));
    ASSERT_TRUE(app.clickFor("birthdayRow", "pickerDone"));
    // The picker is confirmed without being turned, so the birthday is whichever date it opens on.
    ASSERT_TRUE(app.click("pickerDone"));
    ASSERT_TRUE(app.click("save"));
    ASSERT_TRUE(app.waitFor("tabBar")) << app.log().right(2000).toStdString();
    // A new member is first shown people to follow.
    ASSERT_TRUE(dismissFriends(app, 30s));
}

bool LiveLoop::dismissFriends(AppProcess& app, std::chrono::milliseconds appears) {
    if (!app.waitFor("friendsRecommend", appears))
        return false;
    // It may slide in after the tab bar, and "done" answers once its list has come, so it is tapped until it goes.
    return waitUntil(
        [&] {
            if (app.has("recommendDone"))
                (void)app.click("recommendDone");
            // The short wait gives each tap two seconds to work before the next, so about fifteen
            // taps fit into the thirty seconds. The tap's own result is ignored, since only the
            // screen's going counts.
            return waitUntil([&] { return !app.has("friendsRecommend"); }, 2s);
        },
        30s);
}

/// A first room shows the new viewer's guide over its buttons and its picture; a tap puts it away.
bool LiveLoop::dismissGuide(AppProcess& app) {
    // Unlike in dismissFriends, not appearing is a success: a viewer who has seen the guide gets
    // none.
    if (!app.waitFor("audienceGuide", 3s))
        return true;
    // A tap while it is still coming up may not reach it: it is tapped until it goes.
    const bool gone = waitUntil(
        [&] {
            if (app.has("audienceGuide"))
                (void)app.click("audienceGuide");
            return waitUntil([&] { return !app.has("audienceGuide"); }, 2s);
        },
        30s);
    if (!gone)
        std::cout << "the guide stays up among " << app.names("").join(" ").toStdString() << "\n";
    return gone;
}

// Tries the home tab's hot tiles, then the found tab. A tile that is missing, cannot be tapped or
// opens no room leads to the second try; only when both fail are the screenshot and the item names
// left behind.
bool LiveLoop::openLiveOf(AppProcess& app, const QString& nickname) {
    QString tile;
    const bool found = waitUntil([&] {
        for (const QString& name : app.names("hotTile."))
            if (app.read(name, "record.name").toString() == nickname && app.read(name, "record.kind") != "topic") {
                tile = name;
                return true;
            }
        return false;
    });
    if (found && app.click(tile) && app.waitFor("liveRoom"))
        return dismissGuide(app);
    // A tile below the fold cannot be tapped: the found tab lists the newest lives first.
    if (app.click("tab.1")) {
        const bool listed = waitUntil([&] {
            for (const QString& name : app.names("foundLive."))
                if (app.read(name, "record.name").toString() == nickname) {
                    tile = name;
                    return true;
                }
            return false;
        });
        if (listed && app.click(tile) && app.waitFor("liveRoom"))
            return dismissGuide(app);
    }
    photograph(app, "missing-live");
    std::cout << "no room for " << nickname.toStdString() << " (" << tile.toStdString() << ") among "
              << app.names("").join(" ").toStdString() << "\n";
    return false;
}

QString LiveLoop::audienceFace(AppProcess& app, const QString& nickname) {
    QString found;
    (void)waitUntil(
        [&] {
            for (const QString& name : app.names("audience."))
                if (app.read(name, "nickname").toString() == nickname)
                    found = name;
            return !found.isEmpty();
        },
        60s);
    return found;
}

// Takes the mean difference over all colour channels away from 1. Black against white differs by
// 765 in each of 144 pixels, 110160 in all, which equals the divisor and gives 0.
double LiveLoop::likeness(const QImage& one, const QImage& other) {
    constexpr int kSide = 12;
    // Ignoring the aspect ratio makes both thumbnails exactly 12 by 12, so pictures of different
    // sizes compare pixel by pixel; the smoothing evens out fine noise.
    const QImage a =
        one.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage b = other.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double difference = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return 1.0 - difference / (kSide * kSide * 3 * 255.0);
}

QImage LiveLoop::videoMiddle(AppProcess& app) {
    // Left of the hearts, above the comments and entrances, and below the anchor's capsule.
    const QImage video = app.grab("roomVideo");
    // Fractions keep the region in place at any window size: a 400 by 800 video gives 200 by 216
    // pixels starting at (40, 144).
    return video.copy(
        QRectF(video.width() * 0.1, video.height() * 0.18, video.width() * 0.5, video.height() * 0.27).toRect());
}

bool LiveLoop::pictureMoves(AppProcess& app, std::chrono::milliseconds limit) {
    // Without this wait the video's first appearance would itself pass for movement. The limit
    // applies to each of the two waits, so the call may take twice as long.
    if (!waitUntil([&] { return app.read("liveRoom", "videoShown").toBool(); }, limit))
        return false;
    const QImage first = videoMiddle(app);
    // Below 0.995 means a mean change of more than about 1.3 of 255 levels per channel. Each grab
    // is compared with the first one, so slow changes add up.
    return !first.isNull() && waitUntil([&] { return likeness(first, videoMiddle(app)) < 0.995; }, limit);
}

bool LiveLoop::comment(AppProcess& app, const QString& words) {
    // Each attempt picks up where the last one stopped: the bar is opened only if it is closed,
    // and the words are typed only if the field does not already hold them.
    return waitUntil(
        [&] {
            if (!app.has("commentField") && !app.click("commentButton"))
                return false;
            if (app.read("commentField", "text").toString() != words && !app.type("commentField", words))
                return false;
            // The bar closes once the room has taken the comment.
            return app.click("sendComment") && waitUntil([&] { return !app.has("commentInput"); }, 2s);
        },
        60s);
}

bool LiveLoop::serverLists(const QString& nickname, const QString& phone, const QString& password) {
    // This changes the member whom the shared client acts for, and he stays signed in afterwards.
    if (!signInThroughApi(*client, phone, password))
        return false;
    QStringList seen;
    const bool found = waitUntil(
        [&] {
            QObject owner;
            // Empty while the request is pending, then whether the name was found. A failed
            // request counts as not found, so the outer wait asks again.
            std::optional<bool> listed;
            client->getHotLiveList(1, {.context = &owner,
                                       .success =
                                           [&](const ZRLivePage& page) {
                                               // Only the latest answer is kept for the failure
                                               // message; the status is printed there but does not
                                               // decide the match.
                                               seen.clear();
                                               for (const ZRLiveModel& live : page.list)
                                                   seen << live.nickname + "/" + QString::number(live.status);
                                               listed = std::any_of(
                                                   page.list.begin(), page.list.end(),
                                                   [&](const ZRLiveModel& live) { return live.nickname == nickname; });
                                           },
                                       .failure =
                                           [&](const ApiError& error) {
                                               seen = {error.text()};
                                               listed = false;
                                           }});
            return waitUntil([&] { return listed.has_value(); }) && *listed;
        },
        60s);
    if (!found)
        std::cout << "the server lists " << seen.join(", ").toStdString() << "\n";
    return found;
}

qint64 LiveLoop::coins(const QString& phone, const QString& password) {
    if (!signInThroughApi(*client, phone, password))
        return -1;
    QObject owner;
    std::optional<qint64> coins;
    bool failed = false;
    client->getMySimpleWalletSuccess(ZRLiveLoginUser::loginUser()->memberid,
                                     {.context = &owner,
                                      .success = [&](qint64 got) { coins = got; },
                                      .failure = [&](const ApiError&) { failed = true; }});
    // The optional is tested for presence, not for its value, so a balance of 0 is a valid answer
    // and differs from the -1 of an error or a timeout.
    return waitUntil([&] { return coins || failed; }) && coins ? *coins : -1;
}

void LiveLoop::photograph(AppProcess& app, const QString& name) {
    // Starting from the executable's directory makes the place independent of the directory the
    // test is run from.
    const QString shots = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(shots);
    const QImage shot = app.grab({});
    EXPECT_FALSE(shot.isNull()) << name.toStdString();
    // The step "on-air" becomes loop-on-air.png; a later picture of the same name replaces it.
    shot.save(shots + "/loop-" + name + ".png");
}
