#include "backend/room/RoomServer.h"

#include <QHostAddress>
#include <QTcpServer>

struct RoomServer::State {
    State(Hooks hooks, Limits limits) : hooks(std::move(hooks)), limits(limits) {}

    Hooks hooks;
    Limits limits;
    QTcpServer listener;
    QHash<QString, RoomCounts> counts;
};

RoomServer::RoomServer(Hooks hooks, QObject* parent) : RoomServer(std::move(hooks), Limits{}, parent) {}

RoomServer::RoomServer(Hooks hooks, Limits limits, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>(std::move(hooks), limits)) {}

RoomServer::~RoomServer() = default;

bool RoomServer::start(quint16 port) {
    return state_->listener.listen(QHostAddress::LocalHost, port);
}

void RoomServer::stop() {
    state_->listener.close();
}

bool RoomServer::isListening() const {
    return state_->listener.isListening();
}

quint16 RoomServer::port() const {
    return state_->listener.isListening() ? state_->listener.serverPort() : 0;
}

void RoomServer::pushGift(const QString&, const QJsonObject&, qint64) {}
void RoomServer::pushBullet(const QString&, qint64, const QString&, qint64) {}
void RoomServer::pushEnvelope(const QString&, const QJsonObject&, qint64) {}
void RoomServer::pushLiveInfo(const QString&, int, const LiveFacts&) {}
void RoomServer::pushSystemMessage(const QString&, int, const QString&, const QString&, std::optional<qint64>) {}

RoomCounts RoomServer::counts(const QString& scid) const {
    return state_->counts.value(scid);
}

void RoomServer::addCounts(const QString& scid, const RoomCounts& more) {
    RoomCounts& counts = state_->counts[scid];
    counts.online += more.online;
    counts.hits += more.hits;
    counts.praises += more.praises;
}

std::vector<qint64> RoomServer::membersIn(const QString&) const {
    return {};
}

void RoomServer::addScriptedViewers(const QString&, const std::vector<RoomMember>&) {}
void RoomServer::removeScriptedViewers(const QString&) {}
