#pragma once

#include <QObject>
#include <QQmlEngine>

/// Whoever fills the pages: it gets the index that each page is to show.
class ZRInfiniteViewDelegate {
public:
    virtual ~ZRInfiniteViewDelegate() = default;
    virtual void viewAt0WithIndex(int index) = 0;
    virtual void viewAt1WithIndex(int index) = 0;
    virtual void viewAt2WithIndex(int index) = 0;
};

/// A vertical pager of three pages over a list that wraps round: the middle page is the current entry, the pages
/// above and below its neighbours. Settling on the first or last page makes that neighbour current and recentres.
class ZRInfiniteView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int indexMax READ indexMax WRITE setIndexMax NOTIFY changed)
    Q_PROPERTY(int currentIndex READ getCurrentIndex NOTIFY changed)
    Q_PROPERTY(int index0 READ index0 NOTIFY changed)
    Q_PROPERTY(int index1 READ index1 NOTIFY changed)
    Q_PROPERTY(int index2 READ index2 NOTIFY changed)
    Q_PROPERTY(bool scrollEnabled READ isScrollEnabled WRITE setScrollEnable NOTIFY changed)
    Q_PROPERTY(bool interactive READ isInteractive NOTIFY changed)
    Q_PROPERTY(bool mirrored READ isMirrored WRITE setMirrored NOTIFY changed)

public:
    explicit ZRInfiniteView(QObject* parent = nullptr) : QObject(parent) {}

    void setDelegate(ZRInfiniteViewDelegate* delegate) { delegate_ = delegate; }
    int indexMax() const { return indexMax_; }
    void setIndexMax(int indexMax);
    int getCurrentIndex() const { return current_; }
    /// What the three pages show: the entry before the current one, the current one and the one after.
    int index0() const { return wrap(current_ - 1); }
    int index1() const { return current_; }
    int index2() const { return wrap(current_ + 1); }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnable(bool enabled);
    bool isInteractive() const { return interactive_; }
    bool isMirrored() const { return mirrored_; }
    /// Set by the view that animates the pager; without one, scrolls settle at once.
    void setMirrored(bool mirrored);

    /// Sets the current and the coming entry.
    Q_INVOKABLE void setBeginIndex(int index);
    /// Makes the coming entry current and asks the delegate for the three pages, the middle one first.
    Q_INVOKABLE void arrangeViews();
    /// Turns to the page above or below in 0.3 s, then settles as after a drag.
    Q_INVOKABLE void scrollToTop();
    Q_INVOKABLE void scrollToBottom();
    /// From the view: a drag or a scroll ended on a page (0, 1 or 2).
    Q_INVOKABLE void settle(int page);

    int wrap(int index) const;

signals:
    void changed();
    /// For the view: animate to the page, then call settle().
    void scrollRequested(int page);
    void currentIndexChanged(int index);

private:
    ZRInfiniteViewDelegate* delegate_ = nullptr;
    int indexMax_ = 0;
    int current_ = 0;
    int coming_ = 0;
    bool scrollEnabled_ = true;
    bool interactive_ = true;
    bool mirrored_ = false;
};
