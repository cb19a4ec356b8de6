#pragma once

#include "creation/photo/BasePickerViewController.h"

#include <functional>

/// The photo library for a private chat: up to nine pictures are chosen in the grid, in the order tapped, and sent
/// whole, as taken, not cropped. The pictures are read on the conversation's worker, not here.
class ChatPhotoPicker : public BasePickerViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by a conversation")
    /// The grid items chosen, in the order they were tapped.
    Q_PROPERTY(QList<int> chosen READ chosen NOTIFY chosenChanged)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY chosenChanged)

public:
    static constexpr int kMostPhotos = 9;
    static inline const QString kTooMany = QStringLiteral("最多只能选择9张照片");

    using Picked = std::function<void(const QStringList& files)>;

    explicit ChatPhotoPicker(Picked picked, QObject* parent = nullptr);

    QList<int> chosen() const { return chosen_; }
    int chosenCount() const { return int(chosen_.size()); }
    /// Where the grid item stands among those chosen, from 0; -1 when it is not chosen.
    Q_INVOKABLE int orderOf(int item) const { return int(chosen_.indexOf(item)); }
    /// A photo's tap: chosen, or no longer chosen; a tenth is refused with a tip. The camera cell takes a photo.
    Q_INVOKABLE void toggleItem(int item);
    /// Sends the chosen photos' files, in the order they were chosen.
    void btnNextClick() override;

signals:
    void chosenChanged();

private:
    Picked picked_;
    QList<int> chosen_;
};
