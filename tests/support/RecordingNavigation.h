#pragma once

#include "shell/AppNavigation.h"

#include <QStringList>

/// Records the first word of every route a screen opens, instead of opening it.
class RecordingNavigation : public AppNavigation {
public:
    void switchRootViewController(bool) override {}
    bool selectTabBarViewController(int index, bool, bool) override {
        selectedTabs << index;
        return true;
    }
    void dismissPresented() override {}
    void open(const Route& route) override { opened << routeName(route).section(' ', 0, 0); }
    bool isReadyForLinks() const override { return true; }
    bool isLiveOpen() const override { return false; }
    bool openExternally(const QUrl&) override { return false; }

    QStringList opened;
    QList<int> selectedTabs;
};
