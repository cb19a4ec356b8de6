/*
 * Owns the pasters laid over a background and exposes them to the view as a flat list model, with
 * one record per tag beside it. A paster reports each finished touch: statusChanged merges the
 * placement into its record and passes it on, then touched ends the editing of the previously used
 * paster. current_ and before_ hold tags and not pointers, so a removed paster is simply not
 * found.
 */
#include "creation/picture/ResourceViewContainer.h"

#include "platform/Clock.h"

ResourceViewContainer::ResourceViewContainer(QObject* parent) : QAbstractListModel(parent) {}

ResourceViewContainer::~ResourceViewContainer() = default;

void ResourceViewContainer::setBackgroundImage(const QImage& image) {
    background_ = image;
    emit backgroundChanged();
}

ResourceView* ResourceViewContainer::paster(int tag) const {
    for (const auto& paster : pasters_)
        if (paster->tag() == tag)
            return paster.get();
    return nullptr;
}

void ResourceViewContainer::addResourceByData(const QVariantMap& record) {
    if (record.isEmpty())
        return;
    // The counter does not go back when a single paster is closed, so its tag is not given to
    // another until removeAllResource starts the count again.
    const int tag = kFirstTag + tagMark_++;
    auto paster = std::make_unique<ResourceView>(tag);
    // The container owns its pasters, whatever the views do with them.
    QQmlEngine::setObjectOwnership(paster.get(), QQmlEngine::CppOwnership);
    // Must come before setResourceByCenter, since it resets centre, scale and angle. A key missing
    // from the record reads as 0.
    paster->initResourceWithImagePath(record.value("image").toString(), record.value("width").toFloat(),
                                      record.value("height").toFloat());
    paster->setDelegate({.statusChanged = [this](ResourceView* view, QPointF center, double scale, double rotate,
                                                 double size) { statusChanged(view, center, scale, rotate, size); },
                         .touched = [this](ResourceView* view) { touched(view); },
                         .doubleTapped = [this](ResourceView* view, const QString&) { current_ = view->tag(); }});
    paster->setCloseImage(closeImage_);
    paster->setCtrlImage(ctrlImage_);
    paster->setResourceBorderColor(borderColor_);
    // A new paster is in editing state by default, so this is what makes it appear without border
    // and buttons until it is touched.
    paster->setEditing(false);
    paster->setResourceByCenter(QPointF(record.value("centerX").toFloat(), record.value("centerY").toFloat()),
                                record.value("scale").toFloat(), record.value("rotate").toFloat());
    // A record of a tag used before all were removed is overwritten.
    records_.insert(QString::number(tag), record);
    current_ = before_ = tag;
    const int row = static_cast<int>(pasters_.size());
    // The model must announce the row before the vector grows, and the row is the old size because
    // pasters are appended.
    beginInsertRows({}, row, row);
    pasters_.push_back(std::move(paster));
    endInsertRows();
}

void ResourceViewContainer::statusChanged(ResourceView* paster, QPointF center, double scale, double rotate,
                                          double fontSize) {
    const QString key = QString::number(paster->tag());
    // Starting from the stored record keeps the keys that a touch does not change, such as the
    // image and the size.
    QVariantMap record = records_.value(key).toMap();
    record.insert("centerX", center.x());
    record.insert("centerY", center.y());
    record.insert("scale", scale);
    record.insert("rotate", rotate);
    // The recorded size is the one seen on screen: a font size of 14 at scale 2 is stored as 28,
    // while the paster keeps 14.
    record.insert("fontSize", scale * fontSize);
    records_.insert(key, record);
    if (changed_)
        changed_(record);
}

void ResourceViewContainer::touched(ResourceView* paster) {
    if (paster->tag() == before_)
        return;
    // Must run before the tags are replaced, because it finds the earlier paster through before_.
    // The touched one has already switched its own editing on.
    setTheLastResourceNotEditing();
    current_ = before_ = paster->tag();
}

void ResourceViewContainer::setTheLastResourceNotEditing() {
    // Tags begin at kFirstTag, so any smaller value stands for no paster.
    if (before_ < kFirstTag)
        return;
    ResourceView* last = paster(before_);
    if (!last || !last->isEditing())
        return;
    current_ = before_ = -1;
    last->setEditing(false);
}

void ResourceViewContainer::containerTouchBegan() {
    touchStart_ = Clock::sharedInstance().secondsSince1970();
}

void ResourceViewContainer::containerTouchEnded() {
    // Only a short touch on the container ends editing; a longer one leaves the paster as it is.
    if (Clock::sharedInstance().secondsSince1970() - touchStart_ <= kTapSeconds)
        setTheLastResourceNotEditing();
}

void ResourceViewContainer::closeResource(int tag) {
    for (std::size_t i = 0; i < pasters_.size(); ++i) {
        if (pasters_[i]->tag() != tag)
            continue;
        beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
        // Erasing destroys the paster, so it has to happen between the begin and end calls that
        // tell the views to let go of the row.
        pasters_.erase(pasters_.begin() + static_cast<std::ptrdiff_t>(i));
        endRemoveRows();
        records_.remove(QString::number(tag));
        current_ = before_ = -1;
        return;
    }
}

void ResourceViewContainer::removeAllResource() {
    beginResetModel();
    pasters_.clear();
    endResetModel();
    // The records stay, to be overwritten as the tags are given again from the first.
    current_ = before_ = tagMark_ = 0;
}

int ResourceViewContainer::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(pasters_.size());
}

QVariant ResourceViewContainer::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != PasterRole)
        return {};
    // The view gets a plain pointer that stays valid only until the paster is closed or all are
    // removed.
    return QVariant::fromValue(pasters_.at(static_cast<std::size_t>(index.row())).get());
}

QHash<int, QByteArray> ResourceViewContainer::roleNames() const {
    return {{PasterRole, "paster"}};
}
