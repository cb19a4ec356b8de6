#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>

#include <functional>

/// The anchor's small pop-up menus: the beauty filter ("磨皮", "美白", "无", one of them chosen) and the camera
/// ("反转", "镜像", plain commands). A row reports its code: 0 to 2 from the filter menu, 1000 and 1001 from the
/// camera menu.
class ZRFilterPopView : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by buildPopView or buildPopView_CameraTag")
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(bool cameraMenu READ isCameraMenu CONSTANT)

public:
    enum Role { TitleRole = Qt::UserRole + 1, IconRole, SelectedRole, EnabledRole, TagRole };
    using Delegate = std::function<void(qint64 code)>;

    static ZRFilterPopView* buildPopView(QObject* parent = nullptr);
    static ZRFilterPopView* buildPopView_CameraTag(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    bool isShown() const { return shown_; }
    bool isCameraMenu() const { return camera_; }
    /// The chosen filter row; -1 in the camera menu.
    int selectedRow() const { return camera_ ? -1 : selected_; }
    /// Rows that wait for another part of the application, shown and not chosen.
    void setRowEnabled(int row, bool enabled);

    Q_INVOKABLE void show();
    Q_INVOKABLE void dismiss();
    /// A tap on a row.
    Q_INVOKABLE void btnClick(int row);

signals:
    void shownChanged();

private:
    explicit ZRFilterPopView(bool camera, QObject* parent);

    const bool camera_;
    int selected_ = 0;
    bool shown_ = false;
    QList<bool> enabled_;
    Delegate delegate_;
};
