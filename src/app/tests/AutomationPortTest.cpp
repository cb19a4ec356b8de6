/*
 * Drives a small QML window through an AutomationPort over a local socket and checks the JSON
 * replies as well as the effects in the window and the camera devices. The fixture builds a new
 * window, port and connection for every test, so nothing pressed, typed or scrolled carries over.
 * A test sends one JSON line, waits for the one-line answer, then often reads a property back with
 * a second command. The expected numbers come straight from the geometry in the QML text, so the
 * two have to change together.
 */
#include "app/AutomationPort.h"
#include "platform/media/CaptureDevices.h"
#include "tests/support/Waiting.h"

#include <QBuffer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray kWindow = R"(
import QtQuick
import QtQuick.Controls.Basic
Window {
    width: 200; height: 360; visible: true
    Item { x: 150; y: 150; width: 50; height: 50 }
    function slide() { stack.push(page) }
    StackView {
        id: stack
        y: 260; width: 200; height: 100
        initialItem: Item {}
        pushEnter: Transition { XAnimator { from: 200; to: 0; duration: 400 } }
        Component { id: page; Item { objectName: "page" } }
    }
    Rectangle {
        objectName: "button"; width: 100; height: 50
        property alias taps: tap.count
        TapHandler { id: tap; property int count: 0; onTapped: count++ }
    }
    TextInput { objectName: "field"; y: 60; width: 100; height: 30 }
    Rectangle {
        objectName: "knob"; y: 200; width: 40; height: 40
        DragHandler { xAxis.minimum: 0; yAxis.enabled: false }
    }
    MouseArea {
        objectName: "holder"; y: 100; width: 100; height: 50
        property bool held: pressed
        property bool slidOff: false
        onReleased: (mouse) => slidOff = !containsMouse
    }
    Rectangle { objectName: "above"; y: 160; width: 100; height: 30 }
    Rectangle { objectName: "hidden"; visible: false; width: 10; height: 10 }
    Flickable {
        objectName: "list"; x: 110; width: 90; height: 140; contentHeight: 600; clip: true
        Rectangle { objectName: "row"; y: 100; width: 90; height: 30 }
    }
    Rectangle { objectName: "overList"; x: 110; y: 0; width: 90; height: 10 }
}
)";

/// The port on a small window, spoken to over its socket as a test in another process would.
class AutomationPortTest : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use window and
    // socket unchecked. The port has to listen before the socket connects, as the connection goes
    // to the path that listen sets up.
    void SetUp() override {
        engine.loadData(kWindow);
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QString error;
        ASSERT_TRUE(port.listen(folder.filePath("hand.sock"), &error)) << error.toStdString();
        socket.connectToServer(folder.filePath("hand.sock"));
        ASSERT_TRUE(socket.waitForConnected(5000));
    }

    // A newline ends each command. A timeout is recorded as a failure here, because the empty
    // object then returned reads "ok" as false and would otherwise look like an expected refusal.
    QJsonObject ask(const QByteArray& line) {
        socket.write(line + '\n');
        EXPECT_TRUE(waitUntil([&] { return socket.canReadLine(); }));
        return QJsonDocument::fromJson(socket.readLine()).object();
    }

    // Members are destroyed from the bottom up: the socket and port go before the cameras and the
    // engine that owns the window, both of which the port reaches by pointer.
    QTemporaryDir folder;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    CaptureDevices cameras;
    // The lambda reads the member at each call, so the port can be built while window is still
    // null.
    AutomationPort port{[this] { return window; }, &cameras};
    QLocalSocket socket;
};

TEST_F(AutomationPortTest, FindsReadsClicksAndTypesByObjectName) {
    // Only this user may speak to it.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // One group or other bit left set makes the result non-zero: mode 0660 would fail on ReadGroup
    // and WriteGroup.
    EXPECT_FALSE(QFileInfo(folder.filePath("hand.sock")).permissions() & others);
    EXPECT_EQ(ask(R"({"op":"find","name":"button"})").value("width").toInt(), 100);
    EXPECT_TRUE(ask(R"({"op":"click","name":"button"})").value("ok").toBool());
    EXPECT_EQ(ask(R"({"op":"read","name":"button","property":"taps"})").value("value").toInt(), 1);
    EXPECT_TRUE(ask(R"({"op":"type","name":"field","text":"澄屿"})").value("ok").toBool());
    EXPECT_EQ(ask(R"({"op":"read","name":"field","property":"text"})").value("value").toString(), "澄屿");
    // The list must match exactly, so another visible objectName starting with "f" in the QML
    // could break this.
    EXPECT_EQ(ask(R"({"op":"names","prefix":"f"})").value("names").toVariant().toStringList(), QStringList{"field"});
    // A drag moves what it holds as a finger would, and stays inside the window.
    EXPECT_TRUE(ask(R"({"op":"drag","name":"knob","dx":60,"dy":30})").value("ok").toBool());
    // The knob starts at x 0, so dx 60 ends at 60. Its DragHandler has the y axis disabled, so dy
    // 30 leaves y at 200.
    EXPECT_EQ(ask(R"({"op":"find","name":"knob"})").value("x").toInt(), 60);
    EXPECT_EQ(ask(R"({"op":"find","name":"knob"})").value("y").toInt(), 200);
    // From x 60 this would end near -440, outside the window.
    EXPECT_FALSE(ask(R"({"op":"drag","name":"knob","dx":-500})").value("ok").toBool());
    const QJsonObject shot = ask(R"({"op":"grab","name":"button"})");
    const QImage picture = QImage::fromData(QByteArray::fromBase64(shot.value("png").toString().toLatin1()));
    // The grab is in device pixels: at a ratio of 2 the 100 wide button gives 200. A picture that
    // fails to decode has width 0.
    EXPECT_EQ(picture.width(), 100 * window->devicePixelRatio());
}

TEST_F(AutomationPortTest, HoldsAPressUntilItsReleaseWhereverTheFingerSlid) {
    EXPECT_TRUE(ask(R"({"op":"press","name":"holder"})").value("ok").toBool());
    EXPECT_FALSE(ask(R"({"op":"press","name":"holder"})").value("ok").toBool()) << "one finger at a time";
    EXPECT_TRUE(ask(R"({"op":"read","name":"holder","property":"held"})").value("value").toBool());
    EXPECT_TRUE(ask(R"({"op":"release"})").value("ok").toBool());
    EXPECT_FALSE(ask(R"({"op":"read","name":"holder","property":"held"})").value("value").toBool());
    EXPECT_FALSE(ask(R"({"op":"read","name":"holder","property":"slidOff"})").value("value").toBool());
    EXPECT_FALSE(ask(R"({"op":"release"})").value("ok").toBool()) << "nothing is held any more";

    ASSERT_TRUE(ask(R"({"op":"press","name":"holder"})").value("ok").toBool());
    // An unknown name must not use up the press: the next release still succeeds.
    EXPECT_FALSE(ask(R"({"op":"release","name":"nowhere"})").value("ok").toBool());
    // "above" covers y 160 to 190 and the holder ends at 150, so containsMouse is false on
    // release.
    EXPECT_TRUE(ask(R"({"op":"release","name":"above"})").value("ok").toBool());
    EXPECT_TRUE(ask(R"({"op":"read","name":"holder","property":"slidOff"})").value("value").toBool());

    // A slide up a list drags it along.
    ASSERT_TRUE(ask(R"({"op":"press","name":"row"})").value("ok").toBool());
    EXPECT_TRUE(ask(R"({"op":"release","name":"overList"})").value("ok").toBool());
    // The finger travels at least 90 pixels, from the row at y 100 to overList, which ends at y
    // 10. The bound is looser because a Flickable starts to move only past a drag threshold.
    EXPECT_GT(ask(R"({"op":"read","name":"list","property":"contentY"})").value("value").toDouble(), 50);
}

TEST_F(AutomationPortTest, GivesTheStandInCamerasAStillPicture) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const auto command = [](const QByteArray& payload) {
        // Compact output has no line breaks; indented JSON would be cut into several commands.
        return QJsonDocument(QJsonObject{{"op", "camera"}, {"png", QString::fromLatin1(payload.toBase64())}})
            .toJson(QJsonDocument::Compact);
    };
    EXPECT_FALSE(ask(command("not a picture")).value("ok").toBool());
    EXPECT_TRUE(cameras.cameraPicture.isNull());
    EXPECT_TRUE(ask(command(png)).value("ok").toBool());
    EXPECT_EQ(cameras.cameraPicture.pixel(4, 4), QColor(Qt::red).rgb());
    // An empty payload clears the picture set just before.
    EXPECT_TRUE(ask(command({})).value("ok").toBool());
    EXPECT_TRUE(cameras.cameraPicture.isNull()) << "the drawn camera is back";
}

TEST_F(AutomationPortTest, RefusesWhatItDoesNotKnowAndDropsALineWithoutEnd) {
    // In turn: malformed JSON, an unknown op on a real item, an invisible item, and a missing
    // name.
    for (const QByteArray& line : {QByteArray("not json"), QByteArray(R"({"op":"run","name":"button"})"),
                                   QByteArray(R"({"op":"click","name":"hidden"})"),
                                   QByteArray(R"({"op":"read","name":"nowhere","property":"x"})")}) {
        const QJsonObject answer = ask(line);
        EXPECT_FALSE(answer.value("ok").toBool()) << line.toStdString();
        EXPECT_FALSE(answer.value("error").toString().isEmpty()) << line.toStdString();
    }
    // Written directly, since ask would add the newline and wait for an answer. It comes last
    // because the connection is gone afterwards.
    socket.write(QByteArray(100 * 1024, 'x'));
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
}

TEST_F(AutomationPortTest, AFindSaysWhileANavigationMoves) {
    // The button lies outside the StackView, so the flag tells of motion elsewhere in the window.
    const auto moving = [&] { return ask(R"({"op":"find","name":"button"})").value("moving").toBool(); };
    EXPECT_FALSE(moving());
    // This calls the QML function, which pushes the page with a 400 ms transition; the next find
    // has to arrive within that time.
    QMetaObject::invokeMethod(window, "slide");
    // The slide runs on the render thread and leaves every item where it is until it ends.
    EXPECT_TRUE(moving());
    EXPECT_TRUE(waitUntil([&] { return !moving(); }));
    EXPECT_TRUE(ask(R"({"op":"find","name":"page"})").value("ok").toBool());
}

} // namespace
