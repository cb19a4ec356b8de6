import QtQuick
// Qt 6.4's own type files for the web engine disagree on a revision number; nothing of ours is concerned.
// qmllint disable import
import QtWebEngine
// qmllint enable import
import Chengyutai.UiKit
import Chengyutai.ShareSettings

// One web page inside the application: the page, a thin progress bar under the title, 关闭 once the back button
// has stepped back, and what the kind of page adds (a share button, the agreement's accept bar).
KitScreen {
    id: screen

    readonly property ZRH5ViewController page: controller as ZRH5ViewController

    objectName: "webPage"
    backgroundColor: Theme.background

    leadingBarItems: Text {
        objectName: "webClose"
        visible: screen.page !== null && screen.page.closeButtonShown
        height: Theme.navigationBarHeight
        verticalAlignment: Text.AlignVCenter
        leftPadding: 4
        text: qsTr("关闭")
        font: Theme.font(17)
        color: Theme.text
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.page.close()
        }
    }

    barItems: [
        IconButton {
            objectName: "webShare"
            visible: screen.page !== null && screen.page.barButton === ZRH5ViewController.Share
            text: qsTr("分享")
            iconName: "ZRWebShareImage"
            onClicked: screen.page.rightBarButtonClicked()
        },
        Text {
            objectName: "webBarClose"
            visible: screen.page !== null && screen.page.barButton === ZRH5ViewController.Close
            height: Theme.navigationBarHeight
            verticalAlignment: Text.AlignVCenter
            rightPadding: 8
            text: qsTr("关闭")
            font: Theme.font(17)
            color: Theme.text
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: screen.page.rightBarButtonClicked()
            }
        }
    ]

    WebEngineView {
        id: web

        objectName: "webView"
        anchors.fill: parent
        anchors.bottomMargin: agreeBar.visible ? agreeBar.height : 0
        backgroundColor: Theme.background
        // A phone's page scrolls without a desktop's scroll bar beside it.
        settings.showScrollBars: false
        url: screen.page ? screen.page.webURL : ""
        onNavigationRequested: request => {
            if (screen.page && !screen.page.shouldStartLoad(request.url))
                request.reject();
        }
        onLoadingChanged: info => {
            if (!screen.page)
                return;
            // The history's state follows every load; the engine tells no change of its own.
            screen.page.setCanGoBack(web.canGoBack);
            if (info.status === WebEngineView.LoadStartedStatus)
                screen.page.webViewDidStartLoad();
            else if (info.status === WebEngineView.LoadSucceededStatus)
                screen.page.webViewDidFinishLoad(web.title);
            else if (info.status === WebEngineView.LoadFailedStatus)
                screen.page.webViewDidFailLoad();
        }
        onLoadProgressChanged: {
            if (screen.page)
                screen.page.webViewProgress(loadProgress / 100, web.title);
        }
        onUrlChanged: {
            if (screen.page)
                screen.page.setCanGoBack(web.canGoBack);
        }

        Connections {
            target: screen.page

            function onGoBackRequested() {
                web.goBack();
            }

            function onScriptRequested(script) {
                web.runJavaScript(script);
            }
        }
    }

    // The progress bar, 2 points high along the bar's bottom edge.
    Rectangle {
        objectName: "webProgress"
        y: 0
        height: 2
        width: screen.page ? parent.width * screen.page.progress : 0
        color: Theme.accent
        visible: screen.page !== null && screen.page.progress > 0 && screen.page.progress < 1
        Behavior on width  {
            NumberAnimation {
                duration: 150
            }
        }
    }

    // The agreement that must be accepted before going live.
    Rectangle {
        id: agreeBar

        visible: screen.page !== null && screen.page.showsAgreeBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 60
        color: "white"

        Rectangle {
            objectName: "webAgree"
            x: 15
            y: 10
            width: parent.width - 30
            height: 40
            radius: 13
            color: agreeTap.pressed ? "#fff1ea" : "#ffffff"
            border.color: "#ff6826"
            border.width: 1
            Accessible.role: Accessible.Button
            Accessible.name: agreeText.text

            Text {
                id: agreeText

                anchors.centerIn: parent
                text: qsTr("已阅读并同意协议")
                font: Theme.font(15)
                color: "#ff6826"
            }

            TapHandler {
                id: agreeTap

                onTapped: screen.page.agreeButtonClicked()
            }
        }
    }
}
