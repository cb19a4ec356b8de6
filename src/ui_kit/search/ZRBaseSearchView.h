#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

/// The one search box: the typed text, the layer on show (the page below, the default area, the hints, the
/// loading layer or the results) and the hints with the typed text marked in them. Whoever owns it answers
/// hintsWanted and searchWanted; answers for a text that is no longer in the box are the owner's to drop, with
/// isCurrent().
class ZRBaseSearchView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a search screen")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(Layer layer READ layer NOTIFY layerChanged)
    Q_PROPERTY(QVariantList hints READ hints NOTIFY hintsChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)

public:
    enum class Layer { Origin, Default, Hints, Loading, Results };
    Q_ENUM(Layer)

    explicit ZRBaseSearchView(QString placeholder, QObject* parent = nullptr);

    QString text() const { return text_; }
    /// Every edit: a text that is not empty once trimmed shows the hints and asks for them.
    void setText(const QString& text);
    Layer layer() const { return layer_; }
    /// Each hint as {"text", "runs": [{"text", "marked"}]}, the typed text marked wherever it occurs.
    QVariantList hints() const { return hints_; }
    QString placeholder() const { return placeholder_; }
    /// The trimmed text that a search or hint was asked for is still what the box holds.
    bool isCurrent(const QString& trimmed) const { return trimmed == text_.trimmed(); }

    /// The keyboard's search key.
    Q_INVOKABLE void searchSubmit();
    Q_INVOKABLE void tapHint(int index);
    Q_INVOKABLE void cancel();
    /// Editing begins: the default area or the hints replace the page below.
    Q_INVOKABLE void beginEditing();

    /// The owner's answers.
    void reloadHints(const QStringList& hints);
    /// Shows the results, if the box still waits for them.
    void showResultView();

    /// The hint split into runs, marking every occurrence of the key without regard to case, on the text itself.
    static QVariantList markedRuns(const QString& hint, const QString& key);

signals:
    void textChanged();
    void layerChanged();
    void hintsChanged();
    void hintsWanted(const QString& trimmed);
    void searchWanted(const QString& trimmed);

private:
    void setLayer(Layer layer);
    void search(const QString& text);

    const QString placeholder_;
    QString text_;
    Layer layer_ = Layer::Default;
    QVariantList hints_;
};
