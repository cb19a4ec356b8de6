import QtQuick
import Chengyutai.UiKit

// The plain base view. Its going is logged, so that a view that outlives its screen shows up in the log.
Item {
    Component.onDestruction: console.debug("dealloc:" + (objectName.length > 0 ? objectName : String(this)))
}
