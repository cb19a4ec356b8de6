import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// The members found, each a row that opens their page.
CKBasePagedTableView {
    id: results

    required property CKBaseViewController controller
    readonly property ZRUserSearchViewController search: controller as ZRUserSearchViewController

    objectName: "searchResults"
    pages: search.results

    delegate: MemberRowView {
        readonly property UserSearchResults owner: ListView.view as UserSearchResults

        width: owner.width
        onOpened: row => owner.search.open(row)
    }
}
