#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The wording of the update banner: whether it shows at all, its title and subtitle by what
// is new and whether an update may start now, and whether it offers "Update profile".
class VorlaUpdateBannerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int fresh READ fresh WRITE setFresh NOTIFY changed)
    Q_PROPERTY(bool isStale READ isStale WRITE setStale NOTIFY changed)
    Q_PROPERTY(bool isUpdating READ isUpdating WRITE setUpdating NOTIFY changed)
    // The page can start an update now (it handed the banner an update action).
    Q_PROPERTY(bool canUpdate READ canUpdate WRITE setCanUpdate NOTIFY changed)
    // When the next update becomes possible, worded by the page ("in 5m"); empty: not known.
    Q_PROPERTY(QString nextIn READ nextIn WRITE setNextIn NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showsButton READ showsButton NOTIFY changed)

public:
    explicit VorlaUpdateBannerModel(QObject *parent = nullptr);

    int fresh() const { return m_fresh; }
    void setFresh(int fresh);
    bool isStale() const { return m_stale; }
    void setStale(bool stale);
    bool isUpdating() const { return m_updating; }
    void setUpdating(bool updating);
    bool canUpdate() const { return m_canUpdate; }
    void setCanUpdate(bool canUpdate);
    QString nextIn() const { return m_nextIn; }
    void setNextIn(const QString &nextIn);

    bool isShown() const;
    QString title() const;
    QString subtitle() const;
    bool showsButton() const;

Q_SIGNALS:
    void changed();

private:
    template<typename T>
    void assign(T &field, const T &value);

    int m_fresh = 0;
    bool m_stale = false;
    bool m_updating = false;
    bool m_canUpdate = false;
    QString m_nextIn;
};
