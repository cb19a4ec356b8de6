#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>

#include <functional>

/// The more menu of one's own post: 分享, 删除, 编辑 (photos only) and 取消, sliding up from the bottom. It holds the
/// post it was opened for.
class ZRPhotoMoreView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by a feed card")
    Q_PROPERTY(QStringList items READ items CONSTANT)
    Q_PROPERTY(double panelHeight READ panelHeight CONSTANT)

public:
    enum Item { Share = 1, Delete = 2, Edit = 3, Cancel = 4 };
    Q_ENUM(Item)

    /// `card` is the post's card; its "type" decides the items.
    ZRPhotoMoreView(QVariantMap card, std::function<void(int)> dismissMoreBlock, QObject* parent = nullptr);

    const QVariantMap& model() const { return card_; }
    /// The titles from the top, cancel last.
    QStringList items() const;
    /// 180 points for a replay, 240 for a photo.
    double panelHeight() const;

    /// A tap on an item (its index in `items`): the menu closes and reports the choice.
    Q_INVOKABLE void btnMoreClick(int index);
    /// A tap on the dim area.
    Q_INVOKABLE void dismiss();

signals:
    void dismissed();

private:
    bool hasEdit() const;

    const QVariantMap card_;
    const std::function<void(int)> dismissMoreBlock_;
    bool done_ = false;
};
