#pragma once

#include "going_live/topics/TopicHints.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// The topic picker before going live: ranked topics in a grid, a search with hints as the text is typed, and a
/// new topic made from the typed text. The choice goes to the delegate and the screen closes.
class ZRLiveSelectTopicViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the publish screen")
    Q_PROPERTY(PagedListModel* topics READ topics CONSTANT)
    Q_PROPERTY(TopicHints* hints READ hints CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchTextChanged)

public:
    explicit ZRLiveSelectTopicViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);

    void setDelegate(std::function<void(const QString&)> delegate) { delegate_ = std::move(delegate); }

    PagedListModel* topics() { return &topics_; }
    TopicHints* hints() { return &hints_; }
    QString searchText() const { return searchText_; }
    /// The hints show while the trimmed text is not empty, the grid otherwise.
    bool searching() const { return !searchText_.trimmed().isEmpty(); }

    /// Every edit of the search text.
    Q_INVOKABLE void searchTextEdited(const QString& text);
    /// The return key: hints for the text as typed.
    Q_INVOKABLE void searchTextDone();
    Q_INVOKABLE void searchToGetHint(const QString& text);
    Q_INVOKABLE void selectTopicWithIndex(int index);
    Q_INVOKABLE void selectGridTopic(int index);
    /// "创建话题": the typed text between two "#".
    Q_INVOKABLE void creatBtnTag();
    Q_INVOKABLE void selectTopicWithString(const QString& text);
    Q_INVOKABLE void searchCancel();

signals:
    void searchTextChanged();

private:
    void choose(const QString& topic);

    ZRLiveHttpClient& api_;
    PagedListModel topics_;
    TopicHints hints_;
    QString searchText_;
    quint64 asked_ = 0;
    std::function<void(const QString&)> delegate_;
};
