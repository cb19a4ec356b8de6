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
    enum Type { LiveCover = 2 };
    using Delegate = std::function<void(const QImage& image)>;

    explicit ZRPhotoPickerViewController(QObject* parent = nullptr);

    void setIsFromePublishLive(bool fromPublishLive) { fromPublishLive_ = fromPublishLive; }
    void setType(int type) { type_ = type; }
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    void btnNextClick() override;

private:
    bool fromPublishLive_ = false;
    int type_ = 0;
    Delegate delegate_;
};
