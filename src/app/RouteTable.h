#pragma once

#include "shell/Routes.h"

#include <QString>
#include <QUrl>

#include <optional>

/// Which view shows each route and each root of the window. A route whose screen is not built yet has none and
/// gets the one common tip.
namespace route_table {

/// The text shown, from this one place, for a screen that is not built yet.
QString notBuiltText();

/// The view of a route's screen; nothing while that screen is not built.
std::optional<QUrl> screenFor(const Route& route);

/// The tabs of the tab bar, in order; the publish button sits between the second and the third.
enum class Tab { Home = 0, Found = 1, Me = 2 };
inline constexpr int kTabCount = 3;
QString tabTitle(Tab tab);
/// The root view of a tab, or of the sign-in navigation; nothing while not built.
std::optional<QUrl> tabRoot(Tab tab);
std::optional<QUrl> signInRoot();

} // namespace route_table
