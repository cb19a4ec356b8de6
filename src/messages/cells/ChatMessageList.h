#pragma once

#include "messages/store/CLMessage.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <deque>

/// The rows of one open conversation, oldest first, as its cells show them: every field a cell draws is filled
/// for every row (empty when the row has none), so a reused cell never shows another row's text, picture or gift.
/// Each row's height is measured once, when it joins, and kept with it.
class ChatMessageList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    /// Which cell shows a row.
    enum class Kind { Time, Text, Image, Voice, GiftSent, GiftReceived };
    Q_ENUM(Kind)
    enum Role {
        KindRole = Qt::UserRole + 1,
        OwnRole,
        StyledTextRole,
        PlainTextRole,
        TimeTextRole,
        FailedRole,
        AvatarRole,
        ImageSourceRole,
        PictureWidthRole,
        PictureHeightRole,
        VoiceSecondsRole,
        VoiceWidthRole,
        GiftNameRole,
        GiftUrlRole,
        RowHeightRole,
        RowIdRole,
        /// How much of a photo's or clip's upload is done, 0 to 100, while the row waits for it; else -1.
        UploadPercentRole,
    };

    struct Row {
        CLMessage message;
        Kind kind = Kind::Text;
        QString styledText;
        QSizeF picture;
        double height = 0;
        int uploadPercent = -1;
    };

    /// `screenWidth` in points sizes the rows; `ownAvatar` is the signed-in member's picture.
    explicit ChatMessageList(double screenWidth = 375, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setOwnAvatar(const QString& avatar) { ownAvatar_ = avatar; }
    void setPartnerAvatar(const QString& avatar) { partnerAvatar_ = avatar; }
    void setRows(const QList<CLMessage>& rows);
    void prepend(const QList<CLMessage>& rows);
    void append(const QList<CLMessage>& rows);
    void removeAt(int row);
    /// A photo or clip that shows while it uploads, below every stored row, until removeUpload: its key (a
    /// negative row id, never a store's).
    qint64 addUpload(const CLMessage& message);
    void setUploadPercent(qint64 key, int percent);
    /// False when the row is no longer there (deleted, or another conversation opened meanwhile).
    bool removeUpload(qint64 key);
    /// The row of that store id, or -1.
    int rowOf(qint64 rowId) const;
    void setSendState(int row, quint64 sendState);
    const Row& at(int row) const { return rows_.at(std::size_t(row)); }
    qint64 firstRowId() const { return rows_.empty() ? 0 : rows_.front().message.msgID; }
    /// The newest stored row's id: uploads waiting below it are not in the store.
    qint64 lastRowId() const;

    /// The row's cell and measured height on a screen that wide.
    static Row measure(const CLMessage& message, double screenWidth);
    /// Whether a photo of that date has expired by `now`: seven days or more have passed.
    static bool isTimeWeekWithOldDate(const QDateTime& date, const QDateTime& now);
    /// The widest a voice bubble's content grows, by the clip's seconds.
    static double voiceWidth(quint64 seconds, double screenWidth);

signals:
    void countChanged();

private:
    /// Where the uploads begin: every row from here on waits for its upload.
    int firstUpload() const;

    std::deque<Row> rows_;
    const double screenWidth_;
    qint64 nextUploadKey_ = -1;
    QString ownAvatar_;
    QString partnerAvatar_;
};
