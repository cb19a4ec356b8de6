#include "tests/support/TinyServer.h"
#include "tests/support/Waiting.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

// The status line says what its code means, so a client that reads the reason (an error text, a log) sees the truth.
TEST(TinyServer, theStatusLineIsTrueToTheStatus) {
    TinyServer server;
    QNetworkAccessManager network;
    for (const auto& [status, reason] :
         {std::pair{200, "OK"}, {404, "Not Found"}, {502, "Bad Gateway"}, {503, "Service Unavailable"}}) {
        server.setHandler([status = status](const TinyServer::Request&) {
            return TinyServer::Answer{.body = "x", .status = status};
        });
        QNetworkReply* reply = network.get(QNetworkRequest(server.url().resolved(QUrl("/any"))));
        ASSERT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(), QByteArray(reason));
        reply->deleteLater();
    }
}
