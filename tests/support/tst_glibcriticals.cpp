// Criticals of GLib-based libraries reach a test past Qt's message handler.
#include "GLibCriticals.h"

#include <glib.h>

#include <QStringList>
#include <QTest>

class TestGLibCriticals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsCriticalsUntilTaken_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("a GStreamer critical") << QStringLiteral("GStreamer") << int(G_LOG_LEVEL_CRITICAL)
                                              << QStringList{"GStreamer-CRITICAL **: gst_object_unref: assertion 'object != NULL' failed"};
        QTest::newRow("a GObject critical") << QStringLiteral("GLib-GObject") << int(G_LOG_LEVEL_CRITICAL)
                                            << QStringList{"GLib-GObject-CRITICAL **: gst_object_unref: assertion 'object != NULL' failed"};
        QTest::newRow("a message") << QStringLiteral("GStreamer") << int(G_LOG_LEVEL_MESSAGE) << QStringList();
    }

    void keepsCriticalsUntilTaken()
    {
        QFETCH(QString, domain);
        QFETCH(int, level);
        QFETCH(QStringList, kept);
        GLibCriticals::watch();
        GLibCriticals::take();
        g_log(domain.toUtf8().constData(), GLogLevelFlags(level), "%s", "gst_object_unref: assertion 'object != NULL' failed");
        QCOMPARE(GLibCriticals::take(), kept);
        QCOMPARE(GLibCriticals::take(), QStringList());
    }
};

QTEST_MAIN(TestGLibCriticals)
#include "tst_glibcriticals.moc"
