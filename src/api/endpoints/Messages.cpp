#include "api/ZRLiveHttpClient.h"

void ZRLiveHttpClient::uploadChatImageAndVoiceWithFileData(const QByteArray& data, const Callbacks<QString>& callbacks,
                                                           std::function<void(double)> progress) {
    uploadFile(Upload::File, data, "temp.jpg", "image/jpg,audio/x-wav", callbacks,
               [progress = std::move(progress)](qint64 sent, qint64 total) {
                   if (progress && total > 0)
                       progress(static_cast<double>(sent) / static_cast<double>(total));
               });
}
