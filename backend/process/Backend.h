#pragma once

#include "backend/api/Accounts.h"
#include "backend/api/Comments.h"
#include "backend/api/Common.h"
#include "backend/api/Lives.h"
#include "backend/api/Social.h"
#include "backend/api/Wallet.h"
#include "backend/api/WebPages.h"
#include "backend/http/ApiServer.h"
#include "backend/process/StreamHost.h"
#include "backend/room/PrivateMessageRelay.h"
#include "backend/room/RoomServer.h"
#include "platform/ZRLiveTimer.h"

#include <memory>

namespace backend {

/// Makes the folder and all in it its owner's alone, and what the process makes from now on too.
void keepPrivate(const QString& folder);

/// The whole stand-in: the HTTP API, the room server and the stream host over one data folder. It needs the
/// platform Clock to exist while it does.
class Backend {
public:
    struct Options {
        QString dataFolder;
        quint16 apiPort = 0;  ///< 0 for a free port
        quint16 roomPort = 0; ///< 0 for a free port
        /// The shared keys, as an INI file with a [keys] group; made with fresh keys when missing. Empty means
        /// "keys.ini" in the data folder.
        QString keysFile;
        /// Faults in force from the start, as a JSON array of rules; empty for none.
        QString faultsFile;
        bool demo = true;         ///< fill empty stores with the demo data
        bool demoActivity = true; ///< and with what the demo's members have done
        /// Serve the test hooks (faults, room load): only for a backend started for tests.
        bool testHooks = false;
        /// How often clients are told to read their message counters.
        std::chrono::seconds readMessageInterval = Common::kReadMessageInterval;
        /// How long sessions' access and refresh tokens last.
        Accounts::SessionLife sessionLife;
    };

    Backend(Options options, std::unique_ptr<StreamHost> streams);
    ~Backend();

    /// False, with the reason, when a store, a key or a port is not to be had.
    bool start(QString* error);
    /// One line per server, "NAME ADDRESS": "api http://127.0.0.1:PORT", "room 127.0.0.1:PORT", then the
    /// stream host's.
    QStringList addresses() const;

    const Keys& keys() const { return *keys_; }
    ApiServer& api() { return *api_; }
    RoomServer& room() { return *room_; }
    Areas& areas() { return areas_; }

private:
    void addScriptedViewers();
    /// Now and then a scripted viewer sends a small gift to a running live.
    void sendScriptedGift();

    const Options options_;
    std::unique_ptr<StreamHost> streams_;
    std::optional<Keys> keys_;
    Areas areas_;
    std::unique_ptr<Accounts> accounts_;
    std::unique_ptr<Social> social_;
    std::unique_ptr<Lives> lives_;
    std::unique_ptr<Wallet> wallet_;
    std::unique_ptr<Comments> comments_;
    std::unique_ptr<Common> common_;
    std::unique_ptr<WebPages> web_;
    std::unique_ptr<PrivateMessageRelay> privateMessages_;
    std::unique_ptr<RoomServer> room_;
    std::unique_ptr<ApiServer> api_;
    std::vector<RoomMember> scriptedViewers_;
    ZRLiveTimer scriptedGifts_;
    quint64 scriptedTurn_ = 0;
};

} // namespace backend
