#pragma once

#include <QQuickAsyncImageProvider>

/// Serves "image://cache/<address>" to QML through the image cache, at the size the view asks for. A picture that
/// cannot be had comes out empty, so the view's placeholder below it stays in sight. "round/<address>" is the
/// picture cut to a circle, as avatars are shown; "blurred/<radius>/<address>" is it frosted as backdrops are
/// (the radius in pixels of the size asked for).
class ImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr int kMaxBlurRadius = 200;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};
