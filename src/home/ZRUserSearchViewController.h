#pragma once

#include "home/UserSearch.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// The search screen the home page opens: the user search with its bar active from the start; cancel closes it.
class ZRUserSearchViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the home page")
    Q_PROPERTY(UserSearch* search READ search CONSTANT)

public:
    explicit ZRUserSearchViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRUserSearchViewController() override;

    UserSearch* search() { return &search_; }
    ZRBaseSearchView* searchView() { return search_.searchView(); }
    PagedListModel* results() { return search_.results(); }

private:
    UserSearch search_;
};
