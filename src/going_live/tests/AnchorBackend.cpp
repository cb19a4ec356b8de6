/*
 * Signs the demo anchor in once the base set-up has passed without a fatal failure, and reads a
 * live's current record back through the application's client.
 */
#include "going_live/tests/AnchorBackend.h"

void AnchorBackend::SetUp() {
    BackendFixture::SetUp();
    if (!HasFatalFailure())
        signIn("13800000005");
}

std::optional<ZRLiveModel> AnchorBackend::liveRecord(const QString& scid) {
    return answer<ZRLiveModel>([&](const auto& callbacks) {
        client->call(ApiRequest{.path = "/live/api/get_live_video", .fields = {{"scid", scid}}}, callbacks,
                     [](const Envelope& envelope) { return std::optional(ZRLiveModel::fromJson(envelope.data)); });
    });
}
