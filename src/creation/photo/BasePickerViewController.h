#pragma once

#include "creation/photo/BaseImageScrollView.h"
#include "creation/photo/BasePhotoAlbumTableView.h"
#include "creation/photo/BasePhotoGridModel.h"
#include "creation/photo/FullSizeDecoder.h"
#include "platform/Clock.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>
#include <QStringList>
#include <QUrl>

#include <optional>

/// The photo picker every image-choosing screen is built on: a title bar whose title drops the smart albums down,
/// the square crop area showing the chosen photo, a strip under it for the screen built on the picker, and a
/// three-column grid of the photos, newest first, headed by a camera cell. The upper area slides up out of the way
/// (dragged, tapped or flung from the grid) and the loading overlay with its percentage holds the screen while a
/// screen built on it works. Confirming is the hook `btnNextClick`.
///
/// The upper area stands at `topY`: 0 expanded, `collapsedY()` collapsed, anything between during a drag. A move
/// to a resting place takes `animationMs`, after which the area settles (the strip hides when collapsed).
class BasePickerViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A base of picker screens")
    Q_PROPERTY(BasePhotoGridModel* grid READ grid CONSTANT)
    Q_PROPERTY(BaseImageScrollView* crop READ crop CONSTANT)
    Q_PROPERTY(BasePhotoAlbumTableView* albumsTable READ albumsTable NOTIFY albumsShownChanged)
    Q_PROPERTY(bool albumsShown READ albumsShown NOTIFY albumsShownChanged)
    Q_PROPERTY(QString albumTitle READ albumTitle NOTIFY albumChanged)
    Q_PROPERTY(QStringList photos READ photos NOTIFY albumChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(int extraViewHeight READ extraViewHeight NOTIFY extraViewHeightChanged)
    Q_PROPERTY(double bigWidth READ bigWidth CONSTANT)
    Q_PROPERTY(double topViewHeight READ topViewHeight CONSTANT)
    Q_PROPERTY(double topY READ topY NOTIFY topMoved)
    Q_PROPERTY(int animationMs READ animationMs NOTIFY topMoved)
    /// Where the move under way started.
    Q_PROPERTY(double fromY READ fromY NOTIFY topMoved)
    Q_PROPERTY(bool extraShown READ extraShown NOTIFY topMoved)
    Q_PROPERTY(QString rightButtonTitle READ rightButtonTitle NOTIFY rightButtonTitleChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY loadingChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY loadingChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    /// Where the library stands: asked, refused, empty, or with photos.
    enum class State { Asking, Refused, Empty, Ready };
    Q_ENUM(State)

    static constexpr double kNavHeight = 44;
    static constexpr double kDragViewHeight = 44;
    static constexpr double kMinTopViewHeight = 44;
    static constexpr double kMinMovedY = 20;
    static constexpr int kExtraViewHeight = 44;
    static constexpr std::chrono::milliseconds kSlide{300};
    static constexpr std::chrono::milliseconds kFlingCollapse{400};
    static constexpr std::chrono::milliseconds kAlbumsSlide{150};
    static inline const QString kLoadingText = QStringLiteral("正在创建直播房间,请稍后...");

    explicit BasePickerViewController(QUrl view, QObject* parent = nullptr);
    ~BasePickerViewController() override;

    BasePhotoGridModel* grid() { return &grid_; }
    BaseImageScrollView* crop() { return &crop_; }
    /// None until the list is first opened.
    BasePhotoAlbumTableView* albumsTable() const { return albumsTable_; }
    bool albumsShown() const { return albumsShown_; }
    QString albumTitle() const { return albumTitle_; }
    /// The album's titles with their counts, once the list was opened.
    QStringList albums() const;
    /// The grid's photos as file addresses, newest first.
    QStringList photos() const;
    /// The grid item in the crop area.
    int selectedIndex() const { return grid_.selected(); }
    /// The file of the photo chosen in the grid; empty for none (or for a shot from the camera, until reloaded).
    QUrl selectedPhoto() const;
    int extraViewHeight() const { return extraViewHeight_; }
    double bigWidth() const { return bigWidth_; }
    double topViewHeight() const { return kNavHeight + bigWidth_; }
    double collapsedY() const { return -(topViewHeight() - kMinTopViewHeight); }
    double topY() const { return topY_; }
    int animationMs() const { return animationMs_; }
    double fromY() const { return fromY_; }
    bool extraShown() const { return extraShown_; }
    bool isExpanded() const { return topY_ == 0; }
    QString rightButtonTitle() const { return rightButtonTitle_; }
    bool isLoading() const { return loading_; }
    QString progressText() const { return progressText_; }
    QString loadingText() const { return loadingText_; }
    State state() const { return state_; }

    /// Set after creation and before the screen shows.
    void presetExtraViewHeight(int points);
    /// True: no camera cell (the publishing picker then shows no overlay for a cover either).
    void setIsFromPublishLive(bool fromPublishLive);
    bool isFromPublishLive() const { return fromPublishLive_; }
    /// 1 starts the camera at the front.
    void setPurposeType(int type) { purposeType_ = type; }
    /// Reloads the photos whenever the application comes back to the front.
    void initNotify();

    /// The title's tap: the album list opens or closes, unless the screen is loading.
    Q_INVOKABLE void titleTapped();
    /// A row of the album list: its photos fill the grid, and the list closes.
    Q_INVOKABLE void selectAlbum(int row);
    /// A grid item: the camera for the camera cell, else that photo into the crop area.
    Q_INVOKABLE void selectItem(int item);
    /// The photo of that place among `photos`.
    Q_INVOKABLE void selectPhoto(int index) { selectItem(index + grid_.firstPhotoItem()); }
    Q_INVOKABLE void panBegan();
    Q_INVOKABLE void panChanged(double translationY);
    Q_INVOKABLE void panEnded();
    Q_INVOKABLE void dragTapped();
    /// The grid's fling ending its drag, with the offset where it will come to rest.
    Q_INVOKABLE void gridWillEndDragging(double velocityY, double targetOffsetY);
    /// The right button of the title bar.
    Q_INVOKABLE virtual void btnNextClick() {}
    /// The back button.
    Q_INVOKABLE void btnBackClick() { dismiss(); }

    /// What the square shows, at the screen's scale; null while it shows no photo.
    QImage captureImage() const;
    /// Whether the last camera photo came from the back camera.
    bool isUseBackCamera() const { return useBackCamera_; }
    /// The camera's photo: the grid reloads (it is in the library now) and the crop area shows it.
    void selectedImage(const QImage& image, bool backCamera);

    /// The overlay over the picker, starting at "0%" under the common caption.
    void showLoading();
    void stopLoading();
    void setProgressText(const QString& text);
    /// The share done, 0 to 1, as a whole percentage.
    void setProgress(double done);
    void setLoadingText(const QString& text);

signals:
    void albumChanged();
    void albumsShownChanged();
    void selectionChanged();
    void extraViewHeightChanged();
    void rightButtonTitleChanged();
    void loadingChanged();
    void topMoved();
    void stateChanged();
    /// The grid should bring an item into view.
    void scrollToItem(int item);
    /// The grid should show its top.
    void scrollToTop();

protected:
    /// Called whenever the album list is about to open or close, and after an album was chosen.
    virtual void doSomethingWhenAlbumIndicatorTap() {}
    void setRightButtonTitle(const QString& title);

private:
    void askForAccess();
    void loadPhotos();
    void reloadCollection(const QList<PhotoLibrary::Asset>& assets);
    void openCamera();
    void showDecoded(const QImage& image);
    void showAlbumsTable();
    void hideAlbumsTable();
    void moveTop(double y, std::chrono::milliseconds duration, bool settle);
    void settle();
    void setState(State state);

    BasePhotoGridModel grid_;
    BaseImageScrollView crop_;
    FullSizeDecoder decoder_;
    BasePhotoAlbumTableView* albumsTable_ = nullptr;
    bool albumsShown_ = false;
    QString albumTitle_ = PhotoLibrary::titleOf(PhotoLibrary::Album::AllPhotos);
    int extraViewHeight_ = kExtraViewHeight;
    double bigWidth_ = 375;
    double topY_ = 0;
    double beginOriginY_ = 0;
    double fromY_ = 0;
    int animationMs_ = 0;
    bool extraShown_ = true;
    std::optional<Clock::Alarm> settleAlarm_;
    bool fromPublishLive_ = false;
    int purposeType_ = 0;
    bool useBackCamera_ = true;
    QString rightButtonTitle_ = QStringLiteral("确定");
    bool loading_ = false;
    QString progressText_;
    QString loadingText_ = kLoadingText;
    State state_ = State::Asking;
};
