import QtQuick
import Chengyutai.UiKit

// One of the application's own pictures, by name, drawn sharp at the size it is shown.
Image {
    property string artName

    source: artName.length > 0 ? "image://art/" + artName : ""
    sourceSize.width: Math.ceil(width * Display.renderScale)
    sourceSize.height: Math.ceil(height * Display.renderScale)
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: false
}
