#pragma once

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/AppProcess.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PlatformTest.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

/// The real backend, its relay and two real application windows on one virtual display, each with an account of
/// its own, meeting through the backend. The backend keeps its ports over a restart, so the windows find it again.
class LiveLoop : public PlatformTest {
public:
    /// How far two pictures agree, from 0 (opposites) to 1 (the same), on small thumbnails of them.
    static double likeness(const QImage& one, const QImage& other);

protected:
    /// Puts away the new viewer's guide if the room shows it.
    static bool dismissGuide(AppProcess& app);

    LiveLoop();
    void SetUp() override;
    /// A failed run prints what the backend and both windows last said, and whether each still runs.
    void TearDown() override;

    /// The apps are made in SetUp, so that a failure to start fails the test where it happened.
    AppProcess& anchor() { return *anchor_; }
    AppProcess& viewer() { return *viewer_; }

    /// Signs in with the phone and password on the sign-in screen and waits for the tab bar.
    void signIn(AppProcess& app, const QString& phone, const QString& password);
    /// Registers a new member with the code from the backend's SMS log, then completes the profile.
    void registerMember(AppProcess& app, const QString& phone, const QString& password, const QString& nickname);
    /// Puts away the people to follow that a member who follows nobody is shown over the home tab; false when they
    /// do not show within `appears` or do not go.
    [[nodiscard]] static bool dismissFriends(AppProcess& app, std::chrono::milliseconds appears);
    /// Opens the hot tile of that anchor's live from the home tab; false when none shows.
    [[nodiscard]] bool openLiveOf(AppProcess& app, const QString& nickname);
    /// The SMS code that the backend last logged for the phone; empty when none came in time.
    QString smsCode(const QString& phone);

    /// The face of the member of that name in the room's audience strip, once he shows there; empty when he does
    /// not within a minute.
    static QString audienceFace(AppProcess& app, const QString& nickname);
    /// The part of the room's video that no overlay lies over.
    [[nodiscard]] static QImage videoMiddle(AppProcess& app);
    /// Waits until the picture of the room's video changes where no overlay lies over it.
    [[nodiscard]] static bool pictureMoves(AppProcess& app, std::chrono::milliseconds limit);
    /// Sends a comment from the room's bar as a person would: when the room cannot take it yet, the text stays in
    /// the field and is sent again. False when it was not taken in time.
    [[nodiscard]] static bool comment(AppProcess& app, const QString& words);

    /// The coins of a member as the wallet tells them, asked by a client of the test's own; -1 when it does not
    /// answer. The backend keeps its ports over a restart, so this works after one too.
    /// Whether the server lists a running live of the member of that name on its first page within a minute, asked
    /// as the member of that phone.
    bool serverLists(const QString& nickname, const QString& phone, const QString& password = "123456");
    qint64 coins(const QString& phone, const QString& password = "123456");

    /// A screenshot of the app's window under build/screenshots, named after the step.
    void photograph(AppProcess& app, const QString& name);

    BackendProcess backend;
    QByteArray backendLog;
    std::optional<AppProcess> anchor_;
    std::optional<AppProcess> viewer_;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
};
