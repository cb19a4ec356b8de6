#include "ui_kit/search/ZRBaseSearchView.h"

ZRBaseSearchView::ZRBaseSearchView(Settings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    if (settings_.picker) {
        layer_ = Layer::Results;
    } else if (settings_.showCancelForDefault) {
        active_ = true;
        layer_ = Layer::Default;
    }
}

bool ZRBaseSearchView::isCurrent(const QString& asked) const {
    return asked.trimmed() == text_.trimmed();
}

void ZRBaseSearchView::setText(const QString& text) {
    if (text == text_)
        return;
    putText(text);
    loading_ = false;
    adjust(true);
    if (settings_.picker) {
        const QString trimmed = text.trimmed();
        setAsked(false, !trimmed.isEmpty());
        emit searchWanted(trimmed);
    }
}

void ZRBaseSearchView::adjust(bool hinting) {
    const QString trimmed = text_.trimmed();
    if (settings_.picker) {
        setLayer(Layer::Results);
        return;
    }
    if (trimmed.isEmpty()) {
        setAsked(false, false);
        setLayer(Layer::Default, true);
        return;
    }
    setLayer(Layer::Hints, true);
    if (hinting) {
        setAsked(true, false);
        emit hintsWanted(trimmed);
    } else {
        setAsked(false, false);
    }
}

void ZRBaseSearchView::beginEditing() {
    if (!settings_.jumpOnSearchBegin) {
        if (!settings_.showCancelForDefault && !settings_.picker)
            activate();
        loading_ = false;
        adjust(false);
    }
    emit editBegan();
}

void ZRBaseSearchView::activate() {
    if (settings_.picker)
        return;
    setLayer(text_.trimmed().isEmpty() ? Layer::Default : Layer::Hints, true);
}

void ZRBaseSearchView::searchSubmit() {
    if (settings_.returnAsksHints) {
        setAsked(true, false);
        emit hintsWanted(text_);
        return;
    }
    const QString trimmed = text_.trimmed();
    if (settings_.picker) {
        setAsked(false, !trimmed.isEmpty());
        emit searchWanted(trimmed);
        return;
    }
    if (trimmed.isEmpty())
        return;
    putText(trimmed);
    startSearch(trimmed);
}

void ZRBaseSearchView::tapHint(int index) {
    if (index < 0 || index >= hints_.size())
        return;
    const QVariantMap hint = hints_.at(index).toMap();
    const QString search = hint.value("search").toString();
    putText(search);
    startSearch(search);
}

void ZRBaseSearchView::startSearch(const QString& text) {
    loading_ = true;
    setAsked(false, true);
    if (!settings_.picker)
        setLayer(Layer::Loading);
    emit searchWanted(text);
}

void ZRBaseSearchView::cancel() {
    if (!settings_.showCancelForDefault) {
        putText({});
        loading_ = false;
        setAsked(false, false);
        setLayer(settings_.picker ? Layer::Results : Layer::Origin, false);
        emit editEnded();
    }
    emit cancelled();
}

bool ZRBaseSearchView::reloadHints(const QString& asked, const QList<Hint>& hints) {
    if (!isCurrent(asked))
        return false;
    const QString key = text_.trimmed();
    hints_.clear();
    for (const Hint& hint : hints)
        hints_ << QVariantMap{{"text", hint.shown},
                              {"search", hint.search.isNull() ? hint.shown : hint.search},
                              {"runs", markedRuns(hint.shown, key)}};
    setAsked(false, resultsAsked_);
    emit hintsChanged();
    return true;
}

bool ZRBaseSearchView::reloadHints(const QString& asked, const QStringList& hints) {
    QList<Hint> pairs;
    for (const QString& hint : hints)
        pairs << Hint{hint, hint};
    return reloadHints(asked, pairs);
}

bool ZRBaseSearchView::showResultView(const QString& asked) {
    if (!isCurrent(asked))
        return false;
    setAsked(hintsAsked_, false);
    // An answer that comes after editing began again fills the host's list but leaves the layers alone.
    if (loading_ && !settings_.picker)
        setLayer(Layer::Results);
    return true;
}

QVariantList ZRBaseSearchView::markedRuns(const QString& hint, const QString& key) {
    QVariantList runs;
    const auto run = [&runs](const QString& text, bool marked) {
        if (!text.isEmpty())
            runs << QVariantMap{{"text", text}, {"marked", marked}};
    };
    // Found in the hint itself: a lower-cased copy need not keep the same positions or lengths.
    const qsizetype at = key.isEmpty() ? -1 : hint.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) {
        run(hint, false);
        return runs;
    }
    run(hint.left(at), false);
    run(hint.mid(at, key.size()), true);
    run(hint.mid(at + key.size()), false);
    return runs;
}

void ZRBaseSearchView::putText(const QString& text) {
    if (text != text_) {
        text_ = text;
        emit textChanged();
    }
}

void ZRBaseSearchView::setLayer(Layer layer, bool active) {
    if (layer != layer_ || active != active_) {
        layer_ = layer;
        active_ = active;
        emit layerChanged();
    }
}

void ZRBaseSearchView::setAsked(bool hints, bool results) {
    if (hints == hintsAsked_ && results == resultsAsked_)
        return;
    hintsAsked_ = hints;
    resultsAsked_ = results;
    emit searchingChanged();
}
