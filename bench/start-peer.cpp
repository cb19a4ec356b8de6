// The peer of the start benchmark: a bare Qt Quick window with one Controls page, which says when its first frame
// is on the screen and ends, as the application does with CHENGYUTAI_FIRST_FRAME set.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle("Basic");
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 375; height: 667; visible: true
    Page {
        anchors.fill: parent
        header: Label { text: "登录"; padding: 12 }
        Column {
            anchors.centerIn: parent; spacing: 12
            TextField { placeholderText: "手机号" }
            TextField { placeholderText: "密码"; echoMode: TextInput.Password }
            Button { text: "登录" }
        }
    }
})");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &application,
        [] {
            std::puts("first-frame");
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
