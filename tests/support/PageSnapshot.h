#pragma once

#include "ManualClock.h"
#include "QmlTestHelper.h"

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

class QQmlComponent;
class QQuickItem;
class QQuickWindow;

// Loads a page, a sheet or a whole window offscreen with given initial properties (the fixture
// data), waits until its images have loaded and its popups have opened, and writes
// <build>/snapshots/<module>/<Page>-<state>.png. Any QML warning on the way fails it.
//
//   PageSnapshot snapshot(QStringLiteral("library_ui"));
//   QVERIFY2(snapshot.load("Vorla.LibraryUi", "SampleCard", {{"title", "Checkout"}}, {320, 240}),
//            qPrintable(snapshot.failure()));
//   QVERIFY2(snapshot.write("SampleCard", "default"), qPrintable(snapshot.failure()));
//   snapshot.root()->setProperty("isSelected", true);
//   QVERIFY2(snapshot.write("SampleCard", "selected"), qPrintable(snapshot.failure()));
//
// An Item is placed in a window of the given size filling it, a Popup (a sheet) in such a window
// and opened, and a Window is resized to the size (kept as it is without one). The application
// font is the kit's, the locale English (US), and relative dates are measured against clock()
// (2026-01-01 12:00 UTC).
class PageSnapshot
{
public:
    explicit PageSnapshot(const QString &module);
    ~PageSnapshot();

    bool load(const QString &uri, const QString &typeName, const QVariantMap &properties = {},
              const QSize &size = {});
    bool loadUrl(const QUrl &url, const QVariantMap &properties = {}, const QSize &size = {});
    bool loadData(const QByteArray &qml, const QVariantMap &properties = {}, const QSize &size = {});

    QObject *root() const { return m_root; }
    QQuickWindow *window() const { return m_window; }
    // The item of that objectName anywhere on screen, popups included; nullptr when none.
    QQuickItem *item(const QString &objectName) const;
    QmlTestHelper &qml() { return m_qml; }
    ManualClock &clock() { return m_clock; }
    // The colour behind a page or sheet (the kit's page background unless set).
    void setBackground(const QColor &color) { m_background = color; }

    // Lets deferred work run, then waits for images and popups (a few seconds at most).
    bool settle();
    // Settles and writes the picture; false when something failed or QML warned.
    bool write(const QString &page, const QString &state);
    QString path(const QString &page, const QString &state) const;

    // Why the last call returned false.
    QString failure() const { return m_failure; }

    // Where every snapshot test writes: <build>/snapshots.
    static QString folder();

private:
    bool create(QQmlComponent &component, const QVariantMap &properties, const QSize &size);
    bool fail(const QString &why);
    bool noWarnings();

    QString m_module;
    QmlTestHelper m_qml;
    ManualClock m_clock;
    QColor m_background{0x18, 0x18, 0x18};
    std::unique_ptr<QQuickWindow> m_hostWindow;
    QPointer<QObject> m_root;
    QQuickWindow *m_window = nullptr;
    QString m_failure;
};
