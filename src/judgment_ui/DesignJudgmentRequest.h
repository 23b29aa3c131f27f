#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class NotificationCenter;

// Asks the main window for a judgment of one design: posts "openDesignJudgment" with the
// design's id (a QUuid) as object and, when given, where the request came from as "source"
// in the user info. Views call DesignJudgmentRequest.open(sampleID[, source]).
class DesignJudgmentRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:

    explicit DesignJudgmentRequest(QObject *parent = nullptr);

    // Posts on the default notification center (or the one set for tests); without a source
    // there is no user info (the window then takes "sample_detail"). Text that is no design
    // id posts nothing.
    Q_INVOKABLE static void open(const QString &sampleID, const QString &source = QString());

    // The center posts go to (nullptr: the default one). For tests.
    static void setNotificationCenter(NotificationCenter *center);
};
