#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

/// The face keyboard: the current group's faces in pages of a grid, each page with its delete key, and a bar with a
/// button per group and the send button. It reports a tapped face with its group's type, delete and send.
class CLChatBoxFaceView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(QStringList faces READ faces NOTIFY groupChanged)
    Q_PROPERTY(QStringList pictures READ pictures NOTIFY groupChanged)
    Q_PROPERTY(int facesPerPage READ facesPerPage NOTIFY groupChanged)
    Q_PROPERTY(int columns READ columns NOTIFY groupChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY groupChanged)
    Q_PROPERTY(int curPage READ curPage WRITE showFacePageAtIndex NOTIFY curPageChanged)
    Q_PROPERTY(QStringList groupImages READ groupImages CONSTANT)
    Q_PROPERTY(int curGroup READ curGroup NOTIFY groupChanged)

public:
    explicit CLChatBoxFaceView(QObject* parent = nullptr);

    QStringList faces() const { return faces_; }
    QStringList pictures() const { return pictures_; }
    int facesPerPage() const { return faceType_ == 0 ? 20 : 7; }
    int columns() const { return faceType_ == 0 ? 7 : 4; }
    int pageCount() const { return (int(faces_.size()) + facesPerPage() - 1) / facesPerPage(); }
    int curPage() const { return curPage_; }
    int curGroup() const { return curGroup_; }
    QStringList groupImages() const;

    /// Shows the group from its first page; the same group again reloads it.
    Q_INVOKABLE void selectGroup(int index);
    void showFacePageAtIndex(int page);
    /// A face of the current group, by its index in the group.
    Q_INVOKABLE void selectFace(int index);
    Q_INVOKABLE void deleteButtonDown() { emit chatBoxFaceViewDeleteButtonDown(); }
    Q_INVOKABLE void sendButtonDown() { emit chatBoxFaceViewSendButtonDown(); }

signals:
    void groupChanged();
    void curPageChanged();
    void chatBoxFaceViewDidSelectedFace(const QString& faceName, qint64 type);
    void chatBoxFaceViewDeleteButtonDown();
    void chatBoxFaceViewSendButtonDown();

private:
    QStringList faces_;
    QStringList pictures_;
    qint64 faceType_ = 0;
    int curPage_ = -1;
    int curGroup_ = -1;
};

/// One action of the more panel: an icon with a title. An item that opens the camera asks for its permission first.
struct CLChatBoxMoreItem {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString imageName MEMBER imageName)

public:
    QString title;
    QString imageName;
    bool needsCamera = false;

    static CLChatBoxMoreItem createChatBoxMoreItemWithTitle(const QString& title, const QString& imageName,
                                                            bool needsCamera = false) {
        return {title, imageName, needsCamera};
    }
};

/// The more panel: the host's items, two rows of four to a page; a tapped item is reported by its index. Only an
/// item that opens the camera waits for the camera's permission; with it refused, a tip says where to give it.
class CLChatBoxMoreView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(QVariantList items READ itemList NOTIFY itemsChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY itemsChanged)

public:
    static constexpr int kPerPage = 8;
    static inline const QString kCameraRefused = QStringLiteral("请在系统设置中允许澄屿台使用相机");

    using QObject::QObject;

    void setItems(QList<CLChatBoxMoreItem> items);
    const QList<CLChatBoxMoreItem>& items() const { return items_; }
    QVariantList itemList() const;
    Q_INVOKABLE QVariantList itemsOnPage(int page) const;
    /// Eight items make a second, empty page, as the panel always has.
    int pageCount() const { return int(items_.size()) / kPerPage + 1; }

    /// A tap on item `tag`.
    Q_INVOKABLE void didSelectedItem(int tag);

signals:
    void itemsChanged();
    void chatBoxMoreViewDidSelectItem(int tag);

private:
    QList<CLChatBoxMoreItem> items_;
};

/// The emoji keyboard over "emoticons.plist": four rows of seven to a page; a tap reports the entry's token and
/// picture name.
class ZREmoji : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(QStringList tokens READ tokens CONSTANT)
    Q_PROPERTY(QStringList pictures READ pictures CONSTANT)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)

public:
    static constexpr int kPerPage = 28;

    explicit ZREmoji(QObject* parent = nullptr, const QString& file = ":/ui_kit/emoticons.plist");

    QStringList tokens() const { return tokens_; }
    QStringList pictures() const;
    int pageCount() const { return (int(tokens_.size()) + kPerPage - 1) / kPerPage; }
    /// The page the indicator shows for a scroll offset: it turns at half a page.
    static int pageAt(double offset, double pageWidth);

    /// The button of tag 1000 + index.
    Q_INVOKABLE void selectEmoji(int index);

signals:
    void selectedEmoji(const QString& token, const QString& imageName);

private:
    QStringList tokens_;
    QStringList images_;
};
