#pragma once

#include "Collection.h"
#include "SheetController.h"

#include <QCoroTask>
#include <QVariant>

// The edit sheet's state and flow: a collection's name, description and visibility, written
// straight into its "collections" row. The write asks the row back and counts as saved only
// when exactly one row returns (the row rules return none for a collection of another
// account). On success `saved(collection)` carries the edited copy, "libraryCollectionsDidChange"
// is posted and `finished()` asks the sheet to close.
class CollectionEditModel : public SheetController
{
    Q_OBJECT
    QML_ELEMENT
    // The collection being edited, as a QVariant holding a Collection.
    Q_PROPERTY(QVariant collection READ collectionValue WRITE setCollection NOTIFY collectionChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY stateChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY stateChanged)
    Q_PROPERTY(bool isPublic READ isPublic WRITE setIsPublic NOTIFY stateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY stateChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    Q_PROPERTY(QString saveButtonTitle READ saveButtonTitle NOTIFY stateChanged)
    Q_PROPERTY(QString visibilityDetail READ visibilityDetail NOTIFY stateChanged)

public:
    explicit CollectionEditModel(QObject *parent = nullptr);

    static inline const QString failureMessage = QStringLiteral("Your changes haven’t been saved. Please try again.");

    const Collection &collection() const { return m_collection; }
    QVariant collectionValue() const { return QVariant::fromValue(m_collection); }
    void setCollection(const QVariant &collection);
    void setCollection(const Collection &collection);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    bool isPublic() const { return m_isPublic; }
    void setIsPublic(bool isPublic);
    bool isSaving() const { return m_isSaving; }
    QString saveError() const { return m_saveError; }
    bool hasChanges() const;
    bool canSave() const;
    QString saveButtonTitle() const;
    QString visibilityDetail() const;

    // The save button's action: only with changes.
    Q_INVOKABLE void saveIfChanged();
    // Return in the name field: saves whether or not anything changed.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void collectionChanged();
    void stateChanged();
    void saved(const QVariant &collection);
    void finished();

private:
    static QCoro::Task<> write(QPointer<CollectionEditModel> self, QPointer<CollectionService> service,
                               QPointer<NotificationCenter> notifications, Collection edited);
    QString trimmedName() const { return m_name.trimmed(); }

    Collection m_collection;
    QString m_name;
    QString m_description;
    bool m_isPublic = false;
    bool m_isSaving = false;
    QString m_saveError;
};
