#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>
#include <QStringList>
#include <QUrl>

/// A photo picker over the phone's photo library: a top bar whose title opens the album list, a square crop area
/// showing the picture chosen in the grid below, a strip under the crop area for a screen built on it, and a
/// loading overlay with its progress. Albums are the library's camera roll and each folder in it that holds pictures.
class BasePickerViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A base of picker screens")
    Q_PROPERTY(QStringList albums READ albums CONSTANT)
    Q_PROPERTY(QString albumTitle READ albumTitle NOTIFY albumChanged)
    Q_PROPERTY(bool albumsShown READ albumsShown NOTIFY albumsShownChanged)
    Q_PROPERTY(QStringList photos READ photos NOTIFY albumChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QUrl selectedPhoto READ selectedPhoto NOTIFY selectionChanged)
    Q_PROPERTY(int extraViewHeight READ extraViewHeight NOTIFY extraViewHeightChanged)
    Q_PROPERTY(QString rightButtonTitle READ rightButtonTitle NOTIFY rightButtonTitleChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY loadingChanged)

public:
    static constexpr int kExtraViewHeight = 44;
    /// The longest side of a picture taken from the crop area.
    static constexpr int kCaptureSide = 640;

    explicit BasePickerViewController(QUrl view, QObject* parent = nullptr);

    QStringList albums() const;
    QString albumTitle() const;
    bool albumsShown() const { return albumsShown_; }
    /// The current album's pictures as file addresses, newest first.
    QStringList photos() const;
    int selectedIndex() const { return selected_; }
    QUrl selectedPhoto() const;
    int extraViewHeight() const { return extraViewHeight_; }
    QString rightButtonTitle() const { return rightButtonTitle_; }
    bool isLoading() const { return loading_; }
    QString progressText() const { return progressText_; }

    /// The strip's height in points, set before the screen shows.
    void presetExtraViewHeight(int points);
    /// The title's tap: the album list opens or closes, unless the screen is loading.
    Q_INVOKABLE void titleTapped();
    /// A row of the album list: its pictures fill the grid, and the list closes.
    Q_INVOKABLE void selectAlbum(int index);
    Q_INVOKABLE void selectPhoto(int index);
    /// The right button of the top bar.
    Q_INVOKABLE virtual void btnNextClick() {}

    /// The picture in the crop area: the middle square of the chosen picture, at most `kCaptureSide` wide; null
    /// without one.
    QImage captureImage() const;
    /// Whether the last camera shot used the back camera; the library takes none.
    bool isUseBackCamera() const { return false; }
    /// The overlay over the picker, starting at "0%".
    void showLoading();
    void stopLoading();
    void setProgressText(const QString& text);

signals:
    void albumChanged();
    void albumsShownChanged();
    void selectionChanged();
    void extraViewHeightChanged();
    void rightButtonTitleChanged();
    void loadingChanged();

protected:
    /// Called on each title tap before the album list moves, and after an album was chosen.
    virtual void doSomethingWhenAlbumIndicatorTap() {}
    void setRightButtonTitle(const QString& title);

private:
    struct Album {
        QString name;
        QStringList paths;
    };

    std::vector<Album> albums_;
    int album_ = 0;
    int selected_ = -1;
    bool albumsShown_ = false;
    int extraViewHeight_ = kExtraViewHeight;
    QString rightButtonTitle_;
    bool loading_ = false;
    QString progressText_;
};
