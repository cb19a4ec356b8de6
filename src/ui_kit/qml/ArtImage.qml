import QtQuick

// One of the application's own pictures, by name, drawn sharp at the size it is shown.
Image {
    id: art

    property string name

    source: name.length > 0 ? "image://art/" + name : ""
    sourceSize: Qt.size(Math.ceil(width * Display.renderScale), Math.ceil(height * Display.renderScale))
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: false
}
