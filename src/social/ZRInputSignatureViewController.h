#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

#include <functional>

class ZRLiveHttpClient;

/// 简介: the one editor of a short text. A signature (30 characters) or a description (140) is handed back to
/// whoever opened it; the description of a published post is saved on the server by the editor itself, which then
/// announces the edit. Lengths count UTF-16 units, as the server does.
class ZRInputSignatureViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its owner")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int remaining READ remaining NOTIFY textChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)

public:
    enum class Mode { Signature, Description };
    static constexpr int kSignatureLimit = 30;
    static constexpr int kDescriptionLimit = 140;

    /// Hands the text to `done` when 完成 accepts it.
    ZRInputSignatureViewController(Mode mode, QString signatureStr, std::function<void(const QString&)> done,
                                   QObject* parent = nullptr);
    /// Saves the new description of a post of the viewer's own.
    ZRInputSignatureViewController(ZRLiveHttpClient& api, QString scid, bool photo, QString desc,
                                   QObject* parent = nullptr);
    ~ZRInputSignatureViewController() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    /// The limit less the length; below 0 the counter turns red.
    int remaining() const { return limit_ - static_cast<int>(text_.size()); }
    bool isSaving() const { return saving_; }

    /// 完成: over the limit a tip and the editor stays; otherwise the text is handed back or saved.
    Q_INVOKABLE void btnDoneClick();

signals:
    void textChanged();
    void savingChanged();

private:
    ZRInputSignatureViewController(int limit, QString text, QObject* parent);
    void close();

    const int limit_;
    QString text_;
    std::function<void(const QString&)> done_;
    ZRLiveHttpClient* api_ = nullptr;
    QString scid_;
    bool photo_ = false;
    bool saving_ = false;
};
