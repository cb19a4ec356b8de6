#include "app/AutomationPort.h"
#include "tests/support/Waiting.h"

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
    width: 200; height: 200; visible: true
    function slide() { stack.push(page) }
    StackView {
        id: stack
        y: 100; width: 200; height: 100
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
    Rectangle { objectName: "hidden"; visible: false; width: 10; height: 10 }
}
)";

/// The port on a small window, spoken to over its socket as a test in another process would.
class AutomationPortTest : public testing::Test {
protected:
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

    QJsonObject ask(const QByteArray& line) {
        socket.write(line + '\n');
        EXPECT_TRUE(waitUntil([&] { return socket.canReadLine(); }));
        return QJsonDocument::fromJson(socket.readLine()).object();
    }

    QTemporaryDir folder;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    AutomationPort port{[this] { return window; }};
    QLocalSocket socket;
};

TEST_F(AutomationPortTest, FindsReadsClicksAndTypesByObjectName) {
    // Only this user may speak to it.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFileInfo(folder.filePath("hand.sock")).permissions() & others);
    EXPECT_EQ(ask(R"({"op":"find","name":"button"})").value("width").toInt(), 100);
    EXPECT_TRUE(ask(R"({"op":"click","name":"button"})").value("ok").toBool());
    EXPECT_EQ(ask(R"({"op":"read","name":"button","property":"taps"})").value("value").toInt(), 1);
    EXPECT_TRUE(ask(R"({"op":"type","name":"field","text":"澄屿"})").value("ok").toBool());
    EXPECT_EQ(ask(R"({"op":"read","name":"field","property":"text"})").value("value").toString(), "澄屿");
    EXPECT_EQ(ask(R"({"op":"names","prefix":"f"})").value("names").toVariant().toStringList(), QStringList{"field"});
    const QJsonObject shot = ask(R"({"op":"grab","name":"button"})");
    const QImage picture = QImage::fromData(QByteArray::fromBase64(shot.value("png").toString().toLatin1()));
    EXPECT_EQ(picture.width(), 100 * window->devicePixelRatio());
}

TEST_F(AutomationPortTest, RefusesWhatItDoesNotKnowAndDropsALineWithoutEnd) {
    for (const QByteArray& line : {QByteArray("not json"), QByteArray(R"({"op":"run","name":"button"})"),
                                   QByteArray(R"({"op":"click","name":"hidden"})"),
                                   QByteArray(R"({"op":"read","name":"nowhere","property":"x"})")}) {
        const QJsonObject answer = ask(line);
        EXPECT_FALSE(answer.value("ok").toBool()) << line.toStdString();
        EXPECT_FALSE(answer.value("error").toString().isEmpty()) << line.toStdString();
    }
    socket.write(QByteArray(100 * 1024, 'x'));
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
}

TEST_F(AutomationPortTest, AFindSaysWhileANavigationMoves) {
    const auto moving = [&] { return ask(R"({"op":"find","name":"button"})").value("moving").toBool(); };
    EXPECT_FALSE(moving());
    QMetaObject::invokeMethod(window, "slide");
    // The slide runs on the render thread and leaves every item where it is until it ends.
    EXPECT_TRUE(moving());
    EXPECT_TRUE(waitUntil([&] { return !moving(); }));
    EXPECT_TRUE(ask(R"({"op":"find","name":"page"})").value("ok").toBool());
}

} // namespace
