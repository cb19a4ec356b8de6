/*
 * Keeps an ordered list of fault rules, read from JSON and replaced as a whole.
 * ApiServer::handle() asks for a fault by path; the first rule that matches answers, and a rule
 * with a limited count goes once that is used up.
 */
#include "backend/http/Faults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace backend {

namespace {

const char* actionName(Fault::Action action) {
    switch (action) {
    case Fault::Action::Refuse:
        return "refuse";
    case Fault::Action::Delay:
        return "delay";
    case Fault::Action::Drop:
        return "drop";
    }
    return "";
}

} // namespace

bool Faults::set(const QJsonArray& rules, QString* error) {
    // Rules gather here and replace the current ones only when all have been read, so one bad rule
    // leaves the old set in force.
    std::vector<Fault> read;
    for (const auto& value : rules) {
        const QJsonObject rule = value.toObject();
        Fault fault;
        // A rule without a path applies to every path. An entry that is no object reads as an
        // empty one and fails on its action.
        fault.path = rule.value("path").toString("*");
        const QString action = rule.value("action").toString();
        if (action == "refuse")
            fault.action = Fault::Action::Refuse;
        else if (action == "delay")
            fault.action = Fault::Action::Delay;
        else if (action == "drop")
            fault.action = Fault::Action::Drop;
        else {
            if (error)
                *error = QStringLiteral("unknown action \"%1\"").arg(action);
            return false;
        }
        fault.result = rule.value("result").toInt(0);
        fault.msg = rule.value("msg").toString();
        fault.httpStatus = rule.value("status").toInt(0);
        fault.delay = std::chrono::milliseconds(rule.value("ms").toInteger(0));
        // Only counts above 0 run down in take(), so the default of -1, and 0 as well, last until
        // the rules are replaced.
        fault.times = rule.value("times").toInt(-1);
        // Status 0 stands for not given and passes; otherwise 200 to 599 is accepted.
        if (fault.delay.count() < 0 || (fault.httpStatus != 0 && (fault.httpStatus < 200 || fault.httpStatus > 599))) {
            if (error)
                *error = QStringLiteral("a rule's ms or status is out of range");
            return false;
        }
        read.push_back(fault);
    }
    rules_ = std::move(read);
    return true;
}

// Here error must point to a string; only set() accepts null.
bool Faults::loadFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!document.isArray()) {
        *error = parse.error == QJsonParseError::NoError ? QStringLiteral("not a JSON array") : parse.errorString();
        return false;
    }
    return set(document.array(), error);
}

// Uses the names that set() reads, so the output can be loaded again; "times" is what remains, not
// the first count.
QJsonArray Faults::toJson() const {
    QJsonArray rules;
    for (const Fault& fault : rules_)
        rules.append(QJsonObject{{"path", fault.path},
                                 {"action", actionName(fault.action)},
                                 {"result", fault.result},
                                 {"msg", fault.msg},
                                 {"status", fault.httpStatus},
                                 {"ms", static_cast<qint64>(fault.delay.count())},
                                 {"times", fault.times}});
    return rules;
}

std::optional<Fault> Faults::take(const QString& path) {
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        // The comparison is exact, so a rule's path has to be in normalised form, such as
        // "/member/api/login". A "*" rule placed first hides those after it.
        if (it->path != "*" && it->path != path)
            continue;
        // Copied before the count-down because erasing destroys the rule. With times 2, the first
        // call leaves 1, the second removes the rule and still returns it, and the third goes on
        // to later rules.
        Fault fault = *it;
        if (it->times > 0 && --it->times == 0)
            rules_.erase(it);
        return fault;
    }
    return std::nullopt;
}

} // namespace backend
