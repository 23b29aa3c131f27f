#pragma once

#include "ReferenceStore.h"
#include "UserDefaults.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

// The words and the one-time tip around a design on its stage: the help line under a still
// image, the "Click a detail" tip (until the user dismisses it or first clicks the design to
// annotate it; the flag is shared by every page), the prompt while a pin is being placed (on a
// clip it follows the playhead) and the expand button's tooltip.
class ReferenceStageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString helpLine READ helpLine NOTIFY notesChanged)
    Q_PROPERTY(bool showsHelpLine READ showsHelpLine NOTIFY tabChanged)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY hintChanged)
    Q_PROPERTY(QString promptText READ promptText NOTIFY promptTextChanged)
    Q_PROPERTY(QString expandHelp READ expandHelp NOTIFY storeChanged)

public:
    explicit ReferenceStageModel(QObject *parent = nullptr);

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);
    // Where the hint flag lives (the standard defaults unless set).
    void setDefaults(UserDefaults *defaults);

    QString helpLine() const;
    bool showsHelpLine() const;
    bool showsHint() const;
    QString promptText() const;
    QString expandHelp() const;

    Q_INVOKABLE void dismissHint();

Q_SIGNALS:
    void storeChanged();
    void notesChanged();
    void tabChanged();
    void hintChanged();
    void promptTextChanged();

private:
    QPointer<ReferenceStore> m_store;
    QPointer<UserDefaults> m_defaults;
};
