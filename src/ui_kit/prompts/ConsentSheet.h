#pragma once

#include <QObject>
#include <QQmlEngine>

/// The outside services' consent sheet, for the views: one for the whole window, whichever screen asked.
class ConsentSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool asking READ isAsking NOTIFY changed)
    Q_PROPERTY(QString serviceName READ serviceName NOTIFY changed)
    Q_PROPERTY(QString purpose READ purpose NOTIFY changed)

public:
    ConsentSheet();
    bool isAsking() const;
    QString serviceName() const;
    QString purpose() const;
    Q_INVOKABLE void agree();
    Q_INVOKABLE void cancel();

signals:
    void changed();
};
