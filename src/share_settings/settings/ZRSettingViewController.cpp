#include "share_settings/settings/ZRSettingViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/ZRLiveTimer.h"
#include "platform/ZRUserDefaultTool.h"
#include "room_channel/ZRLiveChatManager.h"
#include "share_settings/settings/ZRFeedbackViewController.h"
#include "share_settings/web/ZRLiveServiceAgreeH5ViewController.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"

namespace {

constexpr auto kModeKey = "kCustomAppMode";
constexpr auto kLogLevelKey = "kLogLevelMode";
const QString kModePrefix = QStringLiteral("mode-");

bool isOne(const SettingRow& row, const char* key) {
    return row.value(QLatin1String(key)) == u"1";
}

} // namespace

ZRSettingTableViewCell ZRSettingTableViewCell::fromRow(const SettingRow& row, bool isFirstCell) {
    ZRSettingTableViewCell cell{.title = row.value("firstText"), .icon = row.value("titleImage")};
    cell.separator = isOne(row, "haveSeperator");
    if (isFirstCell) {
        cell.phone = row.value("phone");
        cell.phoneShown = true;
    }
    // The binding text is applied after the detail text, so it wins.
    if (isOne(row, "haveDetailText")) {
        cell.detail = row.value("detailText");
        cell.detailShown = !cell.detail.isEmpty();
    } else {
        cell.detailShown = false;
    }
    if (isOne(row, "havebindetailText")) {
        cell.detail = row.value("bindetailText");
        cell.detailShown = !cell.detail.isEmpty();
    }
    if (!cell.detailShown)
        cell.detail.clear();
    return cell;
}

int SettingRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(places_.size());
}

SettingRows::Place SettingRows::placeOf(int row) const {
    return places_.at(row);
}

SettingRow SettingRows::rowAt(int row) const {
    if (row < 0 || row >= places_.size())
        return {};
    const Place place = placeOf(row);
    return sections_.at(place.section).at(place.row);
}

QVariant SettingRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Place place = placeOf(index.row());
    const ZRSettingTableViewCell cell =
        ZRSettingTableViewCell::fromRow(sections_.at(place.section).at(place.row), place.row == 0);
    switch (role) {
    case TitleRole:
        return cell.title;
    case DetailRole:
        return cell.detail;
    case DetailShownRole:
        return cell.detailShown;
    case IconRole:
        return cell.icon;
    case SeparatorRole:
        return cell.separator;
    case PhoneRole:
        return cell.phone;
    case PhoneShownRole:
        return cell.phoneShown;
    case SectionRole:
        return place.section;
    case GapRole:
        return place.row != 0 ? 0 : place.section == 0 ? 15 : 25;
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingRows::roleNames() const {
    return {{TitleRole, "title"},
            {DetailRole, "detail"},
            {DetailShownRole, "detailShown"},
            {IconRole, "icon"},
            {SeparatorRole, "separator"},
            {PhoneRole, "phone"},
            {PhoneShownRole, "phoneShown"},
            {SectionRole, "section"},
            {GapRole, "gap"}};
}

void SettingRows::reset(const QList<QList<SettingRow>>& sections) {
    beginResetModel();
    sections_ = sections;
    places_.clear();
    for (int section = 0; section < sections_.size(); ++section)
        for (int row = 0; row < sections_.at(section).size(); ++row)
            places_.append({section, row});
    endResetModel();
}

void SettingRows::setDetailText(const QString& text) {
    int last = -1;
    for (int i = 0; i < places_.size(); ++i) {
        SettingRow& row = sections_[places_.at(i).section][places_.at(i).row];
        if (isOne(row, "haveDetailText")) {
            row.insert("detailText", text);
            last = i;
        }
    }
    if (last >= 0)
        emit dataChanged(index(last), index(last));
}

ZRSettingViewController::ZRSettingViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.ShareSettings", "SettingsView.qml"), parent), api_(api) {
    setTitle(customTitle());
    initDataSource();
    logoutShown_ = ZRLiveLoginUser::isLogin();
    setCacheSizeAsync();
    if (ZRLiveNotificationCenter::hasSharedInstance()) {
        auto& centre = ZRLiveNotificationCenter::sharedInstance();
        connect(&centre, &ZRLiveNotificationCenter::weiboBindingFinished, this, [this](bool succeeded) {
            if (succeeded)
                initDataSource();
        });
        connect(&centre, &ZRLiveNotificationCenter::userInfoDidChange, this, &ZRSettingViewController::initDataSource);
    }
}

ZRSettingViewController::~ZRSettingViewController() = default;

QString ZRSettingViewController::customTitle() const {
    QString title = localizedText("设置");
    if (!ZRLiveAppEnvironment::sharedInstance().isPublicTestApp())
        return title;
    if (const QString mode = ZRUserDefaultTool::getObjectFor(kModeKey).toString(); !mode.isEmpty())
        title = QStringLiteral("%1-%2").arg(title, mode);
    if (const QString level = ZRUserDefaultTool::getObjectFor(kLogLevelKey).toString(); !level.isEmpty())
        title = QStringLiteral("%1-%2").arg(title, level);
    return title;
}

QString ZRSettingViewController::versionText() const {
    const ZRLiveAppEnvironment& environment = ZRLiveAppEnvironment::sharedInstance();
    const QString version = QStringLiteral("Version %1").arg(environment.bundleVersion());
    return environment.isPublicTestApp() ? QStringLiteral("%1 build %2").arg(version, environment.bundleVersion())
                                         : version;
}

QUrl ZRSettingViewController::agreementUrl() {
    return ZRLiveAppEnvironment::sharedInstance().getPolicyUrl();
}

void ZRSettingViewController::viewWillAppear() {
    // A binding screen pushed from here may have changed the member.
    initDataSource();
}

void ZRSettingViewController::initDataSource() {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    const bool testBuild = ZRLiveAppEnvironment::sharedInstance().isPublicTestApp();
    const bool phoneBound = user && user->checkmobile == u"1";
    const bool weiboBound = user && user->check_weibo == u"1";

    const QList<SettingRow> account{
        {{"firstText", localizedText("手机号")},
         {"titleImage", "ZRSetBindPhone"},
         {"haveSeperator", "1"},
         {"havebindetailText", "1"},
         {"phone", phoneBound ? user->mobile : QString()},
         {"bindetailText", phoneBound ? localizedText("更换绑定") : localizedText("绑定")}},
        {{"firstText", localizedText("新浪微博")},
         {"titleImage", "ZRSettingSinaWeibo"},
         {"haveSeperator", "0"},
         {"havebindetailText", "1"},
         {"bindetailText", weiboBound ? localizedText("已绑定") : localizedText("绑定")}},
    };
    SettingRow cache{{"firstText", localizedText("清除缓存")}, {"haveSeperator", "1"}, {"haveDetailText", "1"}};
    if (!cacheString_.isEmpty())
        cache.insert("detailText", cacheString_);
    const QList<SettingRow> general{
        cache,
        {{"firstText", localizedText("意见反馈")}, {"haveSeperator", "1"}, {"haveDetailText", "0"}},
        {{"firstText", localizedText("直播服务协议")}, {"haveSeperator", "0"}, {"haveDetailText", "0"}},
    };
    const QList<SettingRow> developer{
        {{"firstText", "mode-release"}, {"haveDetailText", "0"}, {"haveSeperator", "1"}},
        {{"firstText", "mode-test"}, {"haveDetailText", "0"}, {"haveSeperator", "1"}},
        {{"firstText", "mode-dev"}, {"haveDetailText", "0"}, {"haveSeperator", "0"}},
    };
    if (testBuild)
        rows_.reset({account, general, developer});
    else if (user)
        rows_.reset({account, general});
    else
        rows_.reset({general});
}

void ZRSettingViewController::didSelectRow(int index) {
    const SettingRow row = rows_.rowAt(index);
    const QString title = row.value("firstText");
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    if (title == localizedText("手机号")) {
        const QString bound = user ? user->checkmobile : QString();
        if (bound == u"1")
            environment.open(route::BindPhone{.rebind = true});
        else if (bound == u"0")
            environment.open(route::BindPhone{.rebind = false});
    } else if (title == localizedText("新浪微博")) {
        if (user && user->check_weibo == u"1") {
            if (user->isWeiboLogin) {
                ZRLiveTool::showTips(QStringLiteral("微博登录，无法解绑"), kTipDuration);
                return;
            }
            Alerts::showAlertWithMessage(QStringLiteral("是否确定解除微博绑定？"),
                                         [self = QPointer(this)](int button) {
                                             if (button == 1 && self)
                                                 self->unbindWeibo();
                                         },
                                         {QStringLiteral("取消"), QStringLiteral("确定")});
        } else if (ZRLiveNotificationCenter::hasSharedInstance()) {
            emit ZRLiveNotificationCenter::sharedInstance().weiboBindingRequested();
        }
    } else if (title == localizedText("清除缓存")) {
        const QString size = row.value("detailText");
        if (isOne(row, "haveDetailText") && (size.isEmpty() || size == u"0MB"))
            return;
        clearCache();
    } else if (title == localizedText("意见反馈")) {
        if (navigationStack())
            navigationStack()->push(new ZRFeedbackViewController(api_));
    } else if (title == localizedText("直播服务协议")) {
        if (navigationStack())
            navigationStack()->push(
                new ZRLiveServiceAgreeH5ViewController(agreementUrl().toString(), QStringLiteral("1")));
    } else if (title.startsWith(kModePrefix)) {
        const QString mode = title.mid(kModePrefix.size());
        Alerts::showAlertWithMessage(QStringLiteral("确定更改AppMode？"),
                                     [self = QPointer(this), mode](int button) {
                                         if (button == 1 && self)
                                             self->switchMode(mode);
                                     },
                                     {QStringLiteral("取消"), QStringLiteral("确定")});
    }
}

void ZRSettingViewController::unbindWeibo() {
    if (unbinding_)
        return;
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    if (!user)
        return;
    unbinding_ = true;
    emit unbindingChanged();
    api_.getUnbindWeiBoWithSuccess(
        user->memberid, {.context = this,
                         .success =
                             [this](const Done&) {
                                 unbinding_ = false;
                                 emit unbindingChanged();
                                 if (std::optional<ZRLiveLoginUser> now = ZRLiveLoginUser::loginUser()) {
                                     now->check_weibo = QStringLiteral("0");
                                     if (!now->archiver())
                                         ZRLiveTool::showTips(QStringLiteral("解绑失败，请重新解绑"),
                                                              kUnbindTipDuration);
                                 }
                                 initDataSource();
                             },
                         .failure =
                             [this](const ApiError&) {
                                 unbinding_ = false;
                                 emit unbindingChanged();
                                 ZRLiveTool::showTips(QStringLiteral("解绑失败，请重新解绑"), kUnbindTipDuration);
                             }});
}

void ZRSettingViewController::setCacheSizeAsync() {
    if (!ImageCache::hasSharedInstance())
        return;
    ImageCache::sharedInstance().measure(this, [this](qint64 bytes) {
        if (bytes >= 0)
            refreshCacheDataWithCacheStr(QString::asprintf("%.0fMB", static_cast<double>(bytes) / (1 << 20)));
    });
}

void ZRSettingViewController::refreshCacheDataWithCacheStr(const QString& text) {
    cacheString_ = text;
    rows_.setDetailText(text);
}

void ZRSettingViewController::clearCache() {
    if (indicatorShown_ || !ImageCache::hasSharedInstance())
        return;
    indicatorShown_ = true;
    emit indicatorShownChanged();
    ImageCache::sharedInstance().clear(this, [this] {
        refreshCacheDataWithCacheStr(QStringLiteral("0MB"));
        indicatorShown_ = false;
        emit indicatorShownChanged();
        clearedTipShown_ = true;
        emit clearedTipShownChanged();
        ZRLiveTimer::after(kClearedTipDuration, this, [this] {
            clearedTipShown_ = false;
            emit clearedTipShownChanged();
        });
    });
}

void ZRSettingViewController::logoutAction() {
    Alerts::showAlertWithMessage(localizedText("确定退出吗？"),
                                 [self = QPointer(this)](int button) {
                                     if (button == 0 && self)
                                         self->logoutMethod();
                                 },
                                 {localizedText("确定"), localizedText("取消")});
}

void ZRSettingViewController::logoutMethod() {
    // The server hears of it while the session is still this member's; the client does not wait for its answer.
    api_.logoutWithSuccess({.context = &api_});
    if (ZRLiveChatManager::hasSharedInstance())
        ZRLiveChatManager::sharedInstance().stopChatServer();
    logoutShown_ = false;
    emit logoutShownChanged();
    // The one way out: the archive, the tokens and every store that follows the account hear of it.
    ZRLiveLoginUser::signOut();
    initDataSource();
}

void ZRSettingViewController::switchMode(const QString& mode) {
    ZRUserDefaultTool::addObject(mode, kModeKey);
    logoutMethod();
}
