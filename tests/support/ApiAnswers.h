#pragma once

#include "api/BaseHttpClient.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <optional>

/// How an API call ended: its value or its failure, or neither when it never ended.
template <typename T>
struct ApiAnswer {
    std::optional<T> value;
    std::optional<ApiError> error;
};

/// Hands `send` the callbacks of one call and waits for its end. What comes after the wait is dropped.
template <typename T, typename Send>
ApiAnswer<T> awaitAnswer(Send send) {
    QObject owner;
    ApiAnswer<T> answer;
    send(Callbacks<T>{.context = &owner,
                      .success = [&](const T& got) { answer.value = got; },
                      .failure = [&](const ApiError& failed) { answer.error = failed; }});
    (void)waitUntil([&] { return answer.value || answer.error; });
    return answer;
}

/// What the call answers; a failure of the test when it fails or never ends.
template <typename T, typename Send>
std::optional<T> answer(Send send) {
    const ApiAnswer<T> got = awaitAnswer<T>(send);
    EXPECT_TRUE(got.value || got.error) << "the call never ended";
    EXPECT_FALSE(got.error) << (got.error ? (got.error->text() + " " + got.error->detail) : QString()).toStdString();
    return got.value;
}
