/*
 * Queues received gifts and entrance events and, tick by tick, hands them to a star entrance, a
 * frame animation, a love animation, a large banner, floating pictures or one of two combo
 * banners. The tick's order is the priority: entrances and frame gifts come first, and a running
 * frame animation holds back the rest. Frame and love animations hide the banners while they play.
 * Ends are noticed by timers and by the next tick, except for the star entrance, which lasts until
 * starEntranceEnded() or clear().
 */
#include "gifts/display/GiftScheduler.h"

#include "api/GiftRecords.h"
#include "gifts/packs/PackStore.h"
#include "shell/ZRLiveTool.h"

#include <QImageReader>
#include <QUrl>

// Both written by starEntranceFor() and tested by isStar(); an entrance under another name is
// thrown out of the queue.
const QString GiftScheduler::kStarEntrance = QStringLiteral("明星土豪入场");
const QString GiftScheduler::kStarSubName = QStringLiteral("明星入场");
const QString GiftScheduler::kRichSubName = QStringLiteral("土豪入场");

namespace {

using Animation = ZRGiftTypeModel::Animation;
using Child = ZRGiftTypeModel::Child;

/// What an entrance event carries as its gift and type; no catalogue gift has them, and nothing reads them back.
const QString kEntranceGiftId = QStringLiteral("1002312312312");
const QString kEntranceType = QStringLiteral("999");

std::chrono::milliseconds now() {
    return Clock::sharedInstance().uptime();
}

bool shows(const ZRGiftModel& model, Animation animation) {
    return model.animationtype == animation;
}

bool plays(const ZRGiftModel& model, Child child) {
    return model.childtype == static_cast<int>(child);
}

bool isStar(const ZRGiftModel& model) {
    return shows(model, Animation::StarEntrance) && plays(model, Child::StarEntrance) &&
           model.name == GiftScheduler::kStarEntrance;
}

bool isUnservedEntrance(const ZRGiftModel& model) {
    return shows(model, Animation::StarEntrance) && !isStar(model);
}

bool isFrameGift(const ZRGiftModel& model) {
    return shows(model, Animation::Large) && plays(model, Child::PlaysPack);
}

} // namespace

// Star and rich entrants get the same name, so isStar() accepts both. They differ in `subName`,
// which setCaption() reads to choose the wording.
ZRGiftModel GiftScheduler::starEntranceFor(const Entrant& entrant) {
    return {.giftid = kEntranceGiftId,
            .name = kStarEntrance,
            .subName = entrant.star ? kStarSubName : kRichSubName,
            .type = kEntranceType,
            .isbursts = 0,
            .animationtype = Animation::StarEntrance,
            .childtype = static_cast<int>(Child::StarEntrance),
            .level = entrant.level,
            .avatar = entrant.avatar,
            .nickname = entrant.nickname,
            .memberid = entrant.memberId};
}

GiftScheduler::GiftScheduler(PackStore* packs, QObject* parent) : QObject(parent), packs_(packs) {
    for (ComboBanner* banner : {&giftView2_, &giftView3_})
        connect(banner, &ComboBanner::headTapped, this, &GiftScheduler::headTapped);
    connect(&giftStyle3_, &LargeBanner::headTapped, this, &GiftScheduler::headTapped);
    // A pack that will not decode plays as the large banner instead.
    connect(&decoder_, &FrameDecoder::failed, this, [this] {
        if (!frameModel_)
            return;
        // Copied because endFrames() resets `frameModel_` before the banner needs it.
        const ZRGiftModel model = *frameModel_;
        endFrames();
        giftStyle3_.showWithModel(model);
    });
}

void GiftScheduler::start() {
    tick_.startRepeating(kTick, [this] { tick(); });
}

// Leaves the queue alone, so a later start() carries on with what was waiting.
void GiftScheduler::stop() {
    tick_.invalidate();
    stopPiao();
}

void GiftScheduler::addModelToQueue(const ZRGiftModel& model) {
    queue_.append({nextSerial_++, model});
    trimQueue();
}

void GiftScheduler::insertAtHead(const ZRGiftModel& model) {
    queue_.prepend({nextSerial_++, model});
    trimQueue();
}

void GiftScheduler::trimQueue() {
    while (queue_.size() > kMaxQueued) {
        // The search starts behind the head, because insertAtHead() has just put its new gift
        // there. The oldest entry that is neither a star entrance nor a frame gift goes first; if
        // there is none, the one right behind the head goes.
        const auto ordinary = std::find_if(queue_.begin() + 1, queue_.end(), [](const Queued& queued) {
            return !isStar(queued.model) && !isFrameGift(queued.model);
        });
        const Iterator dropped = ordinary != queue_.end() ? ordinary : queue_.begin() + 1;
        if (isStar(dropped->model))
            reduceWaitingCount();
        queue_.erase(dropped);
    }
}

void GiftScheduler::cleanQueue() {
    queue_.clear();
}

QList<ZRGiftModel> GiftScheduler::queue() const {
    QList<ZRGiftModel> models;
    for (const Queued& queued : queue_)
        models << queued.model;
    return models;
}

ZRGiftModel GiftScheduler::take(Iterator at) {
    // Copied out before the erase, which invalidates the iterator and destroys the entry. Callers
    // must not use `at` or other queue iterators afterwards.
    ZRGiftModel model = at->model;
    queue_.erase(at);
    return model;
}

// Removes at most one queued gift with the same gift and sender and tells whether there was one. A
// true result has therefore already changed the queue.
bool GiftScheduler::needRepeatShow(const ZRGiftModel& model) {
    const auto found = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& queued) {
        return queued.model.giftid == model.giftid && queued.model.memberid == model.memberid;
    });
    if (found == queue_.end())
        return false;
    queue_.erase(found);
    return true;
}

bool GiftScheduler::framesPresent(const ZRGiftModel& model) const {
    return packs_ && packs_->haveLocalImagesWithGiftID(model.giftid);
}

void GiftScheduler::setBannersHidden(bool hidden) {
    giftView2_.setHidden(hidden);
    giftView3_.setHidden(hidden);
    giftStyle3_.setHidden(hidden);
}

// Entries can merge only when both stand for a single gift: a queued amount of 5 gets a showing of
// its own, since addMaxCount() adds just one.
bool GiftScheduler::sameCombo(const ZRGiftModel& shown, const ZRGiftModel& queued) {
    return queued.giftid == shown.giftid && queued.memberid == shown.memberid && queued.isbursts == 1 &&
           queued.amount == 1 && shown.amount == 1;
}

void GiftScheduler::tick() {
    // Comes first so that an animation that has run out is cleared, and the banners shown again,
    // before anything new is chosen.
    recoverFromFrames();
    if (!presentEntranceOrFrames() || isShowingFrameAnimation())
        return;
    presentLove();
    presentLarge();
    expireCombos();
    presentFloating();
    if (queue_.isEmpty() || !presentOnLowerBanner())
        return;
    presentOnUpperBanner();
}

void GiftScheduler::recoverFromFrames() {
    // The frame timer invalidates itself on the last frame. A frame count with no running timer
    // therefore means the animation is over and only the cleanup is left.
    if (frameCount_ > 0 && !frames_.isValid())
        endFrames();
    if (!isShowingFrameAnimation() && !isShowingLove())
        setBannersHidden(false);
}

// Walks the queue to the first star entrance or frame gift and handles only that one, so these two
// kinds keep their order among themselves. False ends the whole tick: while one star is on, a
// second one reached by the walk also holds back the gifts for the banners.
bool GiftScheduler::presentEntranceOrFrames() {
    // An entrance event of another name has no presenter and would hold the lower banner for good: it goes.
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (isUnservedEntrance(it->model)) {
            it = queue_.erase(it);
            continue;
        }
        if (isStar(it->model)) {
            if (isShowingFrameAnimation() || starShowing_)
                return false;
            starShowing_ = true;
            const ZRGiftModel model = take(it);
            reduceWaitingCount();
            showCaptionFor(model, kStarCaptionLife);
            emit starEntranceRequested(model);
            return true;
        }
        if (isFrameGift(it->model)) {
            if (!isShowingFrameAnimation() && !isShowingLove() && !starShowing_ && framesPresent(it->model)) {
                const ZRGiftModel model = take(it);
                reduceWaitingCount();
                showFrameAnimationWithModel(model);
            }
            // True even when the gift could not start. It stays queued, and the other presenters
            // still get their turn this tick.
            return true;
        }
        ++it;
    }
    return true;
}

void GiftScheduler::presentLove() {
    if (isShowingLove())
        return;
    const auto love = std::find_if(queue_.begin(), queue_.end(),
                                   [](const Queued& queued) { return shows(queued.model, Animation::Love); });
    if (love != queue_.end())
        showLovingWithModel(take(love));
}

void GiftScheduler::presentLarge() {
    if (isShowingLove() || giftStyle3_.isShowing())
        return;
    const auto large = std::find_if(queue_.begin(), queue_.end(),
                                    [](const Queued& queued) { return shows(queued.model, Animation::Large); });
    // A large gift whose pack is present plays as frames once the head walk reaches it.
    if (large != queue_.end() && !(plays(large->model, Child::PlaysPack) && framesPresent(large->model)))
        giftStyle3_.showWithModel(take(large));
}

void GiftScheduler::expireCombos() {
    for (ComboBanner* banner : {&giftView3_, &giftView2_})
        if (banner->isShowing() && now() - banner->startDate() > kComboLife)
            banner->disMiss();
}

bool GiftScheduler::presentOnLowerBanner() {
    if (giftView3_.isShowing()) {
        // A banner on show takes at most one matching entry per tick.
        comboWalk(giftView3_);
        return true;
    }
    if (isShowingFrameAnimation() || isShowingLove() || queue_.isEmpty())
        return true;
    const ZRGiftModel& head = queue_.first().model;
    if (shows(head, Animation::Combo)) {
        if (giftView2_.isShowing() && giftView2_.model() && sameCombo(*giftView2_.model(), head))
            return false;
        const ZRGiftModel model = take(queue_.begin());
        // The amount is set before showing, because the banner has no model yet and
        // addMassMaxCount() then only stores the numbers. Amount 30 stores 29, and the counter
        // ends at 30.
        if (model.amount >= 2)
            giftView3_.addMassMaxCount(static_cast<int>(model.amount - 1));
        giftView3_.showWithModel(model);
    } else if (!shows(head, Animation::Large) && !shows(head, Animation::StarEntrance)) {
        // Takes other kinds from the head, such as a floating gift that arrives while another is
        // still floating. It gets a banner but starts no stream of pictures.
        giftView3_.showWithModel(take(queue_.begin()));
    }
    return true;
}

void GiftScheduler::presentOnUpperBanner() {
    if (giftView2_.isShowing()) {
        comboWalk(giftView2_);
        return;
    }
    if (isShowingFrameAnimation() || isShowingLove())
        return;
    // Searches the whole queue, unlike the lower banner, which takes only the head. A combo can
    // thus overtake gifts that are waiting for another display.
    const auto combo = std::find_if(queue_.begin(), queue_.end(),
                                    [](const Queued& queued) { return shows(queued.model, Animation::Combo); });
    if (combo == queue_.end())
        return;
    // The lower banner already counts this combo and will pick the entry up in its own walk;
    // showing it here would split the count over two banners.
    if (giftView3_.isShowing() && giftView3_.model() && sameCombo(*giftView3_.model(), combo->model))
        return;
    const ZRGiftModel model = take(combo);
    if (model.amount >= 2)
        giftView2_.addMassMaxCount(static_cast<int>(model.amount - 1));
    giftView2_.showWithModel(model);
}

bool GiftScheduler::comboWalk(ComboBanner& banner) {
    if (!banner.model())
        return false;
    const ZRGiftModel shown = *banner.model();
    const auto found = std::find_if(queue_.begin(), queue_.end(),
                                    [&](const Queued& queued) { return sameCombo(shown, queued.model); });
    if (found == queue_.end())
        return false;
    queue_.erase(found);
    banner.addMaxCount();
    return true;
}

void GiftScheduler::showFrameAnimationWithModel(const ZRGiftModel& model) {
    const QStringList paths = packs_->getLocalImagesPathArray_byGiftID(model.giftid);
    setBannersHidden(true);
    frameModel_ = model;
    frameIndex_ = 0;
    frameCount_ = static_cast<int>(paths.size());
    decoder_.start(paths);
    showCaptionFor(model, kCaptionLife);
    emit framesChanged();
    frames_.startRepeating(kFrame, [this] {
        // With 3 frames, index 0 shows at once, the first two firings move to 1 and 2, and the
        // third stops the timer. The last frame stays up until the next tick calls endFrames().
        if (frameIndex_ + 1 >= frameCount_) {
            frames_.invalidate();
            return;
        }
        ++frameIndex_;
        emit framesChanged();
    });
}

void GiftScheduler::endFrames() {
    frames_.invalidate();
    decoder_.stop();
    frameModel_.reset();
    frameCount_ = 0;
    frameIndex_ = 0;
    captionTimer_.invalidate();
    // During a love animation the caption belongs to that gift, so it is left in place.
    if (!isShowingLove())
        setCaption(std::nullopt);
    // Sent after the state is reset, because the player reads it in response and drops its last
    // picture.
    emit framesChanged();
}

void GiftScheduler::showLovingWithModel(const ZRGiftModel& model) {
    loveModel_ = model;
    ++loveSerial_;
    setBannersHidden(true);
    setCaption(model);
    emit loveChanged();
    love_.startOnce(kLove, [this] {
        loveModel_.reset();
        setCaption(std::nullopt);
        // Not simply false: if a frame animation is running when the love one ends, the banners
        // have to stay hidden.
        setBannersHidden(isShowingFrameAnimation());
        emit loveChanged();
    });
}

void GiftScheduler::setCaption(const std::optional<ZRGiftModel>& model) {
    captionModel_ = model;
    caption_.clear();
    if (model) {
        // The sub-name decides the wording. For a star called Lin the nickname becomes 明星Lin, the
        // gift name is empty and the description announces the arrival.
        const bool star = model->subName == kStarSubName;
        caption_ = {{"nickname", star ? QStringLiteral("明星%1").arg(model->nickname) : model->nickname},
                    {"giftName", star ? QString() : model->name},
                    {"description", star ? QStringLiteral("降临直播间") : QStringLiteral(" 送出 %1").arg(model->name)},
                    {"avatar", model->avatar},
                    {"level", model->level},
                    {"ytypevt", model->ytypevt},
                    {"cover", model->cover}};
    }
    emit captionChanged();
}

void GiftScheduler::showCaptionFor(const ZRGiftModel& model, std::chrono::milliseconds life) {
    captionTimer_.startOnce(life, [this] {
        if (!isShowingLove())
            setCaption(std::nullopt);
        else
            emit captionChanged();
    });
    setCaption(model);
}

void GiftScheduler::captionTapped() {
    ZRLiveTimer::after(ComboBanner::kTapDelay, this, [this] {
        // The caption may have gone or changed during the delay, so the model is looked up when
        // the timer fires.
        if (captionModel_)
            emit headTapped(*captionModel_);
    });
}

void GiftScheduler::starEntranceEnded() {
    // Until this is cleared, no further star entrance and no frame animation can start.
    starShowing_ = false;
    if (!isShowingFrameAnimation() && !isShowingLove())
        setCaption(std::nullopt);
}

void GiftScheduler::presentFloating() {
    const auto floating = std::find_if(queue_.begin(), queue_.end(),
                                       [](const Queued& queued) { return shows(queued.model, Animation::Floating); });
    if (floating == queue_.end() || isPiaoing())
        return;
    ComboBanner* banner = nullptr;
    if (giftView2_.isShowing() && giftView3_.isShowing()) {
        // The buyer's own gift keeps its place; someone else's makes room at once.
        if (giftView2_.model() && giftView2_.model()->isLocal)
            return;
        giftView2_.dismissToMakeRoom();
        banner = &giftView2_;
    } else {
        // With a banner free, the lower one is preferred and the upper one serves when the lower
        // is busy.
        banner = giftView3_.isShowing() ? &giftView2_ : &giftView3_;
    }
    const ZRGiftModel model = take(floating);
    banner->showWithModel(model);
    floating_ = Floating{.giftid = model.giftid, .cover = model.cover};
    piaoStep();
}

void GiftScheduler::piaoStep() {
    if (!floating_)
        return;
    // Steps do not count while a frame or love animation plays, so that time is not taken off the
    // stream's length.
    if (!isShowingFrameAnimation() && !isShowingLove())
        ++floating_->steps;
    // The step that goes over the limit ends the stream without spawning a picture or setting the
    // timer again, and the next floating gift can then start.
    if (floating_->steps > kFloatSteps) {
        floating_.reset();
        return;
    }
    if (!floating_->giftid.isEmpty()) {
        // Picks a random picture from the gift's pack. Without a local pack the cover is used, and
        // without a cover this step spawns nothing, though the stream goes on.
        const QStringList frames = packs_ ? packs_->getLocalImagesPathArray_byGiftID(floating_->giftid) : QStringList();
        if (!frames.isEmpty())
            emit floatSpawned(
                QUrl::fromLocalFile(frames.at(QNTMath::getRandomNumberFrom(0, static_cast<int>(frames.size()) - 1)))
                    .toString());
        else if (!floating_->cover.isEmpty())
            emit floatSpawned(floating_->cover);
    }
    piao_.startOnce(kFloatStep, [this] { piaoStep(); });
}

void GiftScheduler::stopPiao() {
    piao_.invalidate();
    floating_.reset();
}

void GiftScheduler::clear() {
    stopPiao();
    endFrames();
    love_.invalidate();
    loveModel_.reset();
    starShowing_ = false;
    cleanQueue();
    waiting_ = 0;
    emit loveChanged();
}
