#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

#include <QStringList>

#include <functional>

/// The device's photo library: every picture of it, newest first, once the user allows it; a tap picks one.
class PhotoLibraryViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by the avatar sheet")
    Q_PROPERTY(QStringList photos READ photos NOTIFY photosChanged)

public:
    explicit PhotoLibraryViewController(std::function<void(const QString& path)> picked);

    QStringList photos() const;
    Q_INVOKABLE void select(int index);

signals:
    void photosChanged();

private:
    QStringList paths_;
    std::function<void(const QString&)> picked_;
};
