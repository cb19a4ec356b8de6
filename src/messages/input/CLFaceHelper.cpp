/*
 * Keeps the one shared face catalogue, with a single registered group whose faces are read from
 * its property list when first asked for and then held in the group.
 */
#include "messages/input/CLFaceHelper.h"

#include "ui_kit/text/PropertyList.h"

CLFaceHelper& CLFaceHelper::sharedFaceHelper() {
    static CLFaceHelper helper;
    return helper;
}

CLFaceHelper::CLFaceHelper() {
    groups_.append({.faceType = 0, .groupID = "ZRChatFace", .groupImageName = "ZRLiveChatFaceBtnSatall"});
}

QList<CLFace> CLFaceHelper::getFaceArrayByGroupID(const QString& groupID) {
    QList<CLFace> faces;
    for (const QVariant& entry : property_list::read(":/messages/" + groupID + ".plist").toList()) {
        const QVariantMap face = entry.toMap();
        // An entry without a name is dropped, since the name is the token that goes into the text.
        if (!face.value("face_name").toString().isEmpty())
            faces.append({face.value("face_id").toString(), face.value("face_name").toString()});
    }
    return faces;
}

const QList<CLFace>& CLFaceHelper::facesOf(int group) {
    // Static, so that the returned reference stays valid after the call.
    static const QList<CLFace> none;
    if (group < 0 || group >= groups_.size())
        return none;
    CLFaceGroup& faces = groups_[group];
    // An unset optional means not loaded yet; a group that loaded as empty is set and is not read
    // again.
    if (!faces.facesArray)
        faces.facesArray = getFaceArrayByGroupID(faces.groupID);
    return *faces.facesArray;
}

bool CLFaceHelper::isFace(const QString& token) {
    for (const CLFace& face : facesOf(0))
        if (face.faceName == token)
            return true;
    return false;
}
