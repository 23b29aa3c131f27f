#include "SchemaShape.h"

#include "ColumnType.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The local service declares types as Postgres names them; the catalogs spell a few out.
QString hostedTypeName(const QString &declared)
{
    const std::optional<ColumnType> type = columnTypeFromDeclared(declared);
    return type ? postgresTypeName(*type) : declared.trimmed().toLower();
}

// "(now())" → "now()"; a boolean's 0/1 → false/true.
QString localDefault(QString value, const QString &type)
{
    while (value.startsWith(QLatin1Char('(')) && value.endsWith(QLatin1Char(')')))
        value = value.mid(1, value.size() - 2).trimmed();
    if (type == QLatin1String("boolean") && (value == QLatin1String("0") || value == QLatin1String("1")))
        return value == QLatin1String("1") ? QStringLiteral("true") : QStringLiteral("false");
    return value;
}

// "'general'::text" → "'general'".
QString hostedDefault(QString value)
{
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+(\\[\\])?$"));
    for (;;) {
        const QString shorter = QString(value).remove(cast);
        if (shorter == value)
            return value;
        value = shorter;
    }
}

QString columnFact(const QString &name, const QString &type, bool notNull, const QString &defaultValue)
{
    QString fact = QStringLiteral("column %1 %2").arg(name, type);
    if (notNull)
        fact += QStringLiteral(" not null");
    if (!defaultValue.isEmpty())
        fact += QStringLiteral(" default ") + defaultValue;
    return fact;
}

QString foreignKeyFact(const QString &columns, const QString &table, const QString &referenced, const QString &onDelete)
{
    return QStringLiteral("foreign key (%1) references %2 (%3) on delete %4").arg(columns, table, referenced, onDelete.toLower());
}

QString indexFact(const QString &name, const QString &columns, bool unique)
{
    return QStringLiteral("%1index %2 (%3)").arg(unique ? QStringLiteral("unique ") : QString(), name, columns);
}

bool run(QSqlQuery &query, const QString &sql, QString *error)
{
    if (query.exec(sql))
        return true;
    if (error->isEmpty())
        *error = sql.left(60) + QStringLiteral(": ") + query.lastError().text();
    return false;
}

QStringList sqliteColumns(const QSqlDatabase &db, const QString &table, QStringList &facts, QString *error)
{
    QSqlQuery query(db);
    QStringList order;
    QMap<int, QString> primary;
    if (!run(query, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), error))
        return order;
    while (query.next()) {
        const QString name = query.value(1).toString();
        const QString type = hostedTypeName(query.value(2).toString());
        const int primaryPosition = query.value(5).toInt();
        // SQLite lets a key column hold null unless told otherwise; Postgres never does.
        const bool notNull = query.value(3).toBool() || primaryPosition > 0;
        const QString defaultValue = query.value(4).isNull() ? QString() : localDefault(query.value(4).toString(), type);
        facts.append(columnFact(name, type, notNull, defaultValue));
        order.append(name);
        if (primaryPosition > 0)
            primary.insert(primaryPosition, name);
    }
    if (!primary.isEmpty())
        facts.append(QStringLiteral("primary key (%1)").arg(primary.values().join(QStringLiteral(", "))));
    return order;
}

void sqliteKeysAndIndexes(const QSqlDatabase &db, const QString &table, QStringList &facts, QString *error)
{
    QSqlQuery keys(db);
    if (run(keys, QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quoted(table)), error)) {
        while (keys.next()) {
            // The local service's accounts stand for the auth server's.
            QString referenced = keys.value(2).toString();
            if (referenced.startsWith(QLatin1String("auth_")))
                referenced = QStringLiteral("auth.") + referenced.mid(5);
            facts.append(foreignKeyFact(keys.value(3).toString(), referenced, keys.value(4).toString(), keys.value(6).toString()));
        }
    }
    QSqlQuery indexes(db);
    if (!run(indexes, QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)), error))
        return;
    while (indexes.next()) {
        const QString name = indexes.value(1).toString();
        const bool unique = indexes.value(2).toBool();
        const QString origin = indexes.value(3).toString();
        if (origin == QLatin1String("pk"))
            continue;
        QSqlQuery columns(db);
        QStringList names;
        if (run(columns, QStringLiteral("PRAGMA index_info(%1)").arg(quoted(name)), error)) {
            while (columns.next())
                names.append(columns.value(2).toString());
        }
        if (origin == QLatin1String("u"))
            facts.append(QStringLiteral("unique (%1)").arg(names.join(QStringLiteral(", "))));
        else
            facts.append(indexFact(name, names.join(QStringLiteral(", ")), unique));
    }
}

// "insert", "update" or "delete" from a trigger's CREATE statement.
QString sqliteTriggerEvent(const QString &sql)
{
    static const QRegularExpression event(QStringLiteral("\\b(INSERT|UPDATE|DELETE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return event.match(sql).captured(1).toLower();
}

QString hostedTriggerEvents(int type)
{
    QStringList events;
    if (type & 4)
        events.append(QStringLiteral("insert"));
    if (type & 8)
        events.append(QStringLiteral("delete"));
    if (type & 16)
        events.append(QStringLiteral("update"));
    return events.join(QStringLiteral(" or "));
}

QString hostedOnDelete(const QString &code)
{
    if (code == QLatin1String("c"))
        return QStringLiteral("cascade");
    if (code == QLatin1String("n"))
        return QStringLiteral("set null");
    if (code == QLatin1String("d"))
        return QStringLiteral("set default");
    if (code == QLatin1String("r"))
        return QStringLiteral("restrict");
    return QStringLiteral("no action");
}

// The names of a list of attribute numbers, in order: "a, b".
QString attributeNames(const char *numbers, const char *relation)
{
    return QStringLiteral("array_to_string(array(SELECT a.attname FROM unnest(%1) WITH ORDINALITY u(n, i)"
                          " JOIN pg_attribute a ON a.attrelid = %2 AND a.attnum = u.n ORDER BY u.i), ', ')")
        .arg(QLatin1String(numbers), QLatin1String(relation));
}

} // namespace

SchemaShape SchemaShape::fromSqlite(const QSqlDatabase &db, const QStringList &skippedPrefixes, QString *error)
{
    SchemaShape shape;
    QSqlQuery tables(db);
    if (!run(tables, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), error))
        return shape;
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        if (std::any_of(skippedPrefixes.begin(), skippedPrefixes.end(), [&](const QString &p) { return table.startsWith(p); }))
            continue;
        QStringList facts;
        const QStringList order = sqliteColumns(db, table, facts, error);
        facts.append(QStringLiteral("column order: ") + order.join(QStringLiteral(", ")));
        sqliteKeysAndIndexes(db, table, facts, error);
        shape.tables.insert(table, facts);
    }
    QSqlQuery triggers(db);
    if (run(triggers, QStringLiteral("SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'trigger'"), error)) {
        while (triggers.next()) {
            const QString table = triggers.value(0).toString();
            if (shape.tables.contains(table))
                shape.tables[table].append(
                    QStringLiteral("trigger %1 on %2").arg(triggers.value(1).toString(), sqliteTriggerEvent(triggers.value(2).toString())));
        }
    }
    for (QStringList &facts : shape.tables)
        facts.sort();
    return shape;
}

SchemaShape SchemaShape::fromPostgres(const QSqlDatabase &db, QString *error)
{
    SchemaShape shape;
    const QString publicTables = QStringLiteral(" JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = 'public' ");
    QSqlQuery columns(db);
    if (run(columns, QStringLiteral("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull,"
                                    " pg_get_expr(d.adbin, d.adrelid) FROM pg_class c") + publicTables
                         + QStringLiteral(" JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
                                          " LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum"
                                          " WHERE c.relkind = 'r' ORDER BY c.relname, a.attnum"),
            error)) {
        QMap<QString, QStringList> order;
        while (columns.next()) {
            const QString table = columns.value(0).toString();
            const QString defaultValue = columns.value(4).isNull() ? QString() : hostedDefault(columns.value(4).toString());
            shape.tables[table].append(columnFact(columns.value(1).toString(), columns.value(2).toString(),
                                                  columns.value(3).toBool(), defaultValue));
            order[table].append(columns.value(1).toString());
        }
        for (auto it = order.cbegin(); it != order.cend(); ++it)
            shape.tables[it.key()].append(QStringLiteral("column order: ") + it.value().join(QStringLiteral(", ")));
    }
    QSqlQuery keys(db);
    if (run(keys, QStringLiteral("SELECT c.relname, k.contype, %1,"
                                 " CASE WHEN r.nspname = 'public' THEN f.relname ELSE r.nspname || '.' || f.relname END,"
                                 " %2, k.confdeltype FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid")
                          .arg(attributeNames("k.conkey", "k.conrelid"), attributeNames("k.confkey", "k.confrelid"))
                      + publicTables
                      + QStringLiteral(" LEFT JOIN pg_class f ON f.oid = k.confrelid LEFT JOIN pg_namespace r ON r.oid = f.relnamespace"
                                       " WHERE k.contype IN ('p', 'u', 'f')"),
            error)) {
        while (keys.next()) {
            const QString type = keys.value(1).toString();
            QStringList &facts = shape.tables[keys.value(0).toString()];
            if (type == QLatin1String("p"))
                facts.append(QStringLiteral("primary key (%1)").arg(keys.value(2).toString()));
            else if (type == QLatin1String("u"))
                facts.append(QStringLiteral("unique (%1)").arg(keys.value(2).toString()));
            else
                facts.append(foreignKeyFact(keys.value(2).toString(), keys.value(3).toString(), keys.value(4).toString(),
                                            hostedOnDelete(keys.value(5).toString())));
        }
    }
    QSqlQuery indexes(db);
    if (run(indexes, QStringLiteral("SELECT c.relname, i.relname, %1, x.indisunique FROM pg_index x"
                                    " JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class c ON c.oid = x.indrelid")
                             .arg(attributeNames("x.indkey", "x.indrelid"))
                         + publicTables
                         + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid"
                                          " AND k.conrelid = x.indrelid AND k.contype IN ('p', 'u'))"),
            error)) {
        while (indexes.next())
            shape.tables[indexes.value(0).toString()].append(
                indexFact(indexes.value(1).toString(), indexes.value(2).toString(), indexes.value(3).toBool()));
    }
    QSqlQuery triggers(db);
    if (run(triggers, QStringLiteral("SELECT c.relname, t.tgname, t.tgtype FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid")
                          + publicTables + QStringLiteral(" WHERE NOT t.tgisinternal"),
            error)) {
        while (triggers.next())
            shape.tables[triggers.value(0).toString()].append(
                QStringLiteral("trigger %1 on %2").arg(triggers.value(1).toString(), hostedTriggerEvents(triggers.value(2).toInt())));
    }
    for (QStringList &facts : shape.tables)
        facts.sort();
    return shape;
}

QStringList SchemaShape::differences(const SchemaShape &local, const SchemaShape &hosted)
{
    QStringList lines;
    QStringList names = local.tables.keys() + hosted.tables.keys();
    names.removeDuplicates();
    names.sort();
    for (const QString &table : names) {
        if (!hosted.tables.contains(table)) {
            lines.append(QStringLiteral("%1: the hosted schema has no such table").arg(table));
            continue;
        }
        if (!local.tables.contains(table)) {
            lines.append(QStringLiteral("%1: the local service has no such table").arg(table));
            continue;
        }
        const QStringList &ours = local.tables[table];
        const QStringList &theirs = hosted.tables[table];
        for (const QString &fact : ours) {
            if (!theirs.contains(fact))
                lines.append(QStringLiteral("%1: only the local service has `%2`").arg(table, fact));
        }
        for (const QString &fact : theirs) {
            if (!ours.contains(fact))
                lines.append(QStringLiteral("%1: only the hosted schema has `%2`").arg(table, fact));
        }
    }
    return lines;
}
