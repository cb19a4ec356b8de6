#pragma once

#include "share_settings/web/ZRH5ViewController.h"

/// The service agreement (the privacy policy page) for the sign-in screen.
class ZRServiceInfoViewController : public ZRH5ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the sign-in screen")

public:
    explicit ZRServiceInfoViewController(QObject* parent = nullptr);
};
