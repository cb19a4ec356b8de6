import QtQuick

// A list that takes its header and footer from a file whose components are bound (`pragma ComponentBehavior:
// Bound`). This Qt makes a list's header and footer in a context of its own, where a bound component cannot be made
// ("not ready"), so the list makes them from a holder of its own, as wide as the list; the holder is the list's
// headerItem (or footerItem), and what it holds reaches the file's ids as a delegate does.
ListView {
    property Component boundHeader
    property Component boundFooter
    // The list's own footer, for when the file gives none.
    property Component plainFooter: null

    header: boundHeader ? headerHolder : null
    footer: boundFooter ? footerHolder : plainFooter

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
        readonly property BoundListView rows: ListView.view as BoundListView

        view: rows
        content: rows ? (footer ? rows.boundFooter : rows.boundHeader) : null
    }
}
