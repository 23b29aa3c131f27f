#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Key symbols turned into the labels a Linux desktop shows: "⌘⇧U" → "Ctrl+Shift+U".
// In-app commands: ⌘ → Ctrl, ⌥ → Alt, ⇧ → Shift, ⌃ → Meta. The system-wide capture shortcut
// uses Super where the symbols have ⌘ (and Ctrl for ⌃). Modifiers come in one order (Super,
// Ctrl, Alt, Shift, Meta) whatever order the symbols use; named keys get their
// names (↩ → Return, ⎋ → Esc, ⌫ → Backspace, ⌦ → Del, ⇥ → Tab, ← → Left …), letters are
// upper-cased, other keys stay as written ("⌘," → "Ctrl+,").
class ShortcutText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ShortcutText(QObject *parent = nullptr);

    Q_INVOKABLE static QString label(const QString &symbols);
    Q_INVOKABLE static QString systemWideLabel(const QString &symbols);
    // Every shortcut written in symbols inside a sentence, turned into its label:
    // "Or paste one with ⌘V" → "Or paste one with Ctrl+V".
    Q_INVOKABLE static QString inText(const QString &text);
};
