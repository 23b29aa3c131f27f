#pragma once

#include "ReferencePerson.h"

#include <QUrl>

#include <optional>

// A public collection that holds the design.
struct ReferenceCollectionLink
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(qint64 itemCount MEMBER itemCount CONSTANT)
    Q_PROPERTY(QUrl coverURL READ coverURLValue CONSTANT)

public:
    QUuid id;
    QString name;
    std::optional<QString> slug;
    qint64 itemCount = 0;
    std::optional<QString> coverPath; // may be a "motion/<id>/…" path
    std::optional<ReferencePerson> owner;

    // A "motion/<id>/…" cover: the poster of that clip on the web host; any other path the
    // public screenshot; none without a path.
    std::optional<QUrl> coverURL(const QUrl &webHost, const QUrl &projectURL) const;
    QUrl coverURLValue() const;

    friend bool operator==(const ReferenceCollectionLink &, const ReferenceCollectionLink &) = default;
};
