/*
 * Ranked topics and typed-text hints arrive by separate paths. The page model pulls ranked pages
 * through the lambda given to it, while the search box signals searchToGetHint(), whose answer
 * fills hints_ and the box. Both ways of picking a row look it up by index and, like a newly made
 * topic, end in choose(), which hands the text to the delegate and dismisses the screen. asked_
 * numbers the hint requests so that a late answer can be told from the latest.
 */
#include "going_live/topics/ZRLiveSelectTopicViewController.h"

#include "api/ZRLiveHttpClient.h"

namespace {

// The constructor connects the hint and cancel signals but no search signal, so the return key has
// to ask for hints to have an effect here.
ZRBaseSearchView::Settings searchSettings() {
    return {.placeholder = QStringLiteral("请输入要搜索的话题"),
            .cancelText = QStringLiteral("取消"),
            .searchingText = QStringLiteral("搜索中..."),
            .hintRowHeight = 50,
            .showCancelForDefault = true,
            .returnAsksHints = true};
}

// selectGridTopic() reads "topic" back from this map, so the key must stay the same in both
// places.
QVariantMap rowOf(const ZRLiveTopicModel& topic) {
    return {{"topic", topic.topic}, {"topicid", topic.topicid}, {"live_total", topic.live_total}};
}

} // namespace

ZRLiveSelectTopicViewController::ZRLiveSelectTopicViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.GoingLive", "SelectTopicView.qml"), parent), api_(api),
      topics_(PagedListModel::Policy{.emptyText = QStringLiteral("暂无话题")},
              [this](const PageRequest& request) {
                  // Serves the network reply and the cached one alike; the request is captured by
                  // value because the answer may come after this call has returned.
                  const auto apply = [request](const ZRTopicPage& page) {
                      QVariantList rows;
                      for (const ZRLiveTopicModel& topic : page.list)
                          rows << rowOf(topic);
                      request.deliver(rows, page.total);
                  };
                  // Only page 1 passes a cached handler; from page 2 on it is null and rows come
                  // from the network reply alone.
                  api_.getRankTopicList(
                      request.page(), QStringLiteral("0"),
                      {.context = this,
                       .success = apply,
                       .failure = [request](const ApiError& error) { request.fail(error.text()); },
                       .cached = request.page() == 1 ? std::function<void(const ZRTopicPage&)>(apply) : nullptr});
              }),
      box_(searchSettings()), hints_(this) {
    setTitle(QStringLiteral("选择话题"));
    connect(&box_, &ZRBaseSearchView::hintsWanted, this, &ZRLiveSelectTopicViewController::searchToGetHint);
    connect(&box_, &ZRBaseSearchView::cancelled, this, &ZRLiveSelectTopicViewController::searchCancel);
    setNavigationBarHidden(true);
    topics_.loadInitialData();
}

void ZRLiveSelectTopicViewController::searchToGetHint(const QString& text) {
    // With requests 4 and 5 both under way asked_ is 5, so answer 4 is dropped whichever comes
    // first.
    const quint64 asked = ++asked_;
    const auto take = [this, asked, text](const QList<ZRLiveTopicModel>& topics) {
        // Only the answer to the latest text counts: one for an older text may come after it.
        if (asked != asked_)
            return;
        hints_.reload(topics, text);
        QStringList names;
        for (const ZRLiveTopicModel& topic : topics)
            names << topic.topic;
        box_.reloadHints(text, names);
    };
    // A failure counts as an answer without topics and passes the same number check, so a late
    // failure cannot clear newer hints.
    api_.getSearchTopicWithKeyWord(
        text, {.context = this, .success = take, .failure = [take](const ApiError&) { take({}); }});
}

void ZRLiveSelectTopicViewController::selectTopicWithIndex(int index) {
    if (index >= 0 && index < hints_.topics().size())
        choose(hints_.topics().at(index).topic);
}

void ZRLiveSelectTopicViewController::selectGridTopic(int index) {
    const QVariant row = topics_.getDataAt(index);
    if (row.isValid())
        choose(row.toMap().value("topic").toString());
}

void ZRLiveSelectTopicViewController::createBtnTag() {
    selectTopicWithString('#' + box_.text() + '#');
}

void ZRLiveSelectTopicViewController::selectTopicWithString(const QString& text) {
    choose(text);
}

// "music" becomes "#music#" and "#music#" stays as it is. The size test keeps a lone "#" from
// counting as its own opening and closing mark. Without a delegate nothing is sent and the screen
// stays open.
void ZRLiveSelectTopicViewController::choose(const QString& topic) {
    if (!delegate_)
        return;
    // The topic travels in the title between two "#", which is how the server finds it there.
    const QString wrapped =
        topic.startsWith('#') && topic.endsWith('#') && topic.size() > 1 ? topic : '#' + topic + '#';
    delegate_(wrapped);
    dismiss();
}

void ZRLiveSelectTopicViewController::searchCancel() {
    dismiss();
}
