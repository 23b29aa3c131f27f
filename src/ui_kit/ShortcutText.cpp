#include "ShortcutText.h"

#include <QHash>
#include <QStringList>

namespace {

enum Modifier { Ctrl = 1, Alt = 2, Shift = 4, Super = 8, Meta = 16 };

enum class Scope { InApp, SystemWide };

int modifierOf(QChar symbol, Scope scope)
{
    switch (symbol.unicode()) {
    case 0x2318: // ⌘
        return scope == Scope::InApp ? Ctrl : Super;
    case 0x2325: // ⌥
        return Alt;
    case 0x21E7: // ⇧
        return Shift;
    case 0x2303: // ⌃
        return scope == Scope::InApp ? Meta : Ctrl;
    }
    return 0;
}

const QHash<QString, QString> &keyNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("↩"), QStringLiteral("Return")}, {QStringLiteral("⏎"), QStringLiteral("Return")},
        {QStringLiteral("⌤"), QStringLiteral("Enter")},  {QStringLiteral("⎋"), QStringLiteral("Esc")},
        {QStringLiteral("⌫"), QStringLiteral("Backspace")}, {QStringLiteral("⌦"), QStringLiteral("Del")},
        {QStringLiteral("⇥"), QStringLiteral("Tab")},    {QStringLiteral("␣"), QStringLiteral("Space")},
        {QStringLiteral("←"), QStringLiteral("Left")},   {QStringLiteral("→"), QStringLiteral("Right")},
        {QStringLiteral("↑"), QStringLiteral("Up")},     {QStringLiteral("↓"), QStringLiteral("Down")},
        {QStringLiteral("↖"), QStringLiteral("Home")},   {QStringLiteral("↘"), QStringLiteral("End")},
        {QStringLiteral("⇞"), QStringLiteral("PgUp")},   {QStringLiteral("⇟"), QStringLiteral("PgDown")},
        {QStringLiteral("esc"), QStringLiteral("Esc")},  {QStringLiteral("space"), QStringLiteral("Space")},
        {QStringLiteral("return"), QStringLiteral("Return")}, {QStringLiteral("delete"), QStringLiteral("Del")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},
    };
    return names;
}

QString keyName(const QString &key)
{
    const QString trimmed = key.trimmed();
    const auto named = keyNames().constFind(trimmed.toLower());
    if (named != keyNames().constEnd())
        return named.value();
    return trimmed.size() == 1 ? trimmed.toUpper() : trimmed;
}

QString labelFor(const QString &symbols, Scope scope)
{
    int modifiers = 0;
    qsizetype i = 0;
    while (i < symbols.size()) {
        const int modifier = modifierOf(symbols.at(i), scope);
        if (modifier == 0 && !symbols.at(i).isSpace())
            break;
        modifiers |= modifier;
        ++i;
    }
    QStringList parts;
    for (const auto &[flag, name] : {std::pair{Super, "Super"}, std::pair{Ctrl, "Ctrl"}, std::pair{Alt, "Alt"},
                                     std::pair{Shift, "Shift"}, std::pair{Meta, "Meta"}}) {
        if (modifiers & flag)
            parts << QLatin1String(name);
    }
    const QString key = keyName(symbols.mid(i));
    if (!key.isEmpty())
        parts << key;
    return parts.join(QLatin1Char('+'));
}

// Symbols that name a key even without a modifier. Arrows are left alone there: in a sentence
// they are more often decoration ("Back ←") than keys.
bool isStandaloneKeySymbol(QChar c)
{
    return QStringView(u"↩⏎⌤⎋⌫⌦⇥").contains(c);
}

} // namespace

ShortcutText::ShortcutText(QObject *parent)
    : QObject(parent)
{
}

QString ShortcutText::label(const QString &symbols)
{
    return labelFor(symbols, Scope::InApp);
}

QString ShortcutText::systemWideLabel(const QString &symbols)
{
    return labelFor(symbols, Scope::SystemWide);
}

QString ShortcutText::inText(const QString &text)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i;
        while (j < text.size() && modifierOf(text.at(j), Scope::InApp) != 0)
            ++j;
        const bool hasModifiers = j > i;
        // The key: after modifiers one character that is no space, else a key symbol.
        if (j < text.size() && (hasModifiers ? !text.at(j).isSpace() : isStandaloneKeySymbol(text.at(j)))) {
            const qsizetype keyLength = text.at(j).isHighSurrogate() ? 2 : 1;
            result += label(text.mid(i, j - i + keyLength));
            i = j + keyLength;
        } else if (hasModifiers) {
            result += label(text.mid(i, j - i));
            i = j;
        } else {
            result += text.at(i);
            ++i;
        }
    }
    return result;
}
