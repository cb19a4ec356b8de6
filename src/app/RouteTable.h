#pragma once

#include "shell/Routes.h"
#include "ui_kit/navigation/ViewPreparation.h"

#include <QString>

class CKBaseViewController;
class NavigationStack;

/// Which screen shows each route and each root of the window: the one place that knows every feature's screens.
namespace route_table {

/// The text shown, from this one place, for a screen that is not built yet.
QString notBuiltText();

/// A new screen for the route, for its caller to push; nothing while that screen is not built.
CKBaseViewController* screenFor(const Route& route);
/// Opens a route whose screen comes later on the stack by itself (a live given with its record, which plays
/// first); false for every other route, which screenFor() makes.
bool openOn(const Route& route, NavigationStack& stack);
/// Shows the share panel of a share route (asking for the record first when it has only an id); false for any
/// other route.
bool share(const Route& route);

/// The tabs of the tab bar, in order; the publish button sits between the second and the third.
enum class Tab { Home = 0, Found = 1, Message = 2, Me = 3 };
inline constexpr int kTabCount = 4;
QString tabTitle(Tab tab);
/// A new root screen for a tab, or for the sign-in navigation. One that is not built yet says so.
CKBaseViewController* tabRoot(Tab tab);
CKBaseViewController* signInRoot();
/// The sign-in root's view, to compile ahead while the window is made.
ViewPreparation::View signInView();

} // namespace route_table
