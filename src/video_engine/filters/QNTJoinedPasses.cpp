/*
 * Builds one fragment shader out of several filter stages, so that a run of passes is drawn once.
 * Stage texts arrive with a mark in their global names; replacing it with the stage's index keeps
 * the names apart, and a generated main calls the stages in order, passing colours through
 * fused_input and fused_output globals. Text matching also finds a stage that ends in a table
 * lookup followed by one that looks its colours up again; a separate fold program can then work
 * out the second lookup over the first table. join must have succeeded with a program before
 * copyValuesOfStage can carry a stage's uniform values across.
 */
#include "video_engine/filters/QNTJoinedPasses.h"

#include "video_engine/gl/QNTVBGPUContext.h"
#include "video_engine/gl/ShaderPattern.h"

#include <GLES3/gl31.h>

#include <algorithm>

namespace {

/// How many numbers a value of the type holds, and whether they are integers; 0 for a type not copied.
std::pair<int, bool> shapeOf(GLenum type) {
    // Booleans count as integers because they are read and written through the integer calls. A
    // 2x2 matrix holds four floats like a vec4, so copyValuesOfStage still switches on the type
    // itself. Other types, samplers among them, give 0 and are skipped there.
    switch (type) {
    case GL_FLOAT:
        return {1, false};
    case GL_FLOAT_VEC2:
        return {2, false};
    case GL_FLOAT_VEC3:
        return {3, false};
    case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2:
        return {4, false};
    case GL_FLOAT_MAT3:
        return {9, false};
    case GL_FLOAT_MAT4:
        return {16, false};
    case GL_INT:
    case GL_BOOL:
        return {1, true};
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return {2, true};
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return {3, true};
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        return {4, true};
    default:
        return {0, false};
    }
}

/// Marks the output of the stage before, in a folded stage's text.
constexpr QChar kStageBeforeMark = QChar(0x02);

// Works on its own copy, so the marked text can be used again with another index. For stage 2,
// main_s followed by the mark becomes main_s2, and fused_output followed by the stage-before mark
// becomes fused_output1.
QString markedFor(QString text, std::size_t stage) {
    if (stage > 0)
        text.replace(kStageBeforeMark, QString::number(stage - 1));
    return text.replace(QNTVBGLProgram::kStageMark, QString::number(stage));
}

/// The joined program's name for a stage's sampler of `slot`: the run's picture for the first stage's slot 0.
QString samplerName(std::size_t stage, int slot) {
    // Slots count from 0 and shader names from 1: slot 2 of stage 1 is tex3_s1.
    return stage == 0 && slot == 0 ? QStringLiteral("tex1") : QStringLiteral("tex%1_s%2").arg(slot + 1).arg(stage);
}

// Group 1 holds the precision word with its trailing space, or nothing. The name is escaped, so no
// character of it acts as pattern syntax.
ShaderPattern declarationOf(const QString& sampler) {
    return ShaderPattern(QStringLiteral(R"(\buniform\s+((?:(?:highp|mediump|lowp)\s+)?)sampler2D\s+%1\s*;)")
                             .arg(ShaderPattern::escape(sampler)));
}

/// The precision a stage's text gives a sampler it declares, empty for the default; none where it is not declared.
std::optional<QString> precisionOf(const QString& text, const QString& sampler) {
    // An empty string and no value mean different things to fragmentShader: the first is a sampler
    // of default precision, which may be shared, the second refuses the sharing.
    const ShaderPattern::Match match = declarationOf(sampler).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).trimmed();
}

/// Where the bracket that `open` opens closes, one past it; -1 where it does not.
qsizetype closing(const QString& text, qsizetype open) {
    // The place must hold a round or curly opening bracket. Brackets of the other kind are not
    // counted. For "(a(b))" opened at 0 the depth returns to zero at index 5, so the result is 6.
    const QChar opening = text[open];
    const QChar closer = opening == '(' ? QChar(')') : QChar('}');
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == opening)
            ++depth;
        else if (text[i] == closer && --depth == 0)
            return i + 1;
    }
    return -1;
}

/// How deep in braces a place lies below `from`.
int depthBetween(const QString& text, qsizetype from, qsizetype to) {
    // Zero for a place inside main means that the statement stands directly in its body, not
    // within an if or a loop block.
    int depth = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}')
            --depth;
    }
    return depth;
}

/// The inside of a joinable stage's main, between its braces.
std::optional<std::pair<qsizetype, qsizetype>> mainBody(const QString& stage) {
    // Matches the name with the mark still in it, so this works on a stage's text before markedFor
    // has run.
    static const ShaderPattern main(QStringLiteral(R"(\bvoid\s+main_s\x01\s*\(\s*(?:void\s*)?\)\s*\{)"));
    const ShaderPattern::Match match = main.match(stage);
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype end = closing(stage, match.capturedEnd() - 1);
    if (end < 0)
        return std::nullopt;
    // The range is half open: first is just past the opening brace, second is the index of the
    // closing one.
    return std::pair(match.capturedEnd(), end - 1);
}

/// Red, green, blue or alpha for a component's letter; -1 for none.
int channelOf(QChar letter) {
    // The three GLSL naming sets share a row per channel, so g, y and t all give 1.
    static const QString letters[4] = {QStringLiteral("rxs"), QStringLiteral("gyt"), QStringLiteral("bzp"),
                                       QStringLiteral("awq")};
    for (int c = 0; c < 4; ++c) {
        if (letters[c].contains(letter))
            return c;
    }
    return -1;
}

/// The arguments of a call, split at its own commas.
QStringList argumentsOf(const QString& inside) {
    // Only commas outside parentheses split, and spaces are kept: "a, f(b, c)" gives "a" and "
    // f(b, c)". An empty string gives one empty argument, not none.
    QStringList out;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] == '(')
            ++depth;
        else if (inside[i] == ')')
            --depth;
        else if (inside[i] == ',' && depth == 0) {
            out.append(inside.mid(from, i - from));
            from = i + 1;
        }
    }
    out.append(inside.mid(from));
    return out;
}

bool isPureBuiltIn(const QString& name) {
    // A function missing from this list, such as texture2D, makes pureExpression refuse the
    // expression, so an addition must depend on nothing but its arguments.
    static const QStringList names = {"vec2",  "vec3", "vec4",  "float", "int",  "clamp",      "min",  "max",
                                      "floor", "ceil", "fract", "mix",   "step", "smoothstep", "abs",  "sign",
                                      "mod",   "pow",  "exp",   "exp2",  "log",  "log2",       "sqrt", "inversesqrt"};
    return names.contains(name);
}

/// Whether an expression gives a value of its parameters alone: numbers, arithmetic, built-in functions, the named
/// parameters and, at the outer level, functions of the stage's own that only return such an expression of their
/// one parameter.
bool pureExpression(const QString& expression, const QString& stage, const QString& parameter) {
    // With no equals sign, brace, square bracket or semicolon let through, the text can hold
    // neither an assignment nor a further statement.
    static const ShaderPattern allowed(QStringLiteral("^[\\w\\s.+\\-*/(),\\x01]*$"));
    static const ShaderPattern number(QStringLiteral(R"((?:\b\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    static const ShaderPattern name(QStringLiteral(R"([A-Za-z_]\w*\x01?)"));
    if (!allowed.match(expression).hasMatch())
        return false;
    QString words = expression;
    // Numbers are blanked first, or the e of 1.5e-3 would be taken for a name. The 4 of vec4
    // stays, as no word boundary stands before it.
    number.replaceIn(words, QStringLiteral(" "));
    for (const ShaderPattern::Match& match : name.matches(words)) {
        const QString word = match.captured(0);
        if (isPureBuiltIn(word) || (!parameter.isEmpty() && word == parameter))
            continue;
        // A non-empty parameter means that a helper's body is being checked; no further function
        // is followed from there, which ends the recursion after one level. At the outer level a
        // name without the mark, such as a local of main, is refused.
        if (!parameter.isEmpty() || !word.endsWith(QNTVBGLProgram::kStageMark))
            return false;
        const QString escaped = ShaderPattern::escape(word);
        const ShaderPattern declared(
            QStringLiteral(R"(\b(?:float|int|bool|void|vec[234]|ivec[234]|bvec[234]|mat[234])\s+%1\s*\()")
                .arg(escaped));
        // Group 1 is the parameter's name and group 2 the returned expression: a helper of the
        // form float f(float v) { return v * 0.5; } gives "v" and "v * 0.5". A marked uniform gets
        // as far as this and fails, having no such body.
        const ShaderPattern helper(
            QStringLiteral(R"(\b(?:(?:lowp|mediump|highp)\s+)?(?:float|vec[234])\s+%1\s*\(\s*(?:const\s+)?(?:in\s+)?)"
                           R"((?:(?:lowp|mediump|highp)\s+)?(?:float|vec[234])\s+([A-Za-z_]\w*)\s*\)\s*\{\s*return\s+)"
                           R"(([^;{}]*);\s*\})")
                .arg(escaped));
        const ShaderPattern::Match body = helper.match(stage);
        // An overload or a separate prototype makes the count more than one, and then the body
        // found might not be the one called.
        if (declared.countIn(stage) != 1 || !body.hasMatch() ||
            !pureExpression(body.captured(2), stage, body.captured(1)))
            return false;
    }
    return true;
}

} // namespace

// Positions pass through unchanged, so they must already be in clip space. The joined program and
// the fold programs both use this shader.
QString QNTJoinedProgram::vertexShader() {
    return QStringLiteral("attribute vec4 position; attribute vec4 inputTextureCoordinate; varying highp vec2 "
                          "fused_coordinate; void main() { gl_Position = position; fused_coordinate = "
                          "inputTextureCoordinate.xy; }");
}

// Expects at least one stage, as the last stage's output becomes the colour. Sharing is applied to
// the marked copies, because the sampler names carry stage numbers only from then on.
QString QNTJoinedProgram::fragmentShader(const std::vector<QString>& stages, const Sharing& sharing) {
    QString text = QStringLiteral("precision highp float;\nvarying highp vec2 fused_coordinate;\nuniform sampler2D "
                                  "tex1;\n");
    QString body = QStringLiteral("void main() {\n");
    std::vector<QString> marked;
    for (std::size_t i = 0; i < stages.size(); ++i)
        marked.push_back(markedFor(stages[i], i));
    for (const SharedSampler& shared : sharing) {
        // A shared sampler has to point to an earlier stage, or to a lower slot of its own stage,
        // which rules out circles. Entries that do not are passed over, and the sampler keeps its
        // own declaration.
        if (shared.stage >= stages.size() || shared.readsStage > shared.stage ||
            (shared.readsStage == shared.stage && shared.readsSlot >= shared.slot) || shared.slot < 1)
            continue;
        const QString name = samplerName(shared.stage, shared.slot);
        const QString read = samplerName(shared.readsStage, shared.readsSlot);
        // If the sampler to be read was itself merged away by an earlier entry, its declaration is
        // gone, no precision is found and this entry is dropped.
        const std::optional<QString> precision = precisionOf(marked[shared.stage], name);
        // The run's picture is declared by this function without a precision, so it counts as
        // default here.
        const std::optional<QString> readPrecision =
            shared.readsStage == 0 && shared.readsSlot == 0 ? QString() : precisionOf(marked[shared.readsStage], read);
        // Read alike, the two give the same colours wherever they are read.
        if (!precision || !readPrecision || *precision != *readPrecision)
            continue;
        // The declaration goes before the renaming; otherwise the renamed line would declare the
        // read sampler a second time.
        declarationOf(name).removeFrom(marked[shared.stage]);
        ShaderPattern(QStringLiteral(R"(\b%1\b)").arg(ShaderPattern::escape(name)))
            .replaceIn(marked[shared.stage], read);
    }
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // These globals stand ahead of the stage's text so that its helper functions can use them
        // too, and so that a folded stage can read the output of the one before.
        text += QStringLiteral("highp vec4 fused_input%1;\nhighp vec4 fused_output%1;\n").arg(i);
        // Each stage starts from the same default precision that it would have on its own.
        text += QStringLiteral("precision highp float;\n") + marked[i] + '\n';
        // Between stages the colour is limited and rounded as an 8-bit texture would store it. An
        // output of 0.5 becomes floor(128.0) / 255, about 0.502, and 1.2 becomes 1.0.
        body += i == 0 ? QStringLiteral("    fused_input0 = texture2D(tex1, fused_coordinate);\n")
                       : QStringLiteral("    fused_input%1 = floor(clamp(fused_output%2, 0.0, 1.0) * 255.0 + 0.5) / "
                                        "255.0;\n")
                             .arg(i)
                             .arg(i - 1);
        body += QStringLiteral("    main_s%1();\n").arg(i);
    }
    body += QStringLiteral("    gl_FragColor = fused_output%1;\n}\n").arg(stages.size() - 1);
    return text + body;
}

// Accepts a stage whose output is written once as a vec4 with red, green and blue read from the
// same channels of one table texture. The fourth argument may be anything that does not read the
// table. Gives the table's slot, or none when the text departs from this shape in any way.
std::optional<int> QNTJoinedProgram::tableSlotOf(const QString& stage) {
    const auto body = mainBody(stage);
    const QString output = QStringLiteral("fused_output") + QNTVBGLProgram::kStageMark;
    // A second mention, even one that only reads the output back, is enough to refuse the stage.
    if (!body || stage.count(output) != 1)
        return std::nullopt;
    // Written once, by a statement of main's own that always runs.
    const qsizetype at = stage.indexOf(output);
    static const ShaderPattern returns(QStringLiteral(R"(\breturn\b)"));
    if (at < body->first || at >= body->second || depthBetween(stage, body->first, at) != 0 ||
        returns.isIn(stage.mid(body->first, body->second - body->first)))
        return std::nullopt;
    // The \G anchor holds the match to the place right after the output's name, so a partial write
    // such as .rgb = is refused.
    static const ShaderPattern assigned(QStringLiteral(R"(\G\s*=\s*vec4\s*\()"));
    const ShaderPattern::Match assignment = assigned.match(stage, at + output.size(), true);
    if (!assignment.hasMatch())
        return std::nullopt;
    const qsizetype open = assignment.capturedEnd() - 1;
    const qsizetype close = closing(stage, open);
    static const ShaderPattern ends(QStringLiteral(R"(\G\s*;)"));
    if (close < 0 || !ends.match(stage, close, true).hasMatch())
        return std::nullopt;
    // close lies one past the bracket, so taking off 2 leaves the text between the brackets.
    const QStringList colours = argumentsOf(stage.mid(open + 1, close - open - 2));
    if (colours.size() != 4)
        return std::nullopt;
    // Red, green and blue, each that channel of a texel of one further texture.
    static const ShaderPattern read(QStringLiteral(R"(^\s*texture2D\s*\(\s*(tex[2-8]_s\x01)\s*,)"));
    static const ShaderPattern channel(QStringLiteral(R"(^\s*\.\s*([rgbxyzstp])\s*$)"));
    QString table;
    // After the closing bracket of the texture read only a channel may follow. A scaled read, or
    // green taken for the first argument, ends the search, since the table's texel would no longer
    // be the stage's colour.
    for (int c = 0; c < 3; ++c) {
        const ShaderPattern::Match match = read.match(colours[c]);
        if (!match.hasMatch() || (c > 0 && match.captured(1) != table))
            return std::nullopt;
        table = match.captured(1);
        const qsizetype end = closing(colours[c], colours[c].indexOf('('));
        const ShaderPattern::Match taken = channel.match(colours[c].mid(end));
        if (end < 0 || !taken.hasMatch() || channelOf(taken.captured(1).front()) != c)
            return std::nullopt;
    }
    // Read there alone.
    if (ShaderPattern(QStringLiteral(R"(\b%1)").arg(ShaderPattern::escape(table))).countIn(stage) != 4)
        return std::nullopt;
    // The digit counts from 1: tex3 gives slot 2.
    return table.mid(3, 1).toInt() - 1;
}

// Accepts a stage that uses red, green and blue of its picture once each, as the coordinate of a
// lookup of that same channel in one table. Each result then depends on one input channel alone,
// so it can be worked out ahead for the texels of the table before. Gives the lookups and a text
// with them replaced, or none.
std::optional<QNTJoinedProgram::ChannelLookups> QNTJoinedProgram::channelLookupsOf(const QString& stage) {
    const auto body = mainBody(stage);
    const QString input = QStringLiteral("fused_input") + QNTVBGLProgram::kStageMark;
    static const ShaderPattern outward(QStringLiteral(R"(\b(?:out|inout)\b)"));
    // A function with an out or inout parameter could change the picture unseen by the checks
    // below. A stage-before mark already in the text would be taken for one of those put in at the
    // end.
    if (!body || stage.count(input) != 1 || outward.isIn(stage) || stage.contains(kStageBeforeMark))
        return std::nullopt;
    // The picture is read once, into a local of main's own.
    static const ShaderPattern declared(
        QStringLiteral(R"(((?:(?:lowp|mediump|highp)\s+)?vec4\s+([A-Za-z_]\w*))\s*=\s*fused_input\x01\s*;)"));
    const ShaderPattern::Match declaration = declared.match(stage);
    if (!declaration.hasMatch() || declaration.capturedStart() < body->first ||
        depthBetween(stage, body->first, declaration.capturedStart()) != 0)
        return std::nullopt;
    // The declaration must begin a statement. A word left in front of it, such as const, or an if
    // without braces refuses the stage.
    const QString before = stage.left(declaration.capturedStart()).trimmed();
    if (!before.endsWith(';') && !before.endsWith('{') && !before.endsWith('}'))
        return std::nullopt;
    const QString picture = declaration.captured(2);
    const QString escaped = ShaderPattern::escape(picture);

    ChannelLookups lookups;
    // Kept without its initialiser, as in "lowp vec4 colour", so that foldShader can start the
    // same local from the table instead.
    lookups.declaration = declaration.captured(1).simplified();
    struct Found {
        qsizetype begin = -1, end = -1;
        QString letter;
    };
    std::array<Found, 3> found;
    QString table;
    static const ShaderPattern lookup(QStringLiteral(R"(\btexture2D\s*\(\s*(tex[2-8]_s\x01)\s*,)"));
    static const ShaderPattern taken(QStringLiteral(R"(\G\s*\.\s*([rgbxyzstp])\b)"));
    const ShaderPattern channelRead(QStringLiteral(R"(\b%1\s*\.\s*([rgbxyzstp])\b)").arg(escaped));
    const ShaderPattern named(QStringLiteral(R"(\b%1\b)").arg(escaped));
    for (const ShaderPattern::Match& match : lookup.matches(stage, body->first)) {
        if (match.capturedStart() >= body->second)
            break;
        const qsizetype close = closing(stage, stage.indexOf('(', match.capturedStart()));
        if (close < 0)
            return std::nullopt;
        const ShaderPattern::Match channel = taken.match(stage, close, true);
        // Runs from after the comma that follows the sampler to before the closing bracket, so
        // this is the rest of the call's arguments.
        const QString coordinate = stage.mid(match.capturedEnd(), close - 1 - match.capturedEnd());
        if (!channel.hasMatch() || named.countIn(coordinate) != 1)
            continue; // any other use of the picture is counted against it below
        const ShaderPattern::Match read = channelRead.match(coordinate);
        // The patterns leave out the alpha letters, so the index stays within 0 to 2. A lookup
        // vec2(c.r, 0.5) followed by .r passes; with c.g inside, or a second lookup of red, the
        // stage is refused.
        const int c = channelOf(channel.captured(1).front());
        if (!read.hasMatch() || channelOf(read.captured(1).front()) != c || found[c].begin >= 0 ||
            (!table.isEmpty() && match.captured(1) != table))
            return std::nullopt;
        // What else the coordinate holds depends on nothing else.
        QString rest = coordinate;
        rest.replace(read.capturedStart(), read.capturedLength(), QStringLiteral(" "));
        // foldShader puts the lookup into a main of its own, where this stage's other locals do
        // not exist. Names of locals and uniforms are therefore refused in the coordinate.
        if (!pureExpression(rest, stage, QString()))
            return std::nullopt;
        table = match.captured(1);
        found[c] = {match.capturedStart(), channel.capturedEnd(), read.captured(1)};
    }
    if (table.isEmpty() || std::any_of(found.begin(), found.end(), [](const Found& f) { return f.begin < 0; }))
        return std::nullopt;
    // Any other use of the picture reads its alpha, and nothing changes it.
    const QString inside = stage.mid(body->first, body->second - body->first);
    // Catches ++ or -- in front of an alpha read; the pattern after it rules out assignments and
    // steps behind one, but lets a comparison with == through.
    static const ShaderPattern stepped(QStringLiteral(R"((?:\+\+|--)\s*$)"));
    const ShaderPattern alpha(QStringLiteral(R"(\b%1\s*\.\s*[awq]\b(?!\s*(?:[-+*/]?=(?!=)|\+\+|--)))").arg(escaped));
    qsizetype alphaReads = 0;
    for (const ShaderPattern::Match& match : alpha.matches(inside)) {
        if (stepped.isIn(inside.left(match.capturedStart())))
            return std::nullopt;
        ++alphaReads;
    }
    // One declaration, three lookups and the alpha reads must account for every mention. With two
    // alpha reads that is 6; a use such as c.rgb raises the count and refuses the stage.
    if (named.countIn(inside) != 1 + 3 + alphaReads)
        return std::nullopt;
    lookups.slot = table.mid(3, 1).toInt() - 1;
    lookups.folded = stage;
    std::array<int, 3> order{0, 1, 2};
    // Replacing from the last lookup to the first keeps the earlier offsets valid, as each
    // replacement changes the length of what follows it.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return found[a].begin > found[b].begin; });
    for (const int c : order) {
        // Cut from the untouched stage, so foldShader gets the lookup as written while the folded
        // text reads the output of the stage before.
        lookups.reads[c] = stage.mid(found[c].begin, found[c].end - found[c].begin);
        lookups.folded.replace(found[c].begin, found[c].end - found[c].begin,
                               QStringLiteral("fused_output") + kStageBeforeMark + '.' + found[c].letter);
    }
    return lookups;
}

// Draws the table of the stage before, bound as tex1, through this stage's three lookups. The
// stage's text is included for its sampler and helper functions, but its own main is not called.
QString QNTJoinedProgram::foldShader(const QString& stage, std::size_t index, const ChannelLookups& lookups) {
    QString text = QStringLiteral("precision highp float;\nvarying highp vec2 fused_coordinate;\nuniform sampler2D "
                                  "tex1;\nhighp vec4 fused_input%1;\nhighp vec4 fused_output%1;\nprecision highp "
                                  "float;\n")
                       .arg(index);
    text += markedFor(stage, index) + '\n';
    // The table's texels get the same rounding that fragmentShader puts between stages, so a
    // folded lookup starts from the value that the unfolded one would. The result's alpha is fixed
    // at 1.
    text += QStringLiteral("void main() {\n    highp vec4 fused_table = floor(clamp(texture2D(tex1, fused_coordinate), "
                           "0.0, 1.0) * 255.0 + 0.5) / 255.0;\n    %1 = fused_table;\n    gl_FragColor = vec4(%2, "
                           "%3, %4, 1.0);\n}\n")
                .arg(lookups.declaration, markedFor(lookups.reads[0], index), markedFor(lookups.reads[1], index),
                     markedFor(lookups.reads[2], index));
    return text;
}

// The first stage has none before it to fold into. The two vectors are filled together in join, so
// the check on one size covers both.
bool QNTJoinedProgram::foldable(std::size_t stage) const {
    return stage >= 1 && stage < lookups_.size() && tableSlots_[stage - 1] && lookups_[stage];
}

int QNTJoinedProgram::lookupSlot(std::size_t stage) const {
    return stage < lookups_.size() && lookups_[stage] ? lookups_[stage]->slot : -1;
}

int QNTJoinedProgram::tableSlot(std::size_t stage) const {
    return stage < tableSlots_.size() && tableSlots_[stage] ? *tableSlots_[stage] : -1;
}

// Gives null when a stage has no joinable text. Otherwise an object comes back, possibly without a
// program, so a caller must tell the two cases apart.
std::unique_ptr<QNTJoinedProgram> QNTJoinedProgram::join(const std::vector<std::shared_ptr<QNTVBGLProgram>>& stages,
                                                         const Sharing& sharing, const Folds& folds) {
    std::vector<QString> texts;
    // Starts at 1 for the run's picture. Shared samplers are still counted, so this is an upper
    // bound: three stages with one joined slot each need 4 units.
    std::size_t units = 1;
    for (const auto& stage : stages) {
        if (!stage || !stage->joinableStage())
            return nullptr;
        texts.push_back(*stage->joinableStage());
        units += stage->joinedSlots().size();
    }
    auto joined = std::make_unique<QNTJoinedProgram>();
    joined->stages_ = stages;
    joined->sharing_ = sharing;
    joined->folds_ = folds;
    for (const QString& text : texts) {
        joined->tableSlots_.push_back(tableSlotOf(text));
        joined->lookups_.push_back(channelLookupsOf(text));
    }
    // The unfolded texts are kept beside the drawn ones, since foldShader needs the original
    // lookups and the comparison below tells which stages were folded.
    std::vector<QString> drawn = texts;
    joined->foldPrograms_.resize(stages.size());
    joined->foldLookupLocations_.resize(stages.size(), -1);
    for (std::size_t i = 0; i < folds.size() && i < stages.size(); ++i) {
        // A fold asked for where the texts do not allow it is left out, and the stage is drawn
        // with its own lookups.
        if (folds[i] && joined->foldable(i))
            drawn[i] = joined->lookups_[i]->folded;
    }
    // Kept without a program, so that the run is not tried again on every frame.
    if (units > static_cast<std::size_t>(QNTVBGPUContext::maximumTextureUnitsForThisDevice()))
        return joined;
    joined->program_ = QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(
        vertexShader(), fragmentShader(drawn, sharing));
    if (!joined->program_)
        return joined;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (drawn[i] == texts[i])
            continue;
        joined->foldPrograms_[i] = QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(
            vertexShader(), foldShader(texts[i], i, *joined->lookups_[i]));
        // Without the program that folds the table, the run is not drawn so.
        if (!joined->foldPrograms_[i]) {
            joined->program_.reset();
            return joined;
        }
        // The fold program is built without sharing, so the lookup sampler keeps its own name here
        // even where the joined program reads another in its place.
        const QString lookup = QStringLiteral("tex%1_s%2").arg(joined->lookups_[i]->slot + 1).arg(i);
        joined->foldLookupLocations_[i] = joined->foldPrograms_[i]->uniformIndex(lookup.toLatin1().constData());
    }
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // One entry is stored for each plain uniform, whether or not the joined program has it,
        // because copyValuesOfStage uses the same index for both lists.
        std::vector<GLint>& locations = joined->locations_.emplace_back();
        for (const QNTVBGLProgram::PlainUniform& uniform : stages[i]->plainUniforms()) {
            // "name" becomes "name_sI", and an element "name[k]" becomes "name_sI[k]".
            QString named = uniform.name;
            const qsizetype bracket = named.indexOf('[');
            named.insert(bracket < 0 ? named.size() : bracket, QStringLiteral("_s%1").arg(i));
            locations.push_back(joined->program_->uniformIndex(named.toLatin1().constData()));
        }
    }
    // Unit 0 is left to the run's picture. Each joined slot takes the next unit, also where
    // sharing removed its sampler, which keeps the numbers below the total checked above.
    int unit = 1;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        std::vector<StageSampler>& samplers = joined->samplers_.emplace_back();
        for (const int slot : stages[i]->joinedSlots()) {
            const QString named = QStringLiteral("tex%1_s%2").arg(slot + 1).arg(i);
            samplers.push_back({slot, joined->program_->uniformIndex(named.toLatin1().constData()), unit++});
        }
    }
    return joined;
}

// The glUniform calls write to the program in use, so the joined program must be current
// beforehand. The stage's own program is read by its handle and need not be.
void QNTJoinedProgram::copyValuesOfStage(std::size_t stage) {
    if (!program_ || stage >= stages_.size())
        return;
    const auto& uniforms = stages_[stage]->plainUniforms();
    const GLuint from = stages_[stage]->program();
    for (std::size_t i = 0; i < uniforms.size(); ++i) {
        const GLint to = locations_[stage][i];
        const auto [count, integers] = shapeOf(uniforms[i].type);
        // A uniform missing on either side, or of a type that shapeOf does not know, is passed
        // over and keeps its value in the joined program.
        if (to < 0 || uniforms[i].location < 0 || count == 0)
            continue;
        if (integers) {
            GLint values[4] = {};
            glGetUniformiv(from, uniforms[i].location, values);
            switch (count) {
            case 1:
                glUniform1iv(to, 1, values);
                break;
            case 2:
                glUniform2iv(to, 1, values);
                break;
            case 3:
                glUniform3iv(to, 1, values);
                break;
            default:
                glUniform4iv(to, 1, values);
            }
            continue;
        }
        // Sixteen floats hold the largest type copied, a 4x4 matrix. Array elements are located
        // one by one, so each call writes a single value.
        GLfloat values[16] = {};
        glGetUniformfv(from, uniforms[i].location, values);
        switch (uniforms[i].type) {
        case GL_FLOAT:
            glUniform1fv(to, 1, values);
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(to, 1, values);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(to, 1, values);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(to, 1, values);
            break;
        case GL_FLOAT_MAT2:
            // OpenGL hands matrices back column by column, the order in which it takes them, so no
            // transposing is needed.
            glUniformMatrix2fv(to, 1, GL_FALSE, values);
            break;
        case GL_FLOAT_MAT3:
            glUniformMatrix3fv(to, 1, GL_FALSE, values);
            break;
        default:
            glUniformMatrix4fv(to, 1, GL_FALSE, values);
        }
    }
}
