#pragma once

#include "CaptureManager.h"
#include "DesignTokens.h"
#include "VisionFailure.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

// The extraction step of the capture panel: runs the design-token analysis of the captured
// image once, and offers "Retry" and "Continue without analysis" after a failure. The error
// and the single-flight gate live in the capture manager, so they outlast the view.
//
// An outcome is applied only while the account that started the analysis is still signed in,
// the manager's extraction gate still holds the analysis's request id and the manager still
// holds the analysed image of the same upload; cancelling, a new upload or image, or another
// account drops it without a trace.
class ExtractionStep : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY captureManagerChanged)
    Q_PROPERTY(QString statusText READ statusText CONSTANT)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)

public:
    // The user's OpenAI key, when one is stored (read for every analysis).
    using KeyLoader = std::function<QCoro::Task<std::optional<QString>>()>;
    // The analysis itself: through the user's key when it is not empty, else the service.
    using Analyzer = std::function<QCoro::Task<VisionResult<DesignTokens>>(QImage, std::optional<QString>)>;

    explicit ExtractionStep(QObject *parent = nullptr);

    CaptureManager *captureManager() const { return m_manager; }
    void setCaptureManager(CaptureManager *manager);
    static QString statusText();
    bool hasError() const;
    QString errorText() const;

    // The key store and the vision service unless replaced.
    void setKeyLoader(KeyLoader loader);
    void setAnalyzer(Analyzer analyzer);

    // Starts an analysis unless nobody is signed in or one is already running.
    Q_INVOKABLE void startAnalysis();
    // Clears the error and starts again.
    Q_INVOKABLE void retry();
    // On to the review with empty tokens marked as not analysed.
    Q_INVOKABLE void continueWithoutAnalysis();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void captureManagerChanged();
    void errorChanged();

private:
    // What an analysis was started for; its outcome applies only while all of it still holds.
    struct Subject
    {
        QUuid requestID;
        QUuid userID;
        std::weak_ptr<UploadCommit> upload;
        qint64 imageKey = 0;
    };

    static QCoro::Task<> runAnalysis(QPointer<CaptureManager> manager, QImage image, Subject subject,
                                     KeyLoader loadKey, Analyzer analyze);
    static bool isCurrent(const CaptureManager &manager, const Subject &subject);
    static std::optional<QUuid> signedInUser(const CaptureManager &manager);

    QPointer<CaptureManager> m_manager;
    KeyLoader m_loadKey;
    Analyzer m_analyze;
};
