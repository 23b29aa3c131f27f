#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The 20 built-in categories. A category is stored and sent as its display name.
class SampleCategory
{
public:
    enum Case : quint8 {
        navigation,
        cards,
        buttons,
        typography,
        forms,
        layout,
        icons,
        illustrations,
        colors,
        animation,
        charts,
        onboarding,
        modals,
        lists,
        tabs,
        maps,
        media,
        profiles,
        settings,
        empty,
    };

    constexpr SampleCategory(Case value)
        : m_case(value)
    {
    }

    Case value() const { return m_case; }
    // The display name: "Navigation", ..., "Empty States".
    QString rawValue() const;
    // The symbol name of its icon.
    QString icon() const;

    // The case whose display name equals `text` exactly (case-sensitive, no trimming).
    static std::optional<SampleCategory> fromRawValue(QStringView text);
    static const QList<SampleCategory> &allCases();

    // Maps free text (an AI suggestion, a row) onto one of the 20 display names; "Layout" for
    // anything it does not recognise.
    static QString normalizedName(const std::optional<QString> &text);

    friend bool operator==(SampleCategory, SampleCategory) = default;

private:
    Case m_case;
};

inline size_t qHash(SampleCategory category, size_t seed = 0)
{
    return qHash(category.rawValue(), seed);
}
