/*
 * Wraps the shared user search in a screen with its own texts and settings, and goes back when the
 * search is cancelled.
 */
#include "home/ZRUserSearchViewController.h"

namespace {

ZRBaseSearchView::Settings searchSettings() {
    return {.placeholder = QStringLiteral("请输入要搜索的用户昵称或id"),
            .cancelText = QStringLiteral("取消"),
            .searchingText = QStringLiteral("搜索中..."),
            .hintRowHeight = 55,
            .showCancelForDefault = true};
}

} // namespace

ZRUserSearchViewController::ZRUserSearchViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "UserSearchView.qml"), parent),
      search_(api, searchSettings(), this) {
    setTitle(QStringLiteral("搜索"));
    // The navigation bar is hidden, so leaving by the search's cancel is wired up below.
    setNavigationBarHidden(true);
    connect(search_.searchView(), &ZRBaseSearchView::cancelled, this, [this] { back(); });
}

ZRUserSearchViewController::~ZRUserSearchViewController() = default;
