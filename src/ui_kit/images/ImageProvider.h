#pragma once

#include <QQuickAsyncImageProvider>

/// Serves "image://cache/<address>" to QML through the image cache, at the size the view asks for. A picture that
/// cannot be had comes out empty, so the view's placeholder below it stays in sight.
class ImageProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};
