#pragma once

#include "shell/AppNavigation.h"

#include <QStringList>

#include <vector>

/// Records what a screen or a link asks of the application, instead of doing it.
class RecordingNavigation : public AppNavigation {
public:
    void switchRootViewController(bool) override {}
    bool selectTabBarViewController(int index, bool, bool) override {
        selectedTabs << index;
        return true;
    }
    void dismissPresented() override {}
    void open(const Route& route) override {
        routes.push_back(route);
        names << routeName(route);
        opened << routeName(route).section(' ', 0, 0);
    }
    bool isReadyForLinks() const override { return ready; }
    bool isLiveOpen() const override { return liveOpen; }
    bool openExternally(const QUrl& url) override {
        external << url.toString();
        return true;
    }

    bool ready = true;
    bool liveOpen = false;
    /// Every route opened, whole; its name; the first word of its name.
    std::vector<Route> routes;
    QStringList names;
    QStringList opened;
    QStringList external;
    QList<int> selectedTabs;
};
