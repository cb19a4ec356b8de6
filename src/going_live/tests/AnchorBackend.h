#pragma once

#include "api/BaseDownloadManager.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/BackendFixture.h"

/// The real backend with a demo anchor signed in, and the client's answers waited for.
class AnchorBackend : public BackendFixture {
protected:
    void SetUp() override;

    std::optional<ZRLiveModel> liveRecord(const QString& scid);

    BaseDownloadManager downloads;
    QObject owner;
};
