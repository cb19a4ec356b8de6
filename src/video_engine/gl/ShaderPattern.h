#pragma once

#include <QString>

#include <memory>
#include <vector>

struct pcre2_real_code_16;

/// A regular expression for reading shader texts, with the syntax and answers of QRegularExpression (the same
/// engine, PCRE2 on UTF-16, with the same options), but matched by the engine's interpreter: QRegularExpression
/// compiles every pattern to machine code as it is made, which costs more than a shader's whole analysis and fell
/// on the first picture's path. The operations on texts keep QString's own meanings for a QRegularExpression.
class ShaderPattern {
public:
    enum class Option { None, DotMatchesEverything };

    /// What one match found: offsets into the text it was run on, -1 where a group took no part.
    class Match {
    public:
        bool hasMatch() const { return !offsets_.empty(); }
        qsizetype capturedStart(int group = 0) const;
        qsizetype capturedEnd(int group = 0) const;
        qsizetype capturedLength(int group = 0) const { return capturedEnd(group) - capturedStart(group); }
        /// A null string for a group that took no part.
        QString captured(int group = 0) const;

    private:
        friend class ShaderPattern;
        QString subject_;
        std::vector<qsizetype> offsets_; // start and end of each group; empty without a match
    };

    explicit ShaderPattern(const QString& pattern, Option option = Option::None);
    ~ShaderPattern();
    ShaderPattern(ShaderPattern&&) noexcept;
    ShaderPattern& operator=(ShaderPattern&&) noexcept;

    bool isValid() const { return code_ != nullptr; }
    /// The text with every character that the syntax reads escaped, to be matched as it is.
    static QString escape(const QString& text);

    /// The first match at or after `offset`; with `anchored`, only one that starts there.
    Match match(const QString& text, qsizetype offset = 0, bool anchored = false) const;
    /// The matches one after another from `offset`, as QRegularExpression::globalMatch gives them.
    std::vector<Match> matches(const QString& text, qsizetype offset = 0) const;

    bool isIn(const QString& text) const { return match(text).hasMatch(); }
    /// Where the first match starts, -1 for none.
    qsizetype indexIn(const QString& text) const;
    /// Counted as QString::count counts them: the next is looked for one past the last one's start.
    qsizetype countIn(const QString& text) const;
    /// Each match replaced by `replacement` taken as it is (no references to groups).
    QString& replaceIn(QString& text, const QString& replacement) const;
    QString& removeFrom(QString& text) const { return replaceIn(text, QString()); }

private:
    struct Free {
        void operator()(pcre2_real_code_16* code) const;
    };
    Match next(const QString& text, const Match& previous) const;
    Match run(const QString& text, qsizetype offset, unsigned options) const;

    std::unique_ptr<pcre2_real_code_16, Free> code_;
};
