#pragma once

#include "shell/Routes.h"

#include <QUrl>

/// What the application delegate does for the rest of the program. The environment forwards to it.
class AppNavigation {
public:
    virtual ~AppNavigation() = default;

    /// True: a new tab bar becomes the root (then location and push permission); false: the sign-in screen does.
    virtual void switchRootViewController(bool main) = 0;
    /// Selects a tab of the tab bar; false when the tab bar is not the root.
    virtual bool selectTabBarViewController(int index, bool popToRoot, bool animated) = 0;
    /// Closes whatever is presented over the tab bar.
    virtual void dismissPresented() = 0;
    /// Opens the route's screen on the current tab.
    virtual void open(const Route& route) = 0;
    /// Whether a signed-in user sees the tab bar, so that links can be followed now.
    virtual bool isReadyForLinks() const = 0;
    /// Whether a live room is on show.
    virtual bool isLiveOpen() const = 0;
    /// Hands an address to the system; false when nothing can open it.
    virtual bool openExternally(const QUrl& url) = 0;
};
