/*
 * Starts a live from the picture chosen on this screen. Once camera and microphone are granted,
 * goLive() sends the cover to the live given at construction or, with none, makes a live and sends
 * its cover in one request. Both ways end in succeed() or fail(). succeed() starts the microblog
 * post before it opens the room through ZRPublishLiveViewController::openRoom().
 */
#include "going_live/start/ZRLiveStartViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "going_live/publish/ZRPublishLiveViewController.h"
#include "going_live/start/WeiboStatus.h"
#include "platform/Permissions.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QBuffer>

using namespace std::chrono_literals;

ZRLiveStartViewController::ZRLiveStartViewController(ZRLiveHttpClient& api, std::optional<ZRLiveModel> liveModel,
                                                     QObject* parent)
    : BasePickerViewController(viewIn("Chengyutai.GoingLive", "LiveStartView.qml"), parent), api_(api),
      liveModel_(std::move(liveModel)) {
    setTitle(QStringLiteral("直播封面"));
    setRightButtonTitle(QStringLiteral("开始直播"));
    connect(&weibo_, &WeiboSwitch::changed, this, &ZRLiveStartViewController::weiboChanged);
}

void ZRLiveStartViewController::switchChange(bool on) {
    weibo_.change(on);
}

void ZRLiveStartViewController::doSomethingWhenAlbumIndicatorTap() {
    // Half a turn each time: down while the list is closed, up while it is open.
    rotation_ += albumsShown() ? 180 : -180;
    emit indicatorRotationChanged();
}

// Alerts only for a refusal already settled before the tap. Nothing was switched off beforehand,
// so a refusal has no state to restore.
void ZRLiveStartViewController::judge(int kind, const QString& title, const QString& message,
                                      std::function<void()> granted) {
    auto& permissions = Permissions::sharedInstance();
    const auto which = static_cast<Permissions::Kind>(kind);
    if (permissions.status(which) == Permissions::Status::Denied) {
        Alerts::showAlertWithTitle(title, message, {}, {QStringLiteral("确定")});
        return;
    }
    // A refusal at the system's own question ends the attempt without an alert.
    permissions.request(which, this, [this, granted = std::move(granted)](bool ok) {
        if (ok)
            doSomethingInMainThread(granted);
    });
}

void ZRLiveStartViewController::btnNextClick() {
    judge(int(Permissions::Kind::Camera), QStringLiteral("无法打开相机"),
          QStringLiteral("请为“澄屿台”开放相机权限：手机设置-隐私-相机-“澄屿台”（打开）"), [this] {
              judge(int(Permissions::Kind::Microphone), QStringLiteral("无法录制声音"),
                    QStringLiteral("请为“澄屿台”开放麦克风权限：手机设置-隐私-麦克风-“澄屿台”（打开）"),
                    [this] { goLive(); });
          });
}

void ZRLiveStartViewController::goLive() {
    // Two quick taps can both get through the permission questions; the second ends here while the
    // first is still loading.
    if (isLoading())
        return;
    ZRUmeng::umengEvent("PublishLive");
    showLoading();
    const QImage cover = captureImage();
    if (cover.isNull()) {
        // Without this the loading state would stay on and each later tap would be dropped by the
        // test above.
        stopLoading();
        return;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "JPEG", 60);
    // The upload reports its progress as a fraction, cut to whole percent: 0.456 becomes 45.6 and
    // shows as “45%”.
    if (liveModel_) {
        api_.updateLiveStartInfoWithScid(
            liveModel_->scid, jpeg,
            [this](double done) { setProgressText(QString::asprintf("%d%%", int(done * 100))); },
            {.context = this,
             .success =
                 [this, cover](const ZRCovers& covers) {
                     // Stored first, so that the live handed to the room already carries its new
                     // covers.
                     liveModel_->covers = covers;
                     succeed(*liveModel_, cover);
                 },
             .failure = [this](const ApiError&) { fail(); }});
        return;
    }
    // With no live given, title, description and cover travel together, and the answer is the new
    // live itself.
    api_.getLiveStartInfoWithTitle(kTitle, jpeg, kDescription,
                                   {.context = this,
                                    .success = [this, cover](const ZRLiveModel& live) { succeed(live, cover); },
                                    .failure = [this](const ApiError&) { fail(); }});
}

// Fields left out of the hand-over keep their defaults: an empty microblog token and the place
// shown.
void ZRLiveStartViewController::succeed(const ZRLiveModel& live, const QImage& cover) {
    synchronousWeiBo(live);
    // This screen posts the live on the microblog itself: the room does not announce it again.
    const GoLiveHandOver handOver{
        .live = live, .usingBackCamera = isUseBackCamera(), .coverImage = cover, .isSynchronousToWeiBo = false};
    // Without a stack, or when the opener returns null, no room is pushed, but the success is
    // still counted.
    if (NavigationStack* stack = navigationStack())
        if (CKBaseViewController* room = ZRPublishLiveViewController::openRoom(api_, handOver))
            stack->push(room);
    ZRUmeng::umengEvent("PublishLiveSuccess");
}

// Loading has to stop here, or goLive() would turn away the next try.
void ZRLiveStartViewController::fail() {
    stopLoading();
    Alerts::showAlertWithMessage(QStringLiteral("直播发布失败,请检查网络后重试"), {}, {QStringLiteral("确定")});
}

void ZRLiveStartViewController::synchronousWeiBo(const ZRLiveModel& live) {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    // The token outlives switching off, so a token alone does not mean the anchor wants the post;
    // the switch is tested too.
    if (!user || user->check != u"1" || weibo_.token().isEmpty() || !weibo_.isOn() || live.scid.isEmpty())
        return;
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    // The address of the live's page goes into the status text, so without one nothing is posted.
    const QString card = environment.getH5UrlWithScid(live.scid, 0);
    if (card.isEmpty())
        return;
    // Copied because `live` is only a reference and the report is sent after this method has
    // returned.
    const QString scid = live.scid;
    // The post and its report belong to the client: they go on when the anchor has moved on to the room.
    api_.postWeiboStatus(
        weibo_status::shareWeiboTitle(card, environment.config_downloadUrl()), weibo_.token(),
        {.context = &api_,
         .success = [api = &api_,
                     scid](const QString& mid) { api->getShareLiveReport(0, scid, mid, 0, {}, {.context = api}); },
         .failure = [](const ApiError&) { ZRLiveTool::showTips(QStringLiteral("请重新绑定微博"), 1s); }});
}
