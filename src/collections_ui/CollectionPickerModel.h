#pragma once

#include "CancelToken.h"
#include "Collection.h"
#include "SheetController.h"

#include <QCoroTask>
#include <QSet>
#include <QUuid>
#include <QVariantList>

// The picker sheet's state and flow: which of the signed-in user's collections hold one
// design. It loads the collections and the design's memberships together, lets rows be ticked
// and unticked, creates private collections inline, and saves the difference in one step (one
// upsert for the additions, then one delete per removal). `finished(didChange)` asks the sheet
// to report to its presenter and close; it is emitted at most once. A save or creation still
// running when the sheet goes away posts "libraryCollectionsDidChange" when it succeeds and
// touches nothing else.
class CollectionPickerModel : public SheetController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sampleId READ sampleId WRITE setSampleId NOTIFY sampleIdChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // [{id, name, countText}] in the order listed.
    Q_PROPERTY(QVariantList collections READ collections NOTIFY collectionsChanged)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    Q_PROPERTY(QString saveButtonTitle READ saveButtonTitle NOTIFY stateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isCreatingNew READ isCreatingNew NOTIFY stateChanged)
    Q_PROPERTY(QString newCollectionName READ newCollectionName WRITE setNewCollectionName NOTIFY stateChanged)
    Q_PROPERTY(bool isSubmittingNew READ isSubmittingNew NOTIFY stateChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY stateChanged)

public:
    explicit CollectionPickerModel(QObject *parent = nullptr);
    ~CollectionPickerModel() override;

    QString sampleId() const;
    void setSampleId(const QString &id);
    bool isLoading() const { return m_isLoading; }
    QVariantList collections() const;
    QStringList selectedIds() const;
    bool canSave() const;
    QString saveButtonTitle() const;
    bool isSaving() const { return m_isSaving; }
    QString errorMessage() const { return m_errorMessage; }
    bool isCreatingNew() const { return m_isCreatingNew; }
    QString newCollectionName() const { return m_newCollectionName; }
    void setNewCollectionName(const QString &name);
    bool isSubmittingNew() const { return m_isSubmittingNew; }
    bool canCreate() const;

    // The title of the save button for these sets.
    static QString saveButtonTitle(const QSet<QUuid> &selected, const QSet<QUuid> &initial);

    // Loads the collections and the design's memberships; the sheet calls it when it appears.
    Q_INVOKABLE void load();
    Q_INVOKABLE void toggle(const QString &collectionId);
    Q_INVOKABLE void openNewForm();
    Q_INVOKABLE void createNew();
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void sampleIdChanged();
    void stateChanged();
    void collectionsChanged();
    void finished(bool didChange);

private:
    using Self = QPointer<CollectionPickerModel>;
    using Service = QPointer<CollectionService>;

    static QCoro::Task<> loadAll(Self self, Service service, QUuid sampleId, CancelToken cancel);
    static QCoro::Task<> createCollection(Self self, Service service, QPointer<NotificationCenter> notifications,
                                          QString name);
    static QCoro::Task<> saveChanges(Self self, Service service, QPointer<NotificationCenter> notifications,
                                     QUuid sampleId, QList<QUuid> additions, QList<QUuid> removals);

    // The ids of `ids` in the order of the list, then the rest in a fixed order.
    QList<QUuid> inListOrder(const QSet<QUuid> &ids) const;
    void fail(const QString &message);
    void alertClosed(const QString &message) override;
    void finish(bool didChange);

    std::optional<QUuid> m_sampleId;
    QList<Collection> m_collections;
    QSet<QUuid> m_selected;
    QSet<QUuid> m_initial;
    bool m_isLoading = true;
    bool m_didChange = false;
    bool m_isSaving = false;
    QString m_errorMessage;
    bool m_isCreatingNew = false;
    QString m_newCollectionName;
    bool m_isSubmittingNew = false;
    bool m_hasFinished = false;
    CancelToken m_loadCancel;
};
