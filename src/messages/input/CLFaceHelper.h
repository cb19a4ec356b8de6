#pragma once

#include <QList>
#include <QString>

#include <optional>

struct CLFace {
    QString faceID;
    QString faceName; ///< the face's token, such as "[微笑]", which a message carries as it stands
};

struct CLFaceGroup {
    qint64 faceType = 0; ///< 0: faces that go into the text as tokens
    QString groupID;     ///< also the name of the group's catalogue file
    QString groupImageName;
    std::optional<QList<CLFace>> facesArray; ///< loaded on first use; a missing file loads as empty
};

/// The face catalogue: its groups, each read from its property list among the application's resources on first use.
class CLFaceHelper {
public:
    static CLFaceHelper& sharedFaceHelper();

    QList<CLFaceGroup>& faceGroupArray() { return groups_; }
    /// The faces of group n, loaded when they were not yet.
    const QList<CLFace>& facesOf(int group);
    /// The faces of a catalogue file, in file order; empty for a missing or unreadable one.
    static QList<CLFace> getFaceArrayByGroupID(const QString& groupID);
    /// Whether the token names a face of the first group.
    bool isFace(const QString& token);

private:
    CLFaceHelper();
    QList<CLFaceGroup> groups_;
};
