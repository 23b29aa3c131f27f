#include "PageSnapshot.h"

#include "ApplicationFont.h"
#include "RoundedImageItem.h"
#include "ShellDateFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlError>
#include <QQmlIncubationController>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QTest>

namespace {

constexpr int settleTimeoutMs = 5000;
const QSize defaultSize(800, 600);

// Adds `object`, its QObject children and, for items, everything drawn below them. The
// delegates a ListView or GridView makes are child items of the view's content but QObject
// children of nothing on the page, so only the item tree reaches them.
void collect(QObject *object, QSet<QObject *> &seen, QList<QObject *> &objects)
{
    if (seen.contains(object))
        return;
    seen.insert(object);
    objects.append(object);
    for (QObject *child : object->children())
        collect(child, seen, objects);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems())
            collect(child, seen, objects);
    }
}

// The object and everything below it. QML objects of a window are QObject children of the
// window, not of its content item; a page or sheet placed in a host window is neither.
QList<QObject *> objectsUnder(QObject *root)
{
    QSet<QObject *> seen;
    QList<QObject *> objects;
    collect(root, seen, objects);
    if (auto *window = qobject_cast<QQuickWindow *>(root))
        collect(window->contentItem(), seen, objects);
    return objects;
}

bool imagesSettled(QObject *root)
{
    for (const QObject *child : objectsUnder(root)) {
        const QVariant status = child->property("status");
        const bool isImage = child->metaObject()->indexOfProperty("sourceSize") >= 0 && status.isValid();
        if (isImage && status.toInt() == 2) // Loading
            return false;
        // The kit's remote images and the other image items built on its drawing half: loaded,
        // and their rounded pictures made.
        if (const auto *rounded = qobject_cast<const RoundedImageItem *>(child)) {
            if (rounded->property("loading").toBool() || rounded->isRenderingInBackground())
                return false;
        }
    }
    return true;
}

// Every open popup, and every tooltip asked to show at once, shows at full opacity.
bool popupsSettled(QObject *root)
{
    for (const QObject *object : objectsUnder(root)) {
        if (!object->inherits("QQuickPopup"))
            continue;
        const bool shouldShow = object->property("isHovered").toBool() && object->property("delay").toInt() == 0;
        const bool visible = object->property("visible").toBool();
        if ((visible || shouldShow) && (!visible || object->property("opacity").toReal() < 1.0))
            return false;
    }
    return true;
}

QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

QString safeName(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return safe;
}

} // namespace

PageSnapshot::PageSnapshot(const QString &module)
    : m_module(safeName(module))
{
    // The renderer of machines without working OpenGL, so the pictures show what it draws. It
    // can be chosen only before the first window of the process.
    static const bool softwareRenderer = [] {
        if (!QGuiApplication::allWindows().isEmpty())
            return false;
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(softwareRenderer);
    ApplicationFont::apply();
    // Pictures read the same on every machine: English (US) dates and numbers.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ShellDateFormat::setClock(&m_clock);
}

PageSnapshot::~PageSnapshot()
{
    ShellDateFormat::setClock(nullptr);
    // The QML object goes before the host window it sits in.
    delete m_root.data();
    m_hostWindow.reset();
}

QQuickItem *PageSnapshot::item(const QString &objectName) const
{
    // Popups sit in the window's overlay, an item below the content item.
    return m_window ? findItem(m_window->contentItem(), objectName) : nullptr;
}

QString PageSnapshot::folder()
{
    return QStringLiteral(VORLA_SNAPSHOT_DIR);
}

QString PageSnapshot::path(const QString &page, const QString &state) const
{
    return QDir(folder()).filePath(m_module + QLatin1Char('/') + safeName(page) + QLatin1Char('-')
                                   + safeName(state) + QStringLiteral(".png"));
}

bool PageSnapshot::fail(const QString &why)
{
    m_failure = why;
    return false;
}

bool PageSnapshot::noWarnings()
{
    const QStringList warnings = m_qml.warnings();
    if (!warnings.isEmpty())
        return fail(QStringLiteral("QML warned:\n") + warnings.join(QLatin1Char('\n')));
    return true;
}

bool PageSnapshot::load(const QString &uri, const QString &typeName, const QVariantMap &properties, const QSize &size)
{
    const QString source = QStringLiteral("import %1\n%2 {}\n").arg(uri, typeName);
    return loadData(source.toUtf8(), properties, size);
}

bool PageSnapshot::loadUrl(const QUrl &url, const QVariantMap &properties, const QSize &size)
{
    QQmlComponent component(&m_qml.engine(), url);
    return create(component, properties, size);
}

bool PageSnapshot::loadData(const QByteArray &qml, const QVariantMap &properties, const QSize &size)
{
    QQmlComponent component(&m_qml.engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/snapshot/Inline.qml")));
    return create(component, properties, size);
}

bool PageSnapshot::create(QQmlComponent &component, const QVariantMap &properties, const QSize &size)
{
    if (m_root)
        return fail(QStringLiteral("one page per PageSnapshot"));
    if (component.isError())
        return fail(component.errorString());
    m_hostWindow = std::make_unique<QQuickWindow>();
    m_hostWindow->setColor(m_background);
    m_hostWindow->resize(size.isValid() ? size : defaultSize);

    QObject *object = component.beginCreate(m_qml.engine().rootContext());
    if (!object)
        return fail(component.errorString());
    m_root = object;
    auto *item = qobject_cast<QQuickItem *>(object);
    const bool isPopup = object->inherits("QQuickPopup");
    if (item)
        item->setParentItem(m_hostWindow->contentItem());
    else if (isPopup)
        QQmlProperty::write(object, QStringLiteral("parent"), QVariant::fromValue(m_hostWindow->contentItem()));
    component.setInitialProperties(object, properties);
    component.completeCreate();
    if (component.isError())
        return fail(component.errorString());

    if (auto *window = qobject_cast<QQuickWindow *>(object)) {
        m_hostWindow.reset();
        m_window = window;
        if (size.isValid())
            window->resize(size);
    } else if (item || isPopup) {
        m_window = m_hostWindow.get();
        if (item)
            item->setSize(m_window->size());
        if (isPopup)
            QMetaObject::invokeMethod(object, "open");
    } else {
        return fail(QStringLiteral("the root is no Item, Popup or Window"));
    }
    m_window->show();
    m_window->requestActivate();
    if (!QTest::qWaitForWindowExposed(m_window))
        return fail(QStringLiteral("the window was never shown"));
    return noWarnings();
}

bool PageSnapshot::settle()
{
    if (!m_window)
        return fail(QStringLiteral("nothing loaded"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const auto quiet = [this] {
        QObject *root = m_root ? m_root.data() : m_window;
        const QQmlIncubationController *incubation = m_qml.engine().incubationController();
        const bool made = !incubation || incubation->incubatingObjectCount() == 0; // asynchronous loaders
        return made && imagesSettled(m_window) && imagesSettled(root) && popupsSettled(m_window)
               && popupsSettled(root);
    };
    // Quiet only if it stays so through a frame: an image item decides in the frame's polish
    // whether its picture is rounded on the thread pool, so an image that has just arrived is
    // not yet being rounded, and not yet drawn either.
    const bool settled = QTest::qWaitFor(
        [this, &quiet] {
            if (!quiet())
                return false;
            m_window->grabWindow();
            return quiet();
        },
        settleTimeoutMs);
    if (!settled)
        return fail(QStringLiteral("objects, images or popups still loading after %1 ms").arg(settleTimeoutMs));
    return noWarnings();
}

bool PageSnapshot::write(const QString &page, const QString &state)
{
    if (!settle())
        return false;
    const QImage shot = m_window->grabWindow();
    if (shot.isNull())
        return fail(QStringLiteral("the window could not be grabbed"));
    const QString file = path(page, state);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !shot.save(file))
        return fail(QStringLiteral("cannot write ") + file);
    return noWarnings();
}
