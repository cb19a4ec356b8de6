#pragma once

/// Runs the program's tests inside a Qt application. A warning from QML fails the test that caused it.
int runTests(int argc, char** argv, bool needDisplay);
