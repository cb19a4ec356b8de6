#include "app/AutomationPort.h"

#include "ui_kit/navigation/NavigationMotion.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocalSocket>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>

namespace {

// A command line longer than this is no command of ours; the connection is closed.
constexpr qint64 kLongestLine = 64 * 1024;

QQuickItem* findItem(QQuickItem* below, const QString& name) {
    for (QQuickItem* child : below->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void collectTexts(QQuickItem* below, QStringList& texts) {
    for (QQuickItem* child : below->childItems()) {
        if (!child->isVisible())
            continue;
        if (const QVariant text = child->property("text");
            text.metaType() == QMetaType::fromType<QString>() && !text.toString().isEmpty())
            texts << text.toString();
        collectTexts(child, texts);
    }
}

void collectNames(QQuickItem* below, const QString& prefix, QStringList& names) {
    for (QQuickItem* child : below->childItems()) {
        if (!child->isVisible())
            continue;
        if (!child->objectName().isEmpty() && child->objectName().startsWith(prefix))
            names << child->objectName();
        collectNames(child, prefix, names);
    }
}

/// One step along a property path: an object's property, a map's key or a value type's field.
QVariant step(const QVariant& value, const QString& name) {
    QVariant plain = value;
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (auto* object = plain.value<QObject*>())
        return object->property(name.toUtf8());
    if (plain.metaType() == QMetaType::fromType<QVariantMap>())
        return plain.toMap().value(name);
    if (const QMetaObject* gadget = plain.metaType().metaObject();
        gadget && !(plain.metaType().flags() & QMetaType::PointerToQObject)) {
        const int index = gadget->indexOfProperty(name.toUtf8());
        if (index >= 0)
            return gadget->property(index).readOnGadget(plain.constData());
    }
    return {};
}

QJsonObject failure(const QString& why) {
    return {{"ok", false}, {"error", why}};
}

QJsonObject success(QJsonObject fields = {}) {
    fields.insert("ok", true);
    return fields;
}

/// A press and a release a moment apart; clicks lie far apart in time, so that two never make a double click.
void clickAt(QQuickWindow* window, QPointF at) {
    static ulong stamp = 0;
    stamp += 1000;
    const QPointF global = window->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    press.setTimestamp(stamp);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                        QPointingDevice::primaryPointingDevice());
    release.setTimestamp(stamp + 50);
    QCoreApplication::sendEvent(window, &release);
}

} // namespace

AutomationPort::AutomationPort(WindowSource window, QObject* parent) : QObject(parent), window_(std::move(window)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

bool AutomationPort::listen(const QString& path, QString* error) {
    QLocalServer::removeServer(path);
    if (server_.listen(path))
        return true;
    *error = server_.errorString();
    return false;
}

void AutomationPort::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine();
            QJsonParseError parsed;
            const QJsonDocument document = QJsonDocument::fromJson(line, &parsed);
            const QJsonObject reply = document.isObject() ? answer(document.object()) : failure("not a JSON object");
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        }
        if (socket->bytesAvailable() > kLongestLine)
            socket->abort();
    });
}

QJsonObject AutomationPort::answer(const QJsonObject& command) {
    QQuickWindow* window = window_();
    if (!window)
        return failure("no window");
    const QString op = command.value("op").toString();
    if (op == "names") {
        QStringList names;
        collectNames(window->contentItem(), command.value("prefix").toString(), names);
        return success({{"names", QJsonArray::fromStringList(names)}});
    }
    if (op == "key") {
        const QKeySequence sequence = QKeySequence::fromString(command.value("key").toString());
        if (sequence.isEmpty())
            return failure("no such key");
        const QKeyCombination key = sequence[0];
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
        return success();
    }

    QQuickItem* item = window->contentItem();
    if (const QString within = command.value("below").toString(); !within.isEmpty())
        item = findItem(item, within);
    const QString name = command.value("name").toString();
    if (item && !name.isEmpty())
        item = findItem(item, name);
    if (!item)
        return failure("no visible item " + name);
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));

    if (op == "find")
        return success({{"x", area.x()},
                        {"y", area.y()},
                        {"width", area.width()},
                        {"height", area.height()},
                        {"moving", isNavigationMoving(window->contentItem())}});
    if (op == "texts") {
        QStringList texts;
        collectTexts(item, texts);
        return success({{"texts", QJsonArray::fromStringList(texts)}});
    }
    if (op == "read") {
        QVariant value = QVariant::fromValue<QObject*>(item);
        for (const QString& part : command.value("property").toString().split('.'))
            value = step(value, part);
        if (value.metaType() == QMetaType::fromType<QJSValue>())
            value = value.value<QJSValue>().toVariant();
        return success({{"value", QJsonValue::fromVariant(value)}});
    }
    if (op == "click") {
        // The middle, unless the command names a share of the item's width and height.
        const QPointF at(area.x() + area.width() * command.value("x").toDouble(0.5),
                         area.y() + area.height() * command.value("y").toDouble(0.5));
        if (!QRectF(0, 0, window->width(), window->height()).contains(at))
            return failure(name + " lies outside the window");
        clickAt(window, at);
        return success();
    }
    if (op == "type") {
        item->forceActiveFocus(Qt::OtherFocusReason);
        QQuickItem* focused = window->activeFocusItem();
        if (!focused)
            return failure(name + " takes no focus");
        // As an input method commits a composed text.
        QInputMethodEvent commit;
        commit.setCommitString(command.value("text").toString());
        QCoreApplication::sendEvent(focused, &commit);
        return success();
    }
    if (op == "grab") {
        const QImage shot = window->grabWindow();
        const qreal ratio = shot.width() / qMax<qreal>(1, window->width());
        const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        shot.copy(pixels.intersected(shot.rect())).save(&buffer, "PNG");
        return success({{"png", QString::fromLatin1(png.toBase64())}});
    }
    return failure("unknown op " + op);
}
