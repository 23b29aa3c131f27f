// The query-string reader of the tables API: what it takes apart, and what it refuses.

#include "RestQueryParser.h"

#include <QTest>

namespace {

QString describe(const std::vector<SelectItem> &items);

QString describe(const SelectItem &item)
{
    switch (item.kind) {
    case SelectItem::Kind::Star: return QStringLiteral("*");
    case SelectItem::Kind::Column: return (item.alias.isEmpty() ? QString() : item.alias + QLatin1Char(':')) + item.name;
    case SelectItem::Kind::Embed:
        return (item.alias.isEmpty() ? QString() : item.alias + QLatin1Char(':')) + item.name
               + (item.hint.isEmpty() ? QString() : QLatin1Char('!') + item.hint) + (item.inner ? QStringLiteral("!inner") : QString())
               + QLatin1Char('(') + describe(item.children) + QLatin1Char(')');
    }
    return {};
}

QString describe(const std::vector<SelectItem> &items)
{
    QStringList parts;
    for (const SelectItem &item : items)
        parts.append(describe(item));
    return parts.join(QLatin1Char(','));
}

// "col op [value]" with the value in brackets so that its exact text shows; groups as or(…).
QString describe(const FilterNode &node)
{
    QString text = node.negated ? QStringLiteral("not ") : QString();
    if (node.kind == FilterNode::Kind::Condition) {
        const RestFilterCondition &c = node.condition;
        const QString value = c.op == QLatin1String("in") ? QLatin1Char('{') + c.values.join(QLatin1Char('|')) + QLatin1Char('}')
                                                          : QLatin1Char('[') + c.value + QLatin1Char(']');
        QString target = c.column;
        for (qsizetype i = 0; i < c.jsonPath.size(); ++i)
            target += (i + 1 == c.jsonPath.size() ? QStringLiteral("->>") : QStringLiteral("->")) + c.jsonPath[i];
        return text + target + QLatin1Char(' ') + c.op + QLatin1Char(' ') + value;
    }
    QStringList children;
    for (const FilterNode &child : node.children)
        children.append(describe(child));
    return text + (node.kind == FilterNode::Kind::And ? QStringLiteral("and(") : QStringLiteral("or("))
           + children.join(QStringLiteral("; ")) + QLatin1Char(')');
}

QString describe(const RestQuery &query)
{
    QStringList parts;
    if (query.hasSelect)
        parts.append(QStringLiteral("select=") + describe(query.select));
    for (const ScopedFilter &filter : query.filters)
        parts.append((filter.path.isEmpty() ? QString() : filter.path.join(QLatin1Char('.')) + QLatin1Char(':')) + describe(filter.node));
    for (const OrderTerm &term : query.order)
        parts.append(QStringLiteral("order=%1 %2%3").arg(term.column, term.ascending ? QStringLiteral("asc") : QStringLiteral("desc"),
                                                         !term.nullsFirst ? QString()
                                                         : *term.nullsFirst ? QStringLiteral(" nullsfirst")
                                                                            : QStringLiteral(" nullslast")));
    if (query.offset)
        parts.append(QStringLiteral("offset=%1").arg(*query.offset));
    if (query.limit)
        parts.append(QStringLiteral("limit=%1").arg(*query.limit));
    if (!query.onConflict.isEmpty())
        parts.append(QStringLiteral("on_conflict=") + query.onConflict.join(QLatin1Char('|')));
    if (query.columns)
        parts.append(QStringLiteral("columns=") + query.columns->join(QLatin1Char('|')));
    return parts.join(QStringLiteral(" ; "));
}

std::expected<RestQuery, ApiError> parse(const QByteArray &rawQuery)
{
    return RestQueryParser::parse(ServiceRequest::decodeForm(rawQuery));
}

} // namespace

class TestServiceQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatTheClientSends_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("expected");

        QTest::newRow("sync run columns, owner filter, page")
            << QByteArray("select=id,user_id,name&user_id=eq.0B3D7335-B428-4FB1-A55B-1BBA2315AFE2&order=id.asc&offset=500&limit=500")
            << "select=id,user_id,name ; user_id eq [0B3D7335-B428-4FB1-A55B-1BBA2315AFE2] ; order=id asc ; offset=500 ; limit=500";
        QTest::newRow("aliased embedding")
            << QByteArray("select=*,cover_sample:samples(id,screenshot_path,name)")
            << "select=*,cover_sample:samples(id,screenshot_path,name)";
        QTest::newRow("hinted inner embedding with nested embedding")
            << QByteArray("select=id,profiles!samples_user_id_profiles_fkey!inner(username,is_profile_public),"
                          "sample:samples(id,profiles(username))")
            << "select=id,profiles!samples_user_id_profiles_fkey!inner(username,is_profile_public),sample:samples(id,profiles(username))";
        QTest::newRow("quoted column names")
            << QByteArray("select=%22id%22,%22a%20b%22") << "select=id,a b";
        QTest::newRow("plain value keeps commas, parentheses and quotes")
            << QByteArray("name=eq.a%2Cb(c)%22d") << "name eq [a,b(c)\"d]";
        QTest::newRow("negation and is")
            << QByteArray("screenshot_path=not.is.NULL&is_public=is.true") << "not screenshot_path is [null] ; is_public is [true]";
        QTest::newRow("in list with quoted items")
            << QByteArray("id=in.(a,%22b%2Cc%22,%22d%5C%22e%22)") << "id in {a|b,c|d\"e}";
        QTest::newRow("empty in list") << QByteArray("id=in.()") << "id in {}";
        QTest::newRow("or with nested and, quoted values and not")
            << QByteArray("or=(owner_id.eq.1,and(a.gt.2,b.lt.%22x%2C)%22),c.not.in.(3,4),not.or(d.is.null))")
            << "or(owner_id eq [1]; and(a gt [2]; b lt [x,)]); not c in {3|4}; not or(d is [null]))";
        QTest::newRow("negated group key") << QByteArray("not.and=(a.eq.1,b.eq.2)") << "not and(a eq [1]; b eq [2])";
        QTest::newRow("filters on embedded resources")
            << QByteArray("samples.screenshot_path=not.is.null&samples.profiles.username=eq.ann&samples.or=(a.eq.1)")
            << "samples:not screenshot_path is [null] ; samples.profiles:username eq [ann] ; samples:or(a eq [1])";
        QTest::newRow("order with nulls")
            << QByteArray("order=saves_count.desc.nullslast,created_at.desc,id")
            << "order=saves_count desc nullslast ; order=created_at desc ; order=id asc";
        QTest::newRow("upsert items")
            << QByteArray("on_conflict=collection_id%2Csample_id&columns=%22collection_id%22,%22sample_id%22")
            << "on_conflict=collection_id|sample_id ; columns=collection_id|sample_id";
        QTest::newRow("like pattern with stars") << QByteArray("name=ilike.*Card*") << "name ilike [*Card*]";
        QTest::newRow("plus is a space") << QByteArray("name=eq.a+b") << "name eq [a b]";
        QTest::newRow("text paths into documents, alone and in a group")
            << QByteArray("or=(consent_snapshot-%3E%3Esave_archive.neq.false,consent_snapshot->>save_archive.is.null)"
                          "&image_metadata->size->>w=eq.10&samples.tokens_data->>%22a%20b%22=in.(x,y)")
            << "or(consent_snapshot->>save_archive neq [false]; consent_snapshot->>save_archive is [null]) ; "
               "image_metadata->size->>w eq [10] ; samples:tokens_data->>a b in {x|y}";
    }
    void readsWhatTheClientSends()
    {
        QFETCH(QByteArray, query);
        QFETCH(QString, expected);
        const std::expected<RestQuery, ApiError> parsed = parse(query);
        QVERIFY2(parsed.has_value(), qPrintable(parsed ? QString() : parsed.error().message));
        QCOMPARE(describe(*parsed), expected);
    }

    void refusesWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("message");

        QTest::newRow("unknown operator") << QByteArray("a=equals.1") << "failed to parse the filter on \"a\": unknown operator \"equals\"";
        QTest::newRow("operator without value") << QByteArray("a=eq") << "failed to parse the filter on \"a\": \"eq\" needs a value after a \".\"";
        QTest::newRow("no operator") << QByteArray("a=") << "failed to parse the filter on \"a\": an operator is missing";
        QTest::newRow("unsupported operator") << QByteArray("tags=cs.{a}") << "the operator \"cs\" is not supported by this service";
        QTest::newRow("operator modifier") << QByteArray("a=eq(any).{1,2}") << "the operator \"eq\" is not supported by this service";
        QTest::newRow("is with another word") << QByteArray("a=is.maybe") << "\"is\" takes null, true, false or unknown, not \"maybe\"";
        QTest::newRow("in without list") << QByteArray("a=in.1,2") << "an \"in\" filter needs a list in parentheses: in.(a,b)";
        QTest::newRow("unclosed in list") << QByteArray("a=in.(1,2") << "unexpected text in a list";
        QTest::newRow("text after in list") << QByteArray("a=in.(1)x") << "unexpected text after the filter on \"a\"";
        QTest::newRow("unterminated quote") << QByteArray("a=in.(%22x)") << "unterminated quoted item in a list";
        QTest::newRow("group without parentheses") << QByteArray("or=a.eq.1") << "a group needs its conditions in parentheses: or=(a.eq.1,b.eq.2)";
        QTest::newRow("group item without operator") << QByteArray("or=(a)") << "failed to parse the group item \"a\": expected column.operator.value";
        QTest::newRow("unclosed group") << QByteArray("or=(a.eq.1") << "unexpected text in a group";
        QTest::newRow("text after group") << QByteArray("or=(a.eq.1)b") << "unexpected text after a group";
        QTest::newRow("deep groups") << QByteArray("or=" + QByteArray("(and").repeated(20) + "(a.eq.1" + QByteArray(")").repeated(21))
                                     << "filter groups are nested more than 16 deep";
        QTest::newRow("cast") << QByteArray("select=id::text") << "casts (\"::\") are not supported by this service";
        QTest::newRow("json path") << QByteArray("select=tokens_data->colors") << "JSON paths (\"->\") are not supported by this service";
        QTest::newRow("spread") << QByteArray("select=...profiles(username)") << "spread embedding (\"...\") is not supported by this service";
        QTest::newRow("empty quoted name") << QByteArray("select=id,%22%22") << "failed to parse the select parameter";
        QTest::newRow("unclosed embedding") << QByteArray("select=id,samples(id") << "failed to parse the select parameter";
        QTest::newRow("hint without columns") << QByteArray("select=profiles!inner") << "\"profiles\" has an embedding hint but no column list";
        QTest::newRow("deep embedding") << QByteArray("select=" + QByteArray("a(").repeated(20) + "id" + QByteArray(")").repeated(20))
                                        << "embedded resources are nested more than 16 deep";
        QTest::newRow("negative limit") << QByteArray("limit=-1") << "\"limit\" must be a whole number of 0 or more";
        QTest::newRow("text offset") << QByteArray("offset=ten") << "\"offset\" must be a whole number of 0 or more";
        QTest::newRow("bad order direction") << QByteArray("order=id.up") << "failed to parse the order parameter: \"up\" is not asc, desc, nullsfirst or nullslast";
        QTest::newRow("embedded order") << QByteArray("samples.order=id") << "\"samples.order\" on an embedded resource is not supported by this service";
        QTest::newRow("empty path part") << QByteArray("a..b=eq.1") << "\"a..b\" is not a column name";
        QTest::newRow("json path ending in a document") << QByteArray("tokens_data->a=eq.1")
                                                        << "filters on \"tokens_data\" take a text path ending in \"->>\"";
        QTest::newRow("json path ending in a document in a group") << QByteArray("or=(tokens_data->a.eq.1)")
                                                                   << "filters on \"tokens_data\" take a text path ending in \"->>\"";
        QTest::newRow("json path after text") << QByteArray("tokens_data->>a->b=eq.1")
                                              << "the JSON path on \"tokens_data\" goes on after \"->>\"";
        QTest::newRow("json path without a key") << QByteArray("or=(tokens_data->>.eq.1)")
                                                 << "failed to parse the JSON path on \"tokens_data\"";
    }
    void refusesWhatItCannotRead()
    {
        QFETCH(QByteArray, query);
        QFETCH(QString, message);
        const std::expected<RestQuery, ApiError> parsed = parse(query);
        QVERIFY(!parsed.has_value());
        QCOMPARE(parsed.error().status, 400);
        QCOMPARE(parsed.error().code, QStringLiteral("PGRST100"));
        QCOMPARE(parsed.error().message, message);
    }
};

QTEST_GUILESS_MAIN(TestServiceQuery)
#include "tst_servicequery.moc"
