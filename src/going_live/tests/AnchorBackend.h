#pragma once

#include "api/BaseDownloadManager.h"
#include "tests/support/BackendFixture.h"

/// The real backend with a demo anchor signed in, and the client's answers waited for.
class AnchorBackend : public BackendFixture {
protected:
    void SetUp() override;

    /// What the call answers; a failure of the test when it fails.
    template <typename T, typename Send>
    std::optional<T> answer(Send send) {
        std::optional<T> value;
        std::optional<ApiError> error;
        send(Callbacks<T>{.context = &owner,
                          .success = [&](const T& got) { value = got; },
                          .failure = [&](const ApiError& failed) { error = failed; }});
        EXPECT_TRUE(waitUntil([&] { return value || error; }));
        EXPECT_FALSE(error) << (error ? (error->text() + " " + error->detail) : QString()).toStdString();
        return value;
    }

    std::optional<ZRLiveModel> liveRecord(const QString& scid);

    BaseDownloadManager downloads;
    QObject owner;
};
