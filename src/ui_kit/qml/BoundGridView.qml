import QtQuick

// A grid that takes its header and footer from a bound file, as BoundListView does for a list.
GridView {
    property Component boundHeader
    property Component boundFooter

    header: boundHeader ? headerHolder : null
    footer: boundFooter ? footerHolder : null

    Component {
        id: headerHolder

        Holder {
        }
    }

    Component {
        id: footerHolder

        Holder {
            footer: true
        }
    }

    component Holder: BoundPart {
        property bool footer: false
        readonly property BoundGridView cells: GridView.view as BoundGridView

        view: cells
        content: cells ? (footer ? cells.boundFooter : cells.boundHeader) : null
    }
}
