import QtQuick
import Chengyutai.UiKit

// A member's round avatar, drawn once its picture has come; a soft disc until then.
Canvas {
    id: avatar

    property string url
    readonly property string source: url.length > 0 ? "image://cache/" + url : ""

    implicitWidth: 36
    implicitHeight: 36
    renderStrategy: Canvas.Immediate
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("头像")

    onSourceChanged: {
        if (source.length > 0)
            loadImage(source);
        requestPaint();
    }
    onImageLoaded: requestPaint()
    onWidthChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        ctx.beginPath();
        ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI);
        ctx.closePath();
        ctx.fillStyle = "#4dffffff";
        ctx.fill();
        if (source.length > 0 && isImageLoaded(source)) {
            ctx.save();
            ctx.clip();
            ctx.drawImage(source, 0, 0, width, height);
            ctx.restore();
        }
    }
}
