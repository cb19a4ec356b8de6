#pragma once

#include "creation/photo/DecodedPicture.h"
#include "creation/picture/ResourceView.h"

#include <QAbstractListModel>
#include <QImage>
#include <QQmlEngine>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

/// The clear, clipping layer of pasters over a picture: it makes them from records, keeps one record per paster up
/// to date ("image", "width", "height", "centerX", "centerY", "rotate", "scale" and "fontSize", keyed by the paster's
/// tag as text, from "1000"), knows which paster is being edited and removes them.
class ResourceViewContainer : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a picture's screen")
    Q_PROPERTY(DecodedPicture background READ background NOTIFY backgroundChanged)

public:
    enum Role { PasterRole = Qt::UserRole + 1 };
    static constexpr int kFirstTag = 1000;
    /// A tap on the container held longer than this ends no editing.
    static constexpr double kTapSeconds = 1;

    explicit ResourceViewContainer(QObject* parent = nullptr);
    ~ResourceViewContainer() override;

    /// Decoration of pasters added afterwards.
    void setResourceCtrlImage(const QString& name) { ctrlImage_ = name; }
    void setResourceCloseImage(const QString& name) { closeImage_ = name; }
    void setResourceBorderColor(const QColor& colour) { borderColor_ = colour; }
    void setBackgroundImage(const QImage& image);
    QImage backgroundImage() const { return background_; }
    DecodedPicture background() const { return {background_}; }
    /// The owner hears of every record that changed.
    void setStatusChanged(std::function<void(const QVariantMap& record)> changed) { changed_ = std::move(changed); }

    /// A paster from a record, placed as it says, not editing; an empty record does nothing.
    void addResourceByData(const QVariantMap& record);
    Q_INVOKABLE void closeResource(int tag);
    void removeAllResource();
    /// Ends the editing of the paster edited last.
    void setTheLastResourceNotEditing();
    /// A touch on the container itself, not on a paster.
    Q_INVOKABLE void containerTouchBegan();
    Q_INVOKABLE void containerTouchEnded();

    const QVariantMap& resourceDic() const { return records_; }
    ResourceView* paster(int tag) const;
    int currentResourceTag() const { return current_; }
    int theTagBefore() const { return before_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void backgroundChanged();

private:
    void statusChanged(ResourceView* paster, QPointF center, double scale, double rotate, double fontSize);
    void touched(ResourceView* paster);

    std::vector<std::unique_ptr<ResourceView>> pasters_;
    QVariantMap records_;
    int tagMark_ = 0;
    int current_ = -1;
    int before_ = -1;
    double touchStart_ = 0;
    QString ctrlImage_;
    QString closeImage_;
    QColor borderColor_{14, 147, 209};
    QImage background_;
    std::function<void(const QVariantMap&)> changed_;
};
