#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

/// Stands where a root screen is not built yet, and says so.
class NotBuiltScreen : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    NotBuiltScreen(const QString& title, QString message);

    QString message() const { return message_; }

private:
    const QString message_;
};
