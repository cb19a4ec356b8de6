#pragma once

#include <QJsonArray>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace backend {

/// What a test asks the server to do to a call instead of, or before, answering it.
struct Fault {
    enum class Action { Refuse, Delay, Drop };

    QString path; ///< A normalised path, or "*" for every call.
    Action action = Action::Refuse;
    int result = 0;     ///< Refuse: the envelope's code; 0 answers with the HTTP status alone.
    QString msg;        ///< Refuse: the envelope's text.
    int httpStatus = 0; ///< Refuse with result 0: the status line, 503 when not given.
    std::chrono::milliseconds delay{0};
    int times = -1; ///< Calls it still applies to; -1 for every one.
};

/// The faults in force, as a JSON array of rules (see docs/protocol.md, "Faults").
class Faults {
public:
    /// Replaces the rules; false (and nothing replaced) when the array holds a rule that does not read.
    bool set(const QJsonArray& rules, QString* error = nullptr);
    bool loadFile(const QString& path, QString* error);
    QJsonArray toJson() const;

    /// The first rule for the path, spent by one.
    std::optional<Fault> take(const QString& path);

private:
    std::vector<Fault> rules_;
};

} // namespace backend
