/*
 * Runs a photo picker: once the library may be read, its pictures fill the grid and the first one
 * is decoded into the crop area. Choosing an album or returning with a camera shot goes through
 * `reloadCollection` again, while a tap on a picture only requests a new decode. The upper area
 * slides between 0 and `collapsedY()`; drags, taps and grid flings all move it through `moveTop`.
 * One alarm, `settleAlarm_`, marks the end of a slide, so each new move cancels the one before.
 */
#include "creation/photo/BasePickerViewController.h"

#include "creation/photo/ZRCapturePhotoViewController.h"
#include "platform/DeviceFacts.h"
#include "platform/Permissions.h"
#include "platform/SystemEvents.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QImageReader>

#include <cmath>

namespace {

const QString kCameraRefused = QStringLiteral("请到设置->“澄屿台”中打开相机的访问权限");

double screenWidth() {
    return DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.width() : 375;
}

} // namespace

BasePickerViewController::BasePickerViewController(QUrl view, QObject* parent)
    : CKBaseViewController(std::move(view), parent), bigWidth_(screenWidth()) {
    setTitle(QStringLiteral("Picker"));
    setNavigationBarHidden(true);
    hideStatusBar(true);
    crop_.setSide(bigWidth_);
    connect(&decoder_, &FullSizeDecoder::decoded, this, &BasePickerViewController::showDecoded);
    askForAccess();
}

BasePickerViewController::~BasePickerViewController() {
    // The alarm's callback holds a bare `this`, so it must not outlive the picker.
    if (settleAlarm_)
        Clock::sharedInstance().cancel(*settleAlarm_);
}

// A reload that ends in the same state sends nothing here; views learn of the new pictures from
// `albumChanged`.
void BasePickerViewController::setState(State state) {
    if (state == state_)
        return;
    state_ = state;
    emit stateChanged();
}

void BasePickerViewController::askForAccess() {
    PhotoLibrary& library = PhotoLibrary::sharedInstance();
    switch (library.authorizationStatus()) {
    case Permissions::Status::Granted:
        // From the event loop, so that whoever made the picker configures it first.
        QMetaObject::invokeMethod(this, &BasePickerViewController::loadPhotos, Qt::QueuedConnection);
        return;
    case Permissions::Status::NotDetermined:
        library.requestAuthorization(this, [this](bool granted) {
            if (granted) {
                loadPhotos();
                return;
            }
            // Refused at the question itself: the picker goes without a word.
            setState(State::Refused);
            dismiss();
        });
        return;
    case Permissions::Status::Denied:
        setState(State::Refused);
        // The alert can still be up when the picker is gone, hence the weak pointer. The picker
        // stays until the button is pressed.
        QPointer<BasePickerViewController> self(this);
        Alerts::showAlertWithTitle(QStringLiteral("无法打开相册"),
                                   QStringLiteral("请为“澄屿台”开放相册权限：手机设置-隐私-照片-“澄屿台”（打开）"),
                                   [self](int) {
                                       if (self)
                                           self->dismiss();
                                   },
                                   {QStringLiteral("确定")});
        return;
    }
}

// The unique connection makes a second call harmless. Each return to the foreground then goes back
// to all photos with the first one chosen, whatever album was open.
void BasePickerViewController::initNotify() {
    connect(&SystemEvents::sharedInstance(), &SystemEvents::willEnterForeground, this,
            &BasePickerViewController::loadPhotos, Qt::UniqueConnection);
}

void BasePickerViewController::loadPhotos() {
    // Set before the reload, which emits `albumChanged`.
    albumTitle_ = PhotoLibrary::titleOf(PhotoLibrary::Album::AllPhotos);
    reloadCollection(PhotoLibrary::sharedInstance().fetchAssets());
}

// `assets` may be the grid's own list, as in `setIsFromPublishLive`; the grid then assigns the
// list to itself, which changes nothing.
void BasePickerViewController::reloadCollection(const QList<PhotoLibrary::Asset>& assets) {
    // The first photo is the chosen one after every reload.
    grid_.reset(assets, !fromPublishLive_, fromPublishLive_ ? 0 : 1);
    emit albumChanged();
    emit selectionChanged();
    setState(assets.isEmpty() ? State::Empty : State::Ready);
    if (assets.isEmpty()) {
        // A decode still under way must not put its photo into the area cleared next.
        decoder_.supersede();
        crop_.clear();
        return;
    }
    decoder_.request(assets.first().path);
    emit scrollToTop();
}

// Titles come from the rows and so carry the count. The list is empty until the table has been
// opened once and its rows have arrived.
QStringList BasePickerViewController::albums() const {
    QStringList titles;
    if (albumsTable_)
        for (int row = 0; row < albumsTable_->rowCount(); ++row)
            titles << albumsTable_->data(albumsTable_->index(row), BasePhotoAlbumTableView::TitleRole).toString();
    return titles;
}

// The camera cell is left out, so while it is there the URL at index 0 belongs to grid item 1.
QStringList BasePickerViewController::photos() const {
    QStringList urls;
    for (const PhotoLibrary::Asset& asset : grid_.assets())
        urls << QUrl::fromLocalFile(asset.path).toString();
    return urls;
}

// An empty URL when the selected number has no picture, as after a reload with an empty album.
QUrl BasePickerViewController::selectedPhoto() const {
    const PhotoLibrary::Asset* asset = grid_.assetAt(grid_.selected());
    return asset ? QUrl::fromLocalFile(asset->path) : QUrl();
}

void BasePickerViewController::presetExtraViewHeight(int points) {
    if (points == extraViewHeight_ || points < 0)
        return;
    extraViewHeight_ = points;
    emit extraViewHeightChanged();
}

void BasePickerViewController::setIsFromPublishLive(bool fromPublishLive) {
    if (fromPublishLive == fromPublishLive_)
        return;
    fromPublishLive_ = fromPublishLive;
    // In the other states no list has been loaded yet, and the coming load reads the flag itself.
    // Here the same album is laid out again with or without the camera cell, and the choice
    // returns to its first photo.
    if (state_ == State::Ready || state_ == State::Empty)
        reloadCollection(grid_.assets());
}

void BasePickerViewController::titleTapped() {
    if (loading_)
        return;
    // Runs before the switch, so `albumsShown_` still has its old value here; after an album is
    // picked it runs once the table is hidden.
    doSomethingWhenAlbumIndicatorTap();
    if (albumsShown_)
        hideAlbumsTable();
    else
        showAlbumsTable();
}

void BasePickerViewController::showAlbumsTable() {
    if (!albumsTable_) {
        // Made and loaded once, on the first opening.
        albumsTable_ = new BasePhotoAlbumTableView(this);
        albumsTable_->setNewWaySelectedBlock([this](const QList<PhotoLibrary::Asset>& assets) {
            reloadCollection(assets);
            hideAlbumsTable();
            doSomethingWhenAlbumIndicatorTap();
        });
        albumsTable_->loadAlbumsNewWay();
    }
    albumsShown_ = true;
    emit albumsShownChanged();
}

void BasePickerViewController::hideAlbumsTable() {
    if (!albumsShown_)
        return;
    albumsShown_ = false;
    emit albumsShownChanged();
}

void BasePickerViewController::selectAlbum(int row) {
    if (!albumsTable_ || row < 0 || row >= albumsTable_->rowCount())
        return;
    // The title goes first because `select` calls the table's block at once, and the reload in it
    // announces the album.
    albumTitle_ = albumsTable_->albums().at(row).title;
    albumsTable_->select(row);
}

void BasePickerViewController::selectItem(int item) {
    if (item < 0 || item >= grid_.rowCount() || loading_)
        return;
    const PhotoLibrary::Asset* asset = grid_.assetAt(item);
    // The range was checked above, so an item without a picture is the camera cell.
    if (!asset) {
        openCamera();
        return;
    }
    // Tapping the chosen photo again would only decode it anew and lose the user's pan and zoom.
    if (item == grid_.selected())
        return;
    decoder_.request(asset->path);
    grid_.setSelected(item);
    emit selectionChanged();
}

void BasePickerViewController::showDecoded(const QImage& image) {
    // A failed decode leaves the crop area as it was.
    if (image.isNull())
        return;
    crop_.displayImage(image);
    // A photo chosen while the area is up brings it down to show it.
    if (!isExpanded()) {
        extraShown_ = true;
        dragTapped();
    }
}

void BasePickerViewController::openCamera() {
    // Only a refusal already on record stops here; with the question still open, the camera screen
    // is presented.
    if (Permissions::sharedInstance().status(Permissions::Kind::Camera) == Permissions::Status::Denied) {
        Alerts::showAlertWithMessage(kCameraRefused, {}, {QStringLiteral("确定")});
        return;
    }
    // The newest photo, small, as the camera's last picture.
    QImage last;
    if (!grid_.assets().isEmpty()) {
        QImageReader reader(grid_.assets().first().path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        const int side = static_cast<int>(bigWidth_ / 3);
        // With a screen width of 375 the limit is 125, and a 4000 × 3000 photo is read at 125 ×
        // 93. The max keeps a very wide, flat picture from getting height 0.
        if (!size.isEmpty() && size.width() > side)
            reader.setScaledSize(QSize(side, std::max(1, size.height() * side / size.width())));
        last = reader.read();
    }
    auto* camera = new ZRCapturePhotoViewController(last);
    camera->setIsUseFrontCamera(purposeType_ == 1);
    // The shot arrives later, when either screen may be gone, so both are held weakly.
    QPointer<BasePickerViewController> self(this);
    QPointer<ZRCapturePhotoViewController> shown(camera);
    camera->setDelegate([self, shown](const QImage& image, bool backCamera) {
        if (self)
            self->selectedImage(image, backCamera);
        if (shown)
            shown->dismiss();
    });
    Navigator::sharedInstance().present(camera);
}

void BasePickerViewController::selectedImage(const QImage& image, bool backCamera) {
    useBackCamera_ = backCamera;
    loadPhotos();
    // The shot itself is what the crop area shows; the reload's decode of the same photo comes too late to count.
    decoder_.supersede();
    // Has to follow `loadPhotos`, which clears the crop area when the library lists no photo.
    crop_.displayImage(image);
    if (!isExpanded())
        dragTapped();
}

QImage BasePickerViewController::captureImage() const {
    const double scale = DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenScale : 2;
    return crop_.capture(scale);
}

// The upper area.

void BasePickerViewController::moveTop(double y, std::chrono::milliseconds duration, bool settleAfter) {
    // An alarm left from an earlier move would zero the duration in the middle of this one.
    if (settleAlarm_)
        Clock::sharedInstance().cancel(*std::exchange(settleAlarm_, std::nullopt));
    fromY_ = topY_;
    topY_ = y;
    animationMs_ = static_cast<int>(duration.count());
    emit topMoved();
    if (settleAfter)
        settleAlarm_ = Clock::sharedInstance().schedule(duration, [this] {
            settleAlarm_.reset();
            settle();
        });
}

void BasePickerViewController::settle() {
    const bool shown = isExpanded();
    animationMs_ = 0;
    // The extra part is hidden only now, after a collapse has finished, so it stays visible during
    // the slide.
    if (extraShown_ != shown)
        extraShown_ = shown;
    emit topMoved();
}

void BasePickerViewController::panBegan() {
    beginOriginY_ = topY_;
    extraShown_ = true;
    emit topMoved();
}

void BasePickerViewController::panChanged(double translationY) {
    const double y = beginOriginY_ + translationY;
    // A position out of range is dropped, not clamped: the area stays at the last one accepted
    // until `panEnded` slides it to an end.
    if (y < collapsedY() || y > 0)
        return;
    moveTop(y, std::chrono::milliseconds(0), false);
}

void BasePickerViewController::panEnded() {
    const double c = topY_;
    const double b = beginOriginY_;
    if (c == b)
        return;
    // A drag shorter than `kMinMovedY` goes back to the end it started from: a short pull up from
    // 0 returns to 0, a short pull down from `collapsedY()` collapses again. A move of exactly
    // `kMinMovedY` counts as far enough.
    const bool expand = c > b ? c - b >= kMinMovedY : b - c < kMinMovedY;
    moveTop(expand ? 0 : collapsedY(), kSlide, true);
}

void BasePickerViewController::dragTapped() {
    const bool expand = !isExpanded();
    if (expand)
        extraShown_ = true;
    // Opening sets its own alarm below, so `moveTop` is told not to set one. It must run before
    // that, since it cancels whatever alarm is pending.
    moveTop(expand ? 0 : collapsedY(), kSlide, !expand);
    if (expand) {
        // The grid brings the chosen photo into view once the area is down.
        settleAlarm_ = Clock::sharedInstance().schedule(kSlide, [this] {
            settleAlarm_.reset();
            settle();
            emit scrollToItem(grid_.selected());
        });
    } else {
        // When closing, the grid scrolls right away, alongside the slide.
        emit scrollToItem(grid_.selected());
    }
}

void BasePickerViewController::gridWillEndDragging(double velocityY, double targetOffsetY) {
    // A downward or still release that will rest at the very top of the grid opens the area.
    if (velocityY <= 0 && targetOffsetY == 0 && !isExpanded()) {
        extraShown_ = true;
        moveTop(0, kSlide, true);
    } else if (velocityY > 0 && targetOffsetY > topViewHeight() && topY_ != collapsedY()) {
        moveTop(collapsedY(), kFlingCollapse, true);
    }
}

// The loading overlay.

void BasePickerViewController::showLoading() {
    doSomethingInMainThread([this] {
        // While this is set, `titleTapped` and `selectItem` ignore taps. Both texts start afresh,
        // so a caller's own text has to be set after this block has run.
        loading_ = true;
        progressText_ = QStringLiteral("0%");
        loadingText_ = kLoadingText;
        emit loadingChanged();
    });
}

void BasePickerViewController::stopLoading() {
    doSomethingInMainThread([this] {
        // Tested when the block runs, not when `stopLoading` is called.
        if (!loading_)
            return;
        loading_ = false;
        emit loadingChanged();
    });
}

void BasePickerViewController::setProgressText(const QString& text) {
    if (text == progressText_)
        return;
    progressText_ = text;
    emit loadingChanged();
}

void BasePickerViewController::setProgress(double done) {
    // Cut off, not rounded: 0.996 gives "99%", and "100%" waits for 1. Steps within one percent
    // give the same text and so send no signal.
    setProgressText(QString::asprintf("%d%%", static_cast<int>(done * 100)));
}

void BasePickerViewController::setLoadingText(const QString& text) {
    if (text == loadingText_)
        return;
    loadingText_ = text;
    emit loadingChanged();
}

void BasePickerViewController::setRightButtonTitle(const QString& title) {
    if (title == rightButtonTitle_)
        return;
    rightButtonTitle_ = title;
    emit rightButtonTitleChanged();
}
