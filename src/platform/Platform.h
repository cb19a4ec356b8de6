#pragma once

#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "platform/LinkOpener.h"
#include "platform/Location.h"
#include "platform/OutsideServices.h"
#include "platform/Permissions.h"
#include "platform/PhotoLibrary.h"
#include "platform/QNTFilePath.h"
#include "platform/SecretStore.h"
#include "platform/ShareClients.h"
#include "platform/Store.h"
#include "platform/SystemEvents.h"
#include "platform/ZRUserDefaultTool.h"
#include "platform/media/CaptureDevices.h"

/// Owns what a phone provides, for one profile. It is made first and destroyed last.
struct Platform {
    struct Options {
        QString dataRoot;
        QString cacheRoot;
        /// The photo library.
        QString picturesRoot;
        /// Empty keeps the secrets in a file.
        QString keyringEntry;
        /// False keeps away from the desktop's devices, network state and other applications.
        bool useDesktop = false;
        Clock::Mode clockMode = Clock::Mode::RealTime;

        /// A named profile under the user's XDG folders, with the user's pictures folder as its photo library.
        static Options forProfile(const QString& name);
        /// Everything below one folder, and nothing of the desktop.
        static Options standIns(const QString& folder, Clock::Mode clockMode = Clock::Mode::RealTime);
    };

    explicit Platform(const Options& options);

    const Options options;
    Clock clock;
    QNTFilePath paths;
    ZRUserDefaultTool userDefaults;
    SecretStore secrets;
    DeviceFacts device;
    SystemEvents events;
    Permissions permissions;
    PhotoLibrary photos;
    CaptureDevices captureDevices;
    OutsideServices outside;
    ShareClients shares;
    Location location;
    LinkOpener links;
    Store store;
};
