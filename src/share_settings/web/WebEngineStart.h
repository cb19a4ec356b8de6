#pragma once

#include <QString>
#include <QtGlobal>

/// The web engine draws the application's web pages in processes of its own.
namespace web_engine {

/// Readies the web engine; called once, before the application object exists. As root the engine's sandbox cannot
/// start, so it runs without one then; pages are drawn without a GPU process, which a software renderer (as under a
/// virtual display) cannot serve. The engine's start-up report and the three type warnings its QML module prints on
/// this Qt version are kept out of the log.
void prepare();
/// Readies the web engine for a page's view, on the main thread before the view is made: the first call makes the
/// GL context that the engine looks for as it loads.
void prepareForPage();
/// The web engine's own harmless messages, which the log leaves out.
bool isKnownMessage(QtMsgType type, const QString& message);

} // namespace web_engine
