#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

/// The one search box: the typed text, the layer on show under the bar (the host's page, the default area, the
/// hints, the searching panel or the results) and the hints with the typed text marked in them. It fetches
/// nothing: whoever owns it answers hintsWanted and searchWanted, and hands the answers back with the text they
/// were asked for, so that an answer for a text the box no longer holds is dropped however late it comes.
class ZRBaseSearchView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a search screen")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(Layer layer READ layer NOTIFY layerChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY layerChanged)
    Q_PROPERTY(bool searching READ isSearching NOTIFY searchingChanged)
    Q_PROPERTY(QVariantList hints READ hints NOTIFY hintsChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString searchingText READ searchingText CONSTANT)
    Q_PROPERTY(bool showsCancel READ showsCancel NOTIFY layerChanged)
    Q_PROPERTY(int hintRowHeight READ hintRowHeight CONSTANT)
    Q_PROPERTY(bool picker READ isPicker CONSTANT)

public:
    enum class Layer { Origin, Default, Hints, Loading, Results };
    Q_ENUM(Layer)

    struct Settings {
        QString placeholder = QStringLiteral("搜索视频、作者、活动...");
        QString cancelText = QStringLiteral("取消");
        QString searchingText = QStringLiteral("搜索中...");
        int hintRowHeight = 55;
        /// Starts active and stays so when cancel is tapped; the host decides what cancel does.
        bool showCancelForDefault = false;
        /// The picker: no cancel button and no searching panel, the results always shown, and every edit a
        /// search for the trimmed text. Hints are never asked for.
        bool picker = false;
        /// Starting to edit changes nothing here and only tells the host.
        bool jumpOnSearchBegin = false;
        /// The search key asks for hints once more, for the text as typed, instead of searching.
        bool returnAsksHints = false;
        /// Kept for hosts that name them; this box remembers no searches.
        QString historyDataKey;
        QString historyCleanText;
        int historyDataLimit = 0;
    };

    /// A hint as shown, and the text that tapping it searches for.
    struct Hint {
        QString shown;
        QString search;
    };

    explicit ZRBaseSearchView(Settings settings, QObject* parent = nullptr);
    explicit ZRBaseSearchView(QObject* parent = nullptr) : ZRBaseSearchView(Settings{}, parent) {}

    const Settings& settings() const { return settings_; }
    QString text() const { return text_; }
    /// Every edit of the field.
    void setText(const QString& text);
    Layer layer() const { return layer_; }
    bool isActive() const { return active_; }
    /// A request for the text in the box has been asked for and not yet answered.
    bool isSearching() const { return hintsAsked_ || resultsAsked_; }
    /// Each hint as {"text", "search", "runs": [{"text", "marked"}]}, the typed text marked where it first stands.
    QVariantList hints() const { return hints_; }
    QString placeholder() const { return settings_.placeholder; }
    QString cancelText() const { return settings_.cancelText; }
    QString searchingText() const { return settings_.searchingText; }
    bool showsCancel() const { return !settings_.picker && active_; }
    int hintRowHeight() const { return settings_.hintRowHeight; }
    bool isPicker() const { return settings_.picker; }
    /// The trimmed text that a search or hint was asked for is still what the box holds.
    bool isCurrent(const QString& asked) const;

    /// The keyboard's search key.
    Q_INVOKABLE void searchSubmit();
    Q_INVOKABLE void tapHint(int index);
    Q_INVOKABLE void cancel();
    /// The field takes the focus.
    Q_INVOKABLE void beginEditing();
    /// A tap on the bar: the default area or the hints replace the host's page.
    Q_INVOKABLE void activate();

    /// The host's hints for `asked`; dropped (false) when the box holds another text by now.
    bool reloadHints(const QString& asked, const QList<Hint>& hints);
    /// Hints that are searched as they are shown.
    bool reloadHints(const QString& asked, const QStringList& hints);
    /// The host's results for `asked` are in: the result area shows if the box still waits for them. Dropped
    /// (false) for another text.
    bool showResultView(const QString& asked);

    /// The hint split into runs, the first occurrence of the key marked without regard to case. The match is
    /// made on the hint itself, so the marked run is always whole characters of it.
    Q_INVOKABLE static QVariantList markedRuns(const QString& hint, const QString& key);

signals:
    void textChanged();
    void layerChanged();
    void hintsChanged();
    void searchingChanged();
    void hintsWanted(const QString& text);
    void searchWanted(const QString& text);
    void editBegan();
    void editEnded();
    void cancelled();

private:
    void adjust(bool hinting);
    void startSearch(const QString& text);
    void putText(const QString& text);
    void setLayer(Layer layer, bool active);
    void setLayer(Layer layer) { setLayer(layer, active_); }
    void setAsked(bool hints, bool results);

    const Settings settings_;
    QString text_;
    Layer layer_ = Layer::Origin;
    bool active_ = false;
    bool loading_ = false; ///< From a search until editing begins again; lets the results show.
    bool hintsAsked_ = false;
    bool resultsAsked_ = false;
    QVariantList hints_;
};
