#pragma once

#include "creation/photo/BasePickerViewController.h"

#include <functional>

/// The photo library for a private chat: the picture chosen in the grid is sent whole, as taken, not cropped.
class ChatPhotoPicker : public BasePickerViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by a conversation")

public:
    using Picked = std::function<void(const QList<QImage>& images)>;

    explicit ChatPhotoPicker(Picked picked, QObject* parent = nullptr);
    void btnNextClick() override;

private:
    Picked picked_;
};
