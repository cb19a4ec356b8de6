#include "app/AutomationPort.h"

#include "platform/media/CaptureDevices.h"
#include "ui_kit/ItemTree.h"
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
#include <QLineF>
#include <QLocalSocket>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>

#include <algorithm>

namespace {

// A command line longer than this is no command of ours; the connection is closed.
constexpr qint64 kLongestLine = 64 * 1024;

QQuickItem* findItem(QQuickItem* below, const QString& name) {
    for (QQuickItem* child : applicationChildItems(below)) {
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
    for (QQuickItem* child : applicationChildItems(below)) {
        if (!child->isVisible())
            continue;
        if (const QVariant text = child->property("text");
            text.metaType() == QMetaType::fromType<QString>() && !text.toString().isEmpty())
            texts << text.toString();
        collectTexts(child, texts);
    }
}

void collectNames(QQuickItem* below, const QString& prefix, QStringList& names) {
    for (QQuickItem* child : applicationChildItems(below)) {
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

// Event times: clicks lie far apart, so that two never make a double click.
ulong stamp = 0;
// A slide's moves: how far apart in points, and how far apart in time.
constexpr qreal kSlideStep = 10;
constexpr ulong kSlideFrameMs = 16;

void send(QQuickWindow* window, QEvent::Type type, QPointF at, ulong time) {
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, at, at, window->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window, &event);
}

/// A press and a release a moment apart.
void clickAt(QQuickWindow* window, QPointF at) {
    stamp += 1000;
    send(window, QEvent::MouseButtonPress, at, stamp);
    send(window, QEvent::MouseButtonRelease, at, stamp + 50);
}

/// A press, moves a frame apart along the line and a release at its end, as a finger drags.
void dragAlong(QQuickWindow* window, QPointF from, QPointF by) {
    static ulong stamp = 0;
    constexpr int kSteps = 12;
    constexpr ulong kFrameMs = 16;
    stamp += 100000;
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        // A move is caused by no button; the held one is among its buttons.
        const Qt::MouseButton cause = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, window->mapToGlobal(at), cause, buttons, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        event.setTimestamp(stamp += kFrameMs);
        QCoreApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= kSteps; ++step)
        send(QEvent::MouseMove, from + by * step / kSteps, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

} // namespace

AutomationPort::AutomationPort(WindowSource window, CaptureDevices* cameras, QObject* parent)
    : QObject(parent), window_(std::move(window)), cameras_(cameras) {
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
            QJsonObject reply = document.isObject() ? answer(document.object()) : failure("not a JSON object");
            // A driver that numbers its commands can tell a late answer from the one it waits for.
            if (const QJsonValue id = document.object().value("id"); !id.isUndefined())
                reply.insert("id", id);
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
    if (op == "release") {
        // Where the finger was put down, or where it slid to while held ("name" of the item it ends on).
        if (!held_)
            return failure("nothing is pressed");
        QPointF at = *held_;
        if (const QString over = command.value("name").toString(); !over.isEmpty()) {
            QQuickItem* item = findItem(window->contentItem(), over);
            if (!item)
                return failure("no visible item " + over);
            at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        }
        const QPointF from = *held_;
        held_.reset();
        // Slid there first in small steps, a frame apart, so that what tracks the finger sees it move, and a list
        // follows it as a drag.
        const int steps = std::max(1, static_cast<int>(QLineF(from, at).length() / kSlideStep));
        for (int step = 1; step <= steps; ++step)
            send(window, QEvent::MouseMove, from + (at - from) * step / steps, stamp += kSlideFrameMs);
        // Held still at the end, so that the slide ends there rather than flinging on.
        stamp += 1000;
        send(window, QEvent::MouseMove, at, stamp);
        send(window, QEvent::MouseButtonRelease, at, stamp + kSlideFrameMs);
        return success();
    }
    if (op == "camera") {
        // A still picture for the stand-in cameras that open from now on; an empty one gives them their drawing back.
        if (!cameras_)
            return failure("no cameras");
        const QByteArray png = QByteArray::fromBase64(command.value("png").toString().toLatin1());
        const QImage picture = QImage::fromData(png, "PNG");
        if (!png.isEmpty() && picture.isNull())
            return failure("not a PNG picture");
        cameras_->cameraPicture = picture;
        return success();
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
    if (op == "drag") {
        // From the middle, unless a share is named, by dx and dy points.
        const QPointF from(area.x() + area.width() * command.value("x").toDouble(0.5),
                           area.y() + area.height() * command.value("y").toDouble(0.5));
        const QPointF by(command.value("dx").toDouble(), command.value("dy").toDouble());
        const QRectF inside(0, 0, window->width(), window->height());
        if (!inside.contains(from) || !inside.contains(from + by))
            return failure(name + ": the drag leaves the window");
        dragAlong(window, from, by);
        return success();
    }
    if (op == "press") {
        // Put down and held until "release", for what answers a long press.
        if (held_)
            return failure("a press is held already");
        const QPointF at(area.x() + area.width() * command.value("x").toDouble(0.5),
                         area.y() + area.height() * command.value("y").toDouble(0.5));
        if (!QRectF(0, 0, window->width(), window->height()).contains(at))
            return failure(name + " lies outside the window");
        stamp += 1000;
        send(window, QEvent::MouseButtonPress, at, stamp);
        held_ = at;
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
