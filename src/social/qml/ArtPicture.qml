import QtQuick

// One of the application's own pictures by name, drawn sharp at twice the size it is shown.
Image {
    property string artName

    source: artName.length > 0 ? "image://art/" + artName : ""
    sourceSize: Qt.size(Math.max(1, Math.ceil(width * 2)), Math.max(1, Math.ceil(height * 2)))
    fillMode: Image.PreserveAspectFit
    smooth: true
}
