#pragma once

#include <QObject>
#include <QQmlEngine>

/// The store's confirm sheet, for the views: the product and price asked about, and the two answers.
class StoreSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool asking READ isAsking NOTIFY changed)
    Q_PROPERTY(QString product READ product NOTIFY changed)
    Q_PROPERTY(QString price READ price NOTIFY changed)

public:
    StoreSheet();
    bool isAsking() const;
    QString product() const;
    QString price() const;
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

signals:
    void changed();
};
