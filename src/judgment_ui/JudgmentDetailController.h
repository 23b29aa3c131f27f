#pragma once

#include "JudgmentRecord.h"
#include "JudgmentSavedTurn.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "AlertPresenter.h"
#include "JudgmentStore.h"

// The detail sheet of one saved judgment: its record (found by id in the store's history or
// completion), its saved responses, the summary retry, the AI prompt copy and the deletion.
//
// A retry or a deletion that is still running when the sheet closes finishes its store effect
// (the history is read again); the controller is then gone and nothing else happens.
class JudgmentDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JudgmentStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString recordID READ recordID WRITE setRecordID NOTIFY recordChanged)
    Q_PROPERTY(QString name READ name NOTIFY recordChanged)
    Q_PROPERTY(QDateTime startedAt READ startedAt NOTIFY recordChanged)
    Q_PROPERTY(QString screenshotPath READ screenshotPath NOTIFY recordChanged)
    Q_PROPERTY(QString verdictLabel READ verdictLabel NOTIFY recordChanged)
    Q_PROPERTY(QString verdictSymbol READ verdictSymbol NOTIFY recordChanged)
    Q_PROPERTY(QString insight READ insight NOTIFY recordChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY recordChanged)
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY recordChanged)
    Q_PROPERTY(QVariantList turns READ turns NOTIFY turnsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY turnsChanged)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString copyLabel READ copyLabel NOTIFY copiedChanged)
    Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY copiedChanged)
    Q_PROPERTY(bool canCopyPrompt READ canCopyPrompt NOTIFY canCopyPromptChanged)

public:
    static inline const QString turnsNotLoaded =
        QStringLiteral("Couldn\u2019t load the responses. Close and reopen this judgment to retry.");
    static inline const QString summaryNotFinished =
        QStringLiteral("The summary couldn\u2019t finish. Your responses are still saved. Please try again.");
    static inline const QString notDeleted = QStringLiteral("Couldn\u2019t delete this judgment. Please try again.");

    explicit JudgmentDetailController(QObject *parent = nullptr);

    // "Use Vorla’s get_vorla_interview tool to read judgment <id>. Apply the reasoning…", the
    // id in lower case with hyphens.
    static QString promptText(const QUuid &judgmentID);

    JudgmentStore *store() const { return m_store; }
    void setStore(JudgmentStore *store);
    QString recordID() const;
    void setRecordID(const QString &id);
    // The record shown (C++ callers and tests hand it in directly).
    void setRecord(std::optional<JudgmentRecord> record);
    const std::optional<JudgmentRecord> &record() const { return m_record; }

    QString name() const;
    QDateTime startedAt() const;
    QString screenshotPath() const;
    QString verdictLabel() const;
    QString verdictSymbol() const;
    QString insight() const;
    QString summary() const;
    bool isCompleted() const { return m_record && m_record->isCompleted(); }
    QVariantList turns() const;
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    void setError(const QString &error);
    bool working() const { return m_working; }
    bool copied() const { return m_copied; }
    // "Copy AI prompt", then "Copied" until the sheet closes.
    QString copyLabel() const { return m_copied ? QStringLiteral("Copied") : QStringLiteral("Copy AI prompt"); }
    QString copySymbol() const { return m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"); }
    bool canCopyPrompt() const;

    // Reads the saved responses once.
    Q_INVOKABLE void load();
    Q_INVOKABLE void retrySummary();
    // Puts the prompt on the clipboard, records "vorla_judgment_prompt_copied", sets `copied`.
    Q_INVOKABLE void copyPrompt();
    // Asks "Delete this judgment?" on `alerts`, then deletes; `dismissed` on success.
    Q_INVOKABLE void requestDelete(AlertPresenter *alerts);

Q_SIGNALS:
    void storeChanged();
    void recordChanged();
    void turnsChanged();
    void errorChanged();
    void workingChanged();
    void copiedChanged();
    void canCopyPromptChanged();
    // The sheet should close (the judgment was deleted).
    void dismissed();

private:
    static QCoro::Task<> loadTurns(QPointer<JudgmentDetailController> self, QPointer<JudgmentStore> store, QUuid id);
    static QCoro::Task<> retry(QPointer<JudgmentDetailController> self, QPointer<JudgmentStore> store, JudgmentRecord record);
    static QCoro::Task<> remove(QPointer<JudgmentDetailController> self, QPointer<JudgmentStore> store,
                                QPointer<AlertPresenter> alerts, QUuid id);
    void findRecord();
    void setWorking(bool working);
    void setTurns(QList<JudgmentSavedTurn> turns);

    QPointer<JudgmentStore> m_store;
    QUuid m_recordID;
    std::optional<JudgmentRecord> m_record;
    QList<JudgmentSavedTurn> m_turns;
    bool m_loading = true;
    bool m_loadStarted = false;
    QString m_error;
    bool m_working = false;
    bool m_copied = false;
};
