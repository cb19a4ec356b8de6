#pragma once

#include <QColor>
#include <QJsonArray>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <optional>
#include <vector>

/// An effect description read into typed values: what the factory builds filters and sources from. Reading
/// resolves every time against the master movie's duration and drops what builds nothing, so the factory never
/// sees JSON.
namespace effect_description {

enum class FilterKind {
    None,
    OneSource,
    TwoSource,
    ThreeSource,
    MultipleSource,
    MultipleStaticSource,
    TwoPass,
    GaussianBlur,
    Transform,
    MultiplePrimitive,
    FilterGroup,
};

struct FilterEntry;

struct LabelEntry {
    QString text;
    double fontSize = 20;
    QString fontPath;
    QString fontName;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QColor textColor = Qt::white;
    QColor textBackgroundColor = Qt::transparent;
    QColor backgroundColor = Qt::transparent;
    QRectF backgroundFrame{0, 0, 480, 480};
    QRectF textLabelFrame;
    std::optional<QColor> textShadowColor;
    QSizeF textShadowOffset{0, 0};
};

struct SourceEntry {
    enum class Kind { Video, FrontVideo, Picture, ToneCurve, SubMovie, Label, FrameSnapshot };
    Kind kind = Kind::Picture;
    QString path;
    /// Videos: the loop range, the source's window (seconds on the master's timeline).
    double loopStart = 0, loopEnd = 5;
    double start = 0, end = 0;
    /// Videos: the length the loop covers.
    double coverLength = 0;
    /// Sub-movies: the stretch of the master.
    double clipStart = 0, clipDuration = 0;
    LabelEntry label;
    /// Frame snapshots: the time as a value over a scale.
    qint64 snapshotValue = 0;
    qint32 snapshotScale = 0;
    /// Run first through a description of its own.
    std::optional<std::vector<FilterEntry>> preprocess;
    QStringList preprocessLinks;
    double forceUpdateStart = 0, forceUpdateEnd = 0;
};

struct ProgramEntry {
    QString vertexPath;
    QString fragmentPath;
};

struct FilterEntry {
    FilterKind kind = FilterKind::None;
    double start = 0, end = 0;
    double loopStart = 0, loopEnd = 5;
    QString vertexPath;
    QString fragmentPath;
    std::optional<QSizeF> outputSize;
    bool enable4xMSAA = false;
    std::vector<SourceEntry> sources;
    std::vector<ProgramEntry> programs;
    double blurRadius = 0;
    unsigned blurPasses = 0;
    QStringList instructions;
    /// A filter group's members, each part with the links among its own filters.
    std::vector<FilterEntry> initial, middle, terminal;
    QStringList initialLinks, middleLinks, terminalLinks;
    /// Absent: a plain chain. Present and empty: no links at all.
    std::optional<QStringList> groupLinks;
};

/// A whole description: its filter entries in order (those that build nothing included, so that their sources are
/// still made) and the links that the last valid entry names.
struct Description {
    std::vector<FilterEntry> filters;
    QStringList links;
};

/// Reads a description against a master movie of that many seconds (0 without one).
Description read(const QJsonArray& json, double masterDuration);

} // namespace effect_description
