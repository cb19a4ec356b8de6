#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

struct RoomSystemMessage;
struct ServerSettings;
class ZRLiveHttpClient;

/// A message the server puts in front of a viewer in the room: a round picture, a text and one button over a dim
/// mask. The button posts the session to the address the message names, when that address is one of the product's
/// own hosts, and closes the panel; nothing else closes it. A later message refills the same panel.
class SystemInfoPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room")
    Q_PROPERTY(bool up READ isUp NOTIFY changed)
    Q_PROPERTY(QString picture READ picture NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)

public:
    /// `productHosts` are the hosts the button may post to.
    SystemInfoPanel(ZRLiveHttpClient& http, QStringList productHosts, QObject* parent = nullptr);

    /// The hosts of the servers the settings name.
    static QStringList productHosts(const ServerSettings& settings);
    /// An http or https address on one of the hosts, compared as parsed hosts, not as text.
    static bool isProductAddress(const QUrl& address, const QStringList& hosts);

    /// Fills the panel from a message of type 6 and shows it.
    void show(const RoomSystemMessage& message);
    /// The button: posts when the message named an address of the product, then closes.
    Q_INVOKABLE void confirm();

    bool isUp() const { return up_; }
    QString picture() const { return picture_; }
    QString message() const { return message_; }
    QString buttonTitle() const { return buttonTitle_; }
    /// Where the button posts; empty when the message named no address to post to.
    QUrl address() const { return address_; }

signals:
    void changed();
    /// A message was shown, also over one already up: the view slides the panel in again.
    void presented();

private:
    ZRLiveHttpClient& http_;
    const QStringList hosts_;
    bool up_ = false;
    QString picture_;
    QString message_;
    QString buttonTitle_;
    QUrl address_;
};
