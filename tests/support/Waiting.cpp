#include "tests/support/Waiting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Instrumented code, the backend's included, runs several times slower: what a test waits for comes later, and
// the limit, which only keeps a broken test from hanging, stretches with it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

std::function<void()>& waitingTurn() {
    static std::function<void()> turn;
    return turn;
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit * kSlowdown);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5ms, &loop, &QEventLoop::quit);
        loop.exec();
        drainEvents();
        if (const std::function<void()> turn = waitingTurn())
            turn();
    }
    return true;
}

void setWaitingTurn(std::function<void()> turn) {
    waitingTurn() = std::move(turn);
}

void drainEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toPercentEncoding(" {}[]\":,/").toStdString() << '"';
}
QT_END_NAMESPACE
