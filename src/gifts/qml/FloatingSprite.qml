import QtQuick

// One picture of a floating gift's pool: it rises once each time it is sent off.
Image {
    id: sprite

    required property Item area
    property real t: 1
    property real drift: 0

    width: 45
    height: 45
    sourceSize.width: 90
    sourceSize.height: 90
    asynchronous: true
    cache: true
    x: area.width - 31.5 - 22 + drift * Math.sin(t * Math.PI * 1.5) * 80 - t * 60
    y: area.height - 52.5 - t * area.height * 0.55
    opacity: t < 1 ? (1 - t) : 0
    scale: 0.6 + t * 0.8

    function fly(image: string) {
        source = image;
        drift = Math.random() * 2 - 1;
        rise.restart();
    }

    NumberAnimation {
        id: rise

        target: sprite
        property: "t"
        from: 0
        to: 1
        duration: 3500
        easing.type: Easing.OutQuad
    }
}
