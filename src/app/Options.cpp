/*
 * Reads the command line into LaunchOptions, returning at the first thing that ends the launch.
 * Arguments are checked first, then help and version, then the profile, the settings folder and
 * the display, so help and version need neither settings nor a display. Exit code 2 marks a wrong
 * command line, 1 settings or a display that cannot be used.
 */
#include "app/Options.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The offscreen, minimal and vnc platforms need no display server, so they pass whatever the other
// variables hold. Matching only the start also accepts a platform with options, such as
// "vnc:size=800x600".
bool hasDisplay() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(u"offscreen") || platform.startsWith(u"minimal") || platform.startsWith(u"vnc"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

LaunchOptions failure(const QString& line, int code) {
    LaunchOptions options;
    options.exitCode = code;
    options.output = "chengyutai: " + line;
    return options;
}

} // namespace

LaunchOptions LaunchOptions::parse(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    parser.setApplicationDescription("澄屿台, a live-video social application.");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    const QCommandLineOption showVersion({"v", "version"}, "Shows the version.");
    const QCommandLineOption profile("profile", "Opens the profile NAME, with data of its own (default: default).",
                                     "NAME", "default");
    const QCommandLineOption settings("settings",
                                      "Reads the server settings from DIR/release.ini, dev.ini and test.ini "
                                      "(default: $CHENGYUTAI_SETTINGS, else the chengyutai folder of the user's "
                                      "configuration).",
                                      "DIR");
    parser.addOptions({help, showVersion, profile, settings});
    parser.addPositionalArgument("ADDRESS", "Opens the address, as another program opens it (chengyutai://jump?...).",
                                 "[ADDRESS]");

    // parse() only reports an error, where process() would end the program itself; the caller gets
    // the code and text instead.
    if (!parser.parse(arguments))
        return failure(parser.errorText() + " See --help.", 2);
    // One address at most, as another program opens the application with it.
    const QStringList positional = parser.positionalArguments();
    QUrl link;
    if (!positional.isEmpty()) {
        link = QUrl(positional.first(), QUrl::StrictMode);
        // A bare word such as "foo" is a valid QUrl without a scheme, so it is refused, as is a
        // file URL. The message names the first argument when that is no address, otherwise the
        // second, the one too many.
        const bool address = link.isValid() && !link.scheme().isEmpty() && !link.isLocalFile();
        if (!address || positional.size() > 1)
            return failure("unexpected argument '" + positional.value(address ? 1 : 0) + "'. See --help.", 2);
    }
    if (parser.isSet(help)) {
        LaunchOptions options;
        options.exitCode = 0;
        options.output = parser.helpText().trimmed().replace(QRegularExpression("^Usage: \\S+"), "Usage: chengyutai");
        return options;
    }
    if (parser.isSet(showVersion)) {
        LaunchOptions options;
        options.exitCode = 0;
        options.output = "chengyutai " + version;
        return options;
    }

    LaunchOptions options;
    options.link = link;
    options.profile = parser.value(profile);
    static const QRegularExpression validName("^[A-Za-z0-9_-]{1,64}$");
    if (!validName.match(options.profile).hasMatch())
        return failure("a profile name is 1 to 64 letters, digits, '-' or '_'", 2);

    // An empty value counts as none at each step, so --settings "" still falls through to the
    // environment and then to the default folder.
    QString folder = parser.value(settings);
    if (folder.isEmpty())
        folder = qEnvironmentVariable("CHENGYUTAI_SETTINGS");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/chengyutai";
    QString error;
    auto loaded = loadSettingsFolder(folder, &error);
    if (!loaded)
        return failure(error, 1);
    options.settings = std::move(*loaded);

    if (!hasDisplay())
        return failure("no display to open the window on: set DISPLAY or WAYLAND_DISPLAY", 1);
    return options;
}
