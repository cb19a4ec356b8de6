#pragma once

#include "api/ZRLiveLoginUser.h"
#include "messages/store/ZRLiveChatDBMgr.h"
#include "messages/store/ZRLiveChatFMDBManager.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"

/// A fresh platform with the notification centre and both chat stores in the test's folder.
class ChatFixture : public PlatformTest {
protected:
    ChatFixture() {
        roomStore.emplace();
        memberStore.emplace();
    }

    /// Archives a signed-in member, as a sign-in would, and says so.
    void signInAs(const QString& memberId, const QString& nickname = "我") {
        ZRLiveLoginUser user;
        user.memberid = memberId;
        user.nickname = nickname;
        ASSERT_TRUE(user.archiver());
        emit centre.userInfoDidChange();
    }

    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveChatFMDBManager> roomStore;
    std::optional<ZRLiveChatDBMgr> memberStore;
};
