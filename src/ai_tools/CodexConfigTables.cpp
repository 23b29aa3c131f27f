#include "CodexConfigTables.h"

#include <optional>

namespace CodexConfigTables {
namespace {

bool isBareKeyChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'
           || c == u'-';
}

// One pass over the text, statement by statement. A statement it cannot read is skipped to
// the end of its line, so a broken line never hides the rest of the file.
class Scanner
{
public:
    Scanner(QStringView text, const QStringList &target)
        : m_text(text)
        , m_target(target)
    {
    }

    bool run()
    {
        if (at() == QChar(0xFEFF))
            ++m_pos;
        while (!atEnd() && !m_found)
            statement();
        return m_found;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar at(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }
    bool startsWith(QStringView token) const { return m_text.mid(m_pos).startsWith(token); }
    bool isLineEnd() const { return at() == u'\n' || at() == u'\r'; }

    void skipBlanks()
    {
        while (at() == u' ' || at() == u'\t')
            ++m_pos;
    }
    void skipLine()
    {
        while (!atEnd() && at() != u'\n')
            ++m_pos;
        if (!atEnd())
            ++m_pos;
    }
    // Inside arrays and inline tables: blanks, line ends and comments.
    void skipSpace()
    {
        for (;;) {
            skipBlanks();
            if (isLineEnd()) {
                ++m_pos;
            } else if (at() == u'#') {
                while (!atEnd() && at() != u'\n')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    void statement()
    {
        skipBlanks();
        if (atEnd())
            return;
        if (isLineEnd() || at() == u'#') {
            skipLine();
            return;
        }
        if (at() == u'[')
            header();
        else
            keyValue();
        skipLine();
    }

    void header()
    {
        const bool arrayOfTables = at(1) == u'[';
        m_pos += arrayOfTables ? 2 : 1;
        const std::optional<QStringList> path = keyPath();
        skipBlanks();
        const QStringView close = arrayOfTables ? u"]]" : u"]";
        if (!path || !startsWith(close))
            return;
        m_pos += close.size();
        m_table = *path;
        if (*path == m_target)
            m_found = true;
    }

    void keyValue()
    {
        const std::optional<QStringList> key = keyPath();
        skipBlanks();
        if (!key || at() != u'=')
            return;
        ++m_pos;
        skipBlanks();
        noteKey(m_table, *key);
        const QStringList full = m_table + *key;
        value(&full);
    }

    // `key` is set in the table `scope`: it defines the target when it reaches into it from a
    // table above.
    void noteKey(const QStringList &scope, const QStringList &key)
    {
        const QStringList full = scope + key;
        if (scope.size() < m_target.size() && full.size() >= m_target.size()
            && full.mid(0, m_target.size()) == m_target)
            m_found = true;
    }

    std::optional<QStringList> keyPath()
    {
        QStringList parts;
        for (;;) {
            skipBlanks();
            const std::optional<QString> part = simpleKey();
            if (!part)
                return std::nullopt;
            parts.append(*part);
            skipBlanks();
            if (at() != u'.')
                return parts;
            ++m_pos;
        }
    }

    std::optional<QString> simpleKey()
    {
        QString key;
        if (at() == u'"')
            return basicString(&key) ? std::optional(key) : std::nullopt;
        if (at() == u'\'')
            return literalString(&key) ? std::optional(key) : std::nullopt;
        const qsizetype start = m_pos;
        while (isBareKeyChar(at()))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_text.mid(start, m_pos - start).toString();
    }

    // `scope`: the full path of the key the value belongs to; null inside arrays, whose
    // inline tables are array elements rather than tables of the configuration.
    bool value(const QStringList *scope)
    {
        if (startsWith(u"\"\"\""))
            return multiLineString(u"\"\"\"", true);
        if (startsWith(u"'''"))
            return multiLineString(u"'''", false);
        if (at() == u'"')
            return basicString(nullptr);
        if (at() == u'\'')
            return literalString(nullptr);
        if (at() == u'[')
            return array();
        if (at() == u'{')
            return inlineTable(scope);
        const qsizetype start = m_pos;
        while (!atEnd() && !isLineEnd() && at() != u',' && at() != u']' && at() != u'}' && at() != u'#')
            ++m_pos;
        return m_pos > start;
    }

    bool array()
    {
        ++m_pos;
        for (;;) {
            skipSpace();
            if (at() == u']') {
                ++m_pos;
                return true;
            }
            if (atEnd() || !value(nullptr))
                return false;
            skipSpace();
            if (at() == u',')
                ++m_pos;
            else if (at() != u']')
                return false;
        }
    }

    bool inlineTable(const QStringList *scope)
    {
        ++m_pos;
        for (;;) {
            skipSpace();
            if (at() == u'}') {
                ++m_pos;
                return true;
            }
            const std::optional<QStringList> key = keyPath();
            skipBlanks();
            if (!key || at() != u'=')
                return false;
            ++m_pos;
            skipBlanks();
            QStringList inner;
            if (scope) {
                noteKey(*scope, *key);
                inner = *scope + *key;
            }
            if (!value(scope ? &inner : nullptr))
                return false;
            skipSpace();
            if (at() == u',')
                ++m_pos;
            else if (at() != u'}')
                return false;
        }
    }

    bool basicString(QString *out)
    {
        ++m_pos;
        for (;;) {
            if (atEnd() || isLineEnd())
                return false;
            const QChar c = at();
            ++m_pos;
            if (c == u'"')
                return true;
            if (c != u'\\') {
                if (out)
                    out->append(c);
                continue;
            }
            if (!escape(out))
                return false;
        }
    }

    // After a backslash: one escape of a basic string.
    bool escape(QString *out)
    {
        const QChar c = at();
        ++m_pos;
        static constexpr std::pair<char16_t, char16_t> simple[] = {
            {u'b', u'\b'}, {u't', u'\t'}, {u'n', u'\n'}, {u'f', u'\f'}, {u'r', u'\r'}, {u'"', u'"'}, {u'\\', u'\\'},
        };
        for (const auto &[letter, meaning] : simple) {
            if (c == QChar(letter)) {
                if (out)
                    out->append(QChar(meaning));
                return true;
            }
        }
        const int digits = c == u'u' ? 4 : c == u'U' ? 8 : 0;
        if (digits == 0 || m_pos + digits > m_text.size())
            return false;
        bool ok = false;
        const uint code = m_text.mid(m_pos, digits).toUInt(&ok, 16);
        if (!ok || code > 0x10FFFF)
            return false;
        m_pos += digits;
        if (out) {
            const char32_t point = code;
            out->append(QString::fromUcs4(&point, 1));
        }
        return true;
    }

    bool literalString(QString *out)
    {
        ++m_pos;
        const qsizetype start = m_pos;
        while (!atEnd() && !isLineEnd() && at() != u'\'')
            ++m_pos;
        if (at() != u'\'')
            return false;
        if (out)
            *out = m_text.mid(start, m_pos - start).toString();
        ++m_pos;
        return true;
    }

    bool multiLineString(QStringView delimiter, bool escapes)
    {
        m_pos += 3;
        while (!atEnd()) {
            if (escapes && at() == u'\\') {
                m_pos += 2;
                continue;
            }
            if (startsWith(delimiter)) {
                m_pos += 3;
                // Up to two quote characters right before the delimiter belong to the string.
                for (int extra = 0; extra < 2 && at() == delimiter[0]; ++extra)
                    ++m_pos;
                return true;
            }
            ++m_pos;
        }
        return false;
    }

    QStringView m_text;
    QStringList m_target;
    QStringList m_table;
    qsizetype m_pos = 0;
    bool m_found = false;
};

} // namespace

bool definesTable(QStringView tomlText, const QStringList &path)
{
    return !path.isEmpty() && Scanner(tomlText, path).run();
}

} // namespace CodexConfigTables
