#pragma once

#include "creation/BasePickerViewController.h"

#include <functional>

/// The photo picker as a screen that hands its picture back: opened from going live for a cover, its confirm step
/// gives the delegate the picture as framed in the crop area and closes.
class ZRPhotoPickerViewController : public BasePickerViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by the screens that want a picture")

public:
    /// What the picture is for.
    enum Type { WebPage = 0, LiveCover = 2 };
    using Delegate = std::function<void(const QImage& image)>;
    static constexpr double kWebPageQuality = 0.6;

    explicit ZRPhotoPickerViewController(QObject* parent = nullptr);

    void setIsFromePublishLive(bool fromPublishLive) { fromPublishLive_ = fromPublishLive; }
    void setType(int type) { type_ = type; }
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    /// For a web page: the uploaded picture's address, after which the picker closes.
    void setUploaded(std::function<void(const QString& address)> uploaded) { uploaded_ = std::move(uploaded); }

    void btnNextClick() override;

private:
    void uploadForWebPage(const QImage& image);
    void failed();

    bool fromPublishLive_ = false;
    int type_ = 0;
    Delegate delegate_;
    std::function<void(const QString&)> uploaded_;
};
