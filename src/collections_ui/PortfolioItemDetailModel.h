#pragma once

#include "LibraryService.h"
#include "NotificationCenter.h"
#include "PortfolioLibraryItem.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <qqmlintegration.h>

#include <optional>

// The portfolio item pane's state: the item with `itemID` among `items`, and the category
// picker, whose choices are saved at once through the library service. Showing an item sets
// the picker from the item without writing anything. One save runs at a time; a choice made
// meanwhile is saved when it ends (the latest choice wins). A save that fails puts the picker
// back to the item's stored category. `categoryUpdated()` follows every attempt.
class PortfolioItemDetailModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryService *libraryService READ libraryService WRITE setLibraryService NOTIFY libraryServiceChanged)
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)
    // A QVariant holding a QList<PortfolioLibraryItem>.
    Q_PROPERTY(QVariant items READ itemsValue WRITE setItems NOTIFY itemChanged)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY itemChanged)
    Q_PROPERTY(QString title READ title NOTIFY itemChanged)
    Q_PROPERTY(QString itemDescription READ itemDescription NOTIFY itemChanged)
    Q_PROPERTY(QUrl imageURL READ imageURL NOTIFY itemChanged)
    Q_PROPERTY(bool showsCategoryNote READ showsCategoryNote NOTIFY itemChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(bool isSavingCategory READ isSavingCategory NOTIFY isSavingCategoryChanged)
    Q_PROPERTY(QStringList categoryNames READ categoryNames CONSTANT)

public:
    explicit PortfolioItemDetailModel(QObject *parent = nullptr);

    static inline const QString categoryNote =
        QStringLiteral("This item needs a category to appear in filtered library views.");

    LibraryService *libraryService() const { return m_libraryService; }
    void setLibraryService(LibraryService *service);
    QString itemID() const;
    void setItemID(const QString &id);
    QVariant itemsValue() const { return QVariant::fromValue(m_items); }
    void setItems(const QVariant &items);
    void setItems(const QList<PortfolioLibraryItem> &items);

    const std::optional<PortfolioLibraryItem> &selectedItem() const { return m_item; }
    bool hasItem() const { return m_item.has_value(); }
    QString title() const;
    QString itemDescription() const;
    QUrl imageURL() const;
    bool showsCategoryNote() const;
    QString selectedCategory() const { return m_selectedCategory; }
    bool isSavingCategory() const { return m_saving.has_value(); }
    QStringList categoryNames() const;

    // The pane came on screen: the picker takes the item's category.
    Q_INVOKABLE void appear();
    // The user chose `category` in the picker.
    Q_INVOKABLE void choose(const QString &category);

Q_SIGNALS:
    void libraryServiceChanged();
    void itemIDChanged();
    void itemChanged();
    void selectedCategoryChanged();
    void isSavingCategoryChanged();
    void categoryUpdated();

private:
    struct Choice
    {
        QUuid itemID;
        QString category;
    };

    static QCoro::Task<> saveChoice(QPointer<PortfolioItemDetailModel> self, QPointer<LibraryService> service,
                                    Choice choice);
    void lookUp();
    void syncSelectedCategory();
    void setSelectedCategory(const QString &category);
    void startSave(const Choice &choice);
    void saveEnded(bool stored);

    QPointer<LibraryService> m_libraryService;
    std::optional<QUuid> m_itemID;
    QList<PortfolioLibraryItem> m_items;
    std::optional<PortfolioLibraryItem> m_item;
    QString m_selectedCategory = QStringLiteral("Layout");
    std::optional<Choice> m_saving;
    std::optional<Choice> m_pending;
};
