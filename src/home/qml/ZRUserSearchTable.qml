import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The members found, a page at a time under the count of all found; a row opens the member's page.
CKBasePagedTableView {
    id: table

    required property UserSearch search

    objectName: "searchResultList"
    pages: search.results
    headerPositioning: ListView.OverlayHeader

    header: Rectangle {
        readonly property ZRUserSearchTable owner: ListView.view as ZRUserSearchTable

        objectName: "searchResultCount"
        width: owner.width
        height: 31
        z: 2
        color: Theme.background
        visible: !owner.pages.refreshing

        Text {
            x: 15
            width: 180
            height: 31
            verticalAlignment: Text.AlignVCenter
            text: qsTr("搜索到%1个用户").arg(parent.owner.pages.total)
            font: Theme.font(13)
            color: Theme.textTertiary
        }
    }

    delegate: ZRUserSearchTableCell {
        readonly property ZRUserSearchTable owner: ListView.view as ZRUserSearchTable

        width: owner.width
        searchString: owner.search.query
        box: owner.search.searchView
        onOpened: row => owner.search.openResult(row)
    }
}
