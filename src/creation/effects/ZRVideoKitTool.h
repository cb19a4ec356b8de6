#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

/// The kit's resource bundle ("ZRVideoKitBundle.bundle" in the application's resource folder: the built-in themes,
/// the shared effect files, music and the empty theme's icon) and the kit's small checks.
class ZRVideoKitTool {
public:
    static constexpr auto kBundleName = "ZRVideoKitBundle";

    /// The folder that holds the application's bundles: beside the program unless set (tests set their own).
    static QString resourceFolder();
    static void setResourceFolder(const QString& folder);

    /// The kit bundle's path joined with the name; nothing when the bundle is missing. The file is not looked for.
    static QString getFileFromSDKBundle(const QString& name);
    /// The same in the bundle of that name.
    static QString getFile(const QString& name, const QString& bundleName);

    /// An array with at least one element (not null, not another kind).
    static bool isValidNSArray(const QJsonValue& value) { return value.isArray() && !value.toArray().isEmpty(); }
    /// An object with at least one key.
    static bool isValidNSDictionary(const QJsonValue& value) { return value.isObject() && !value.toObject().isEmpty(); }

    /// The kit's name for the movie check of the video tools: a movie with a picture and a length is at the path;
    /// anything else there is deleted.
    static bool validateVideoPath(const QString& path);
};
