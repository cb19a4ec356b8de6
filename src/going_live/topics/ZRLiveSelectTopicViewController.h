#pragma once

#include "going_live/topics/TopicHints.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"
#include "ui_kit/search/ZRBaseSearchView.h"

class ZRLiveHttpClient;

/// The topic picker before going live: ranked topics in a grid, a search with hints as the text is typed, and a
/// new topic made from the typed text. The choice goes to the delegate and the screen closes.
class ZRLiveSelectTopicViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the publish screen")
    Q_PROPERTY(PagedListModel* topics READ topics CONSTANT)
    Q_PROPERTY(TopicHints* hints READ hints CONSTANT)
    Q_PROPERTY(ZRBaseSearchView* searchView READ searchView CONSTANT)

public:
    explicit ZRLiveSelectTopicViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);

    void setDelegate(std::function<void(const QString&)> delegate) { delegate_ = std::move(delegate); }

    PagedListModel* topics() { return &topics_; }
    TopicHints* hints() { return &hints_; }
    /// The search bar: the grid while its trimmed text is empty, the hints otherwise; "搜索中..." while they come.
    ZRBaseSearchView* searchView() { return &box_; }
    QString searchText() const { return box_.text(); }
    bool searching() const { return !box_.text().trimmed().isEmpty(); }

    /// Every edit of the search text.
    void searchTextEdited(const QString& text) { box_.setText(text); }
    /// The return key: hints for the text as typed.
    void searchTextDone() { box_.searchSubmit(); }
    void searchToGetHint(const QString& text);
    Q_INVOKABLE void selectTopicWithIndex(int index);
    Q_INVOKABLE void selectGridTopic(int index);
    /// "创建话题": the typed text between two "#".
    Q_INVOKABLE void createBtnTag();
    Q_INVOKABLE void selectTopicWithString(const QString& text);
    Q_INVOKABLE void searchCancel();

private:
    void choose(const QString& topic);

    ZRLiveHttpClient& api_;
    PagedListModel topics_;
    ZRBaseSearchView box_;
    TopicHints hints_;
    quint64 asked_ = 0;
    std::function<void(const QString&)> delegate_;
};
