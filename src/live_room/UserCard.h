#pragma once

#include "api/LiveRecords.h"
#include "social/ZRFollowButton.h"

#include <QObject>
#include <QQmlEngine>

#include <optional>

class Moderation;
class ZRLiveHttpClient;

/// The pop-up profile of one member in the room, with what the viewer may do to him there. Everything it shows and
/// every reply it takes is bound to the member on the card: a reply for someone else is dropped, and opening the
/// card for another member starts from nothing.
class UserCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString memberId READ memberId NOTIFY changed)
    Q_PROPERTY(QString nickname READ nickname NOTIFY changed)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    Q_PROPERTY(QString desc READ desc NOTIFY changed)
    /// "认证: " and the verification's name, for a verified member; empty for anyone else.
    Q_PROPERTY(QString verification READ verification NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)
    Q_PROPERTY(int sex READ sex NOTIFY changed)
    Q_PROPERTY(QString receivedCoins READ receivedCoins NOTIFY changed)
    Q_PROPERTY(QString sentCoins READ sentCoins NOTIFY changed)
    Q_PROPERTY(QString follows READ follows NOTIFY changed)
    Q_PROPERTY(QString fans READ fans NOTIFY changed)
    Q_PROPERTY(bool blacklisted READ blacklisted NOTIFY changed)
    Q_PROPERTY(bool isController READ isController NOTIFY changed)
    /// The viewer may blacklist this member: the anchor, or a room controller, for anyone but the anchor and himself.
    Q_PROPERTY(bool canBlacklist READ canBlacklist NOTIFY changed)
    /// Only the anchor makes and revokes room controllers.
    Q_PROPERTY(bool canSetController READ canSetController NOTIFY changed)
    /// The viewer's relation to the member on the card; hidden on his own card.
    Q_PROPERTY(ZRFollowButton* follow READ follow CONSTANT)
    /// The viewer may report the live from the anchor's card, outside the anchor's own room.
    Q_PROPERTY(bool canReport READ canReport NOTIFY changed)
    /// "主页" leads to the member's page, outside the anchor's own room.
    Q_PROPERTY(bool offersHomePage READ offersHomePage NOTIFY changed)
    /// A question to confirm before an action goes on; empty when none is asked.
    Q_PROPERTY(QString question READ question NOTIFY changed)

public:
    UserCard(ZRLiveHttpClient& http, Moderation& moderation, QString anchorId, QString selfId, bool selfIsController,
             QObject* parent = nullptr);

    /// Shows what the tapping place knows at once, then the room's record of the member.
    void open(const LiveMember& member);
    Q_INVOKABLE void openMember(const QString& memberId, const QString& nickname, const QString& avatar);
    Q_INVOKABLE void close();

    /// "拉黑" or "取消拉黑".
    Q_INVOKABLE void toggleBlacklist();
    /// "设为场控" or "取消场控权限".
    Q_INVOKABLE void toggleController();
    /// The settings button: a sheet offers "设为场控" or "取消场控权限", as the member stands.
    Q_INVOKABLE void openControllerSheet();
    /// The answer to the question: "确定" (true) or "取消".
    Q_INVOKABLE void answer(bool confirmed);
    /// "主页": closes the card and opens the member's page.
    Q_INVOKABLE void openHomePage();
    /// The report button: the room opens its report sheet.
    Q_INVOKABLE void requestReport() {
        if (canReport())
            emit reportRequested();
    }

    bool isOpen() const { return !member_.memberid.isEmpty(); }
    QString memberId() const { return member_.memberid; }
    QString nickname() const { return member_.nickname; }
    QString avatar() const { return member_.avatar; }
    QString desc() const { return member_.desc; }
    QString verification() const {
        return member_.ytypevt > 0 ? QStringLiteral("认证: %1").arg(member_.ytypename) : QString();
    }
    int level() const { return int(std::max<qint64>(member_.level, 1)); }
    int sex() const { return member_.sex; }
    QString receivedCoins() const;
    QString sentCoins() const;
    QString follows() const;
    QString fans() const;
    bool blacklisted() const { return member_.isBlack; }
    bool isController() const { return member_.isControl; }
    bool canBlacklist() const;
    bool canSetController() const;
    bool canReport() const { return isOpen() && !performerRoom_ && member_.memberid == anchorId_; }
    bool offersHomePage() const { return isOpen() && !performerRoom_; }
    ZRFollowButton* follow() { return &follow_; }
    /// The anchor's coins in this live as the room's badge shows them: his card never shows fewer.
    void setAnchorIncome(qint64 coins) {
        if (coins == anchorIncome_)
            return;
        anchorIncome_ = coins;
        if (member_.memberid == anchorId_)
            emit changed();
    }
    /// The anchor's own room offers neither "主页" nor the report.
    void setPerformerRoom(bool performer) {
        performerRoom_ = performer;
        emit changed();
    }
    QString question() const { return question_; }
    const LiveMember& member() const { return member_; }
    /// The viewer's own standing in this room, as the server tells it.
    void setSelfIsController(bool controller) {
        selfIsController_ = controller;
        emit changed();
    }

signals:
    void changed();
    void reportRequested();

private:
    enum class Pending { None, BlacklistController, RevokeController };

    void blacklistNow();
    void revokeNow();
    /// Runs the change for the member only while the card still shows him.
    std::function<void(bool)> forMember(std::function<void()> change);

    ZRLiveHttpClient& http_;
    Moderation& moderation_;
    const QString anchorId_;
    const QString selfId_;
    bool selfIsController_;
    LiveMember member_;
    /// What the server confirmed for the member on the card since it opened.
    struct Confirmed {
        std::optional<bool> black;
        std::optional<bool> controller;
    };
    Confirmed confirmed_;
    QString question_;
    Pending pending_ = Pending::None;
    bool performerRoom_ = false;
    qint64 anchorIncome_ = 0;
    ZRFollowButton follow_;
};
