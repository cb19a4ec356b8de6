#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

/// Messages of a library that are known to be harmless, which no test fails for.
using KnownMessage = std::function<bool(QtMsgType type, const QString& message)>;

/// Runs the program's tests inside a Qt application. A warning from QML fails the test that caused it, unless
/// `known` says it is one of a library's harmless ones.
int runTests(int argc, char** argv, bool needDisplay, KnownMessage known = {});
