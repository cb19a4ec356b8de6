#include "ui_kit/search/ZRBaseSearchView.h"

ZRBaseSearchView::ZRBaseSearchView(QString placeholder, QObject* parent)
    : QObject(parent), placeholder_(std::move(placeholder)) {}

void ZRBaseSearchView::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        reloadHints({});
        setLayer(Layer::Default);
        return;
    }
    setLayer(Layer::Hints);
    emit hintsWanted(trimmed);
}

void ZRBaseSearchView::beginEditing() {
    setLayer(text_.trimmed().isEmpty() ? Layer::Default : Layer::Hints);
}

void ZRBaseSearchView::searchSubmit() {
    search(text_);
}

void ZRBaseSearchView::tapHint(int index) {
    if (index >= 0 && index < hints_.size())
        search(hints_.at(index).toMap().value("text").toString());
}

void ZRBaseSearchView::search(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (text_ != trimmed) {
        text_ = trimmed;
        emit textChanged();
    }
    setLayer(Layer::Loading);
    emit searchWanted(trimmed);
}

void ZRBaseSearchView::cancel() {
    if (!text_.isEmpty()) {
        text_.clear();
        emit textChanged();
    }
    reloadHints({});
    setLayer(Layer::Origin);
}

void ZRBaseSearchView::reloadHints(const QStringList& hints) {
    const QString key = text_.trimmed();
    hints_.clear();
    for (const QString& hint : hints)
        hints_ << QVariantMap{{"text", hint}, {"runs", markedRuns(hint, key)}};
    emit hintsChanged();
}

void ZRBaseSearchView::showResultView() {
    if (layer_ == Layer::Loading)
        setLayer(Layer::Results);
}

QVariantList ZRBaseSearchView::markedRuns(const QString& hint, const QString& key) {
    QVariantList runs;
    const auto run = [&runs](const QString& text, bool marked) {
        if (!text.isEmpty())
            runs << QVariantMap{{"text", text}, {"marked", marked}};
    };
    qsizetype from = 0;
    if (!key.isEmpty()) {
        // Matched on the hint itself: a lower-cased copy need not keep the same positions.
        for (qsizetype at = hint.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
             at = hint.indexOf(key, from, Qt::CaseInsensitive)) {
            run(hint.mid(from, at - from), false);
            run(hint.mid(at, key.size()), true);
            from = at + key.size();
        }
    }
    run(hint.mid(from), false);
    return runs;
}

void ZRBaseSearchView::setLayer(Layer layer) {
    if (layer != layer_) {
        layer_ = layer;
        emit layerChanged();
    }
}
