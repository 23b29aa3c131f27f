#include "RowRules.h"

#include "SchemaCatalog.h"

namespace {

RuleTerm own(const char *column)
{
    return {RuleTerm::Kind::Owner, QString::fromLatin1(column), {}, TableAction::Read};
}

RuleTerm flag(const char *column)
{
    return {RuleTerm::Kind::Flag, QString::fromLatin1(column), {}, TableAction::Read};
}

RuleTerm parent(const char *column, const char *table, TableAction action)
{
    return {RuleTerm::Kind::Parent, QString::fromLatin1(column), QString::fromLatin1(table), action};
}

RowRule anyOf(std::vector<std::vector<RuleTerm>> clauses)
{
    return RowRule{std::move(clauses)};
}

RowRule only(RuleTerm term)
{
    return RowRule{{{std::move(term)}}};
}

const RowRule nobody{};

// Rows that belong to one person through `column`, seen and changed by that person only.
TableRules privateTable(const char *table, const char *column = "user_id")
{
    return {QString::fromLatin1(table), only(own(column)), only(own(column)), only(own(column)), only(own(column))};
}

// The owner's rows, and those marked public readable by anyone.
TableRules publicWhenFlagged(const char *table, const char *flagColumn)
{
    return {QString::fromLatin1(table), anyOf({{own("user_id")}, {flag(flagColumn)}}), only(own("user_id")),
            only(own("user_id")), only(own("user_id"))};
}

std::vector<TableRules> makeRules()
{
    using A = TableAction;
    std::vector<TableRules> rules;
    // An account's profile row is made with the account; its owner edits it. Whether a username
    // is held is anyone's question.
    rules.push_back({QStringLiteral("profiles"), anyOf({{own("id")}, {flag("is_profile_public")}}), nobody,
                     only(own("id")), nobody, {QStringLiteral("username"), {QStringLiteral("id")}}});
    rules.push_back(publicWhenFlagged("samples", "is_public"));
    rules.push_back(publicWhenFlagged("collections", "is_public"));
    rules.push_back(publicWhenFlagged("portfolio_projects", "is_public"));
    // Who saved a design shows to others when the saver's profile is public and the design
    // is one they may see.
    rules.push_back({QStringLiteral("saves"),
                     anyOf({{own("user_id")}, {parent("user_id", "profiles", A::Read), parent("sample_id", "samples", A::Read)}}),
                     only(own("user_id")), only(own("user_id")), only(own("user_id"))});
    // Items belong to their collection: readable with it, changed by its owner.
    rules.push_back({QStringLiteral("collection_items"), only(parent("collection_id", "collections", A::Read)),
                     only(parent("collection_id", "collections", A::Update)),
                     only(parent("collection_id", "collections", A::Update)),
                     only(parent("collection_id", "collections", A::Update))});
    rules.push_back({QStringLiteral("portfolio_items"),
                     anyOf({{own("user_id")}, {flag("is_public"), parent("project_id", "portfolio_projects", A::Read)}}),
                     anyOf({{own("user_id"), parent("project_id", "portfolio_projects", A::Update)}}),
                     anyOf({{own("user_id"), parent("project_id", "portfolio_projects", A::Update)}}),
                     only(own("user_id"))});
    for (const char *table : {"projects", "design_ratings", "vorla_profiles", "vorla_profile_versions", "vorla_vectors",
                              "mcp_design_feedback", "vorla_feedback", "vorla_design_annotations", "vorla_interviews"})
        rules.push_back(privateTable(table));
    rules.push_back({QStringLiteral("vorla_interview_turns"), only(own("user_id")),
                     anyOf({{own("user_id"), parent("interview_id", "vorla_interviews", A::Update)}}),
                     anyOf({{own("user_id"), parent("interview_id", "vorla_interviews", A::Update)}}),
                     only(own("user_id"))});
    // A design's discussion is read by whoever may see the design; comments are never edited.
    rules.push_back({QStringLiteral("comments"), anyOf({{own("user_id")}, {parent("sample_id", "samples", A::Read)}}),
                     only(own("user_id")), nobody, only(own("user_id"))});
    rules.push_back({QStringLiteral("sample_views"), only(own("viewer_id")), only(own("viewer_id")), nobody, nobody});
    rules.push_back({QStringLiteral("follows"), anyOf({{own("follower_id")}, {own("following_id")}}),
                     only(own("follower_id")), nobody, only(own("follower_id"))});
    // Notifications are made by the service; their recipient reads, marks and removes them.
    rules.push_back({QStringLiteral("notifications"), only(own("recipient_id")), nobody, only(own("recipient_id")),
                     only(own("recipient_id"))});
    // Device registrations come in through the push endpoint, not as table writes.
    rules.push_back({QStringLiteral("device_tokens"), only(own("user_id")), nobody, nobody, nobody});
    return rules;
}

} // namespace

const RowRule &TableRules::rule(TableAction action) const
{
    switch (action) {
    case TableAction::Read: return read;
    case TableAction::Insert: return insert;
    case TableAction::Update: return update;
    case TableAction::Delete: return remove;
    }
    return read;
}

namespace RowRules {

const std::vector<TableRules> &all()
{
    static const std::vector<TableRules> rules = makeRules();
    return rules;
}

const TableRules *forTable(QStringView table)
{
    for (const TableRules &rules : all()) {
        if (rules.table == table)
            return &rules;
    }
    return nullptr;
}

QStringList tables()
{
    QStringList names;
    for (const TableRules &rules : all())
        names.append(rules.table);
    return names;
}

QString check(const SchemaCatalog &catalog)
{
    for (const TableRules &rules : all()) {
        const TableSchema *table = catalog.table(rules.table);
        if (!table)
            return QStringLiteral("no table %1").arg(rules.table);
        QStringList lookupColumns = rules.lookup.answers;
        lookupColumns.append(rules.lookup.key);
        for (const QString &column : std::as_const(lookupColumns)) {
            if (!column.isEmpty() && !table->column(column))
                return QStringLiteral("%1 has no column %2").arg(rules.table, column);
        }
        for (const TableAction action : {TableAction::Read, TableAction::Insert, TableAction::Update, TableAction::Delete}) {
            for (const auto &clause : rules.rule(action).anyOf) {
                for (const RuleTerm &term : clause) {
                    if (!table->column(term.column))
                        return QStringLiteral("%1 has no column %2").arg(rules.table, term.column);
                    if (term.kind == RuleTerm::Kind::Flag && table->column(term.column)->type != ColumnType::Boolean)
                        return QStringLiteral("%1.%2 is not a boolean").arg(rules.table, term.column);
                    const bool pointsAtParent = std::any_of(table->foreignKeys.begin(), table->foreignKeys.end(),
                                                            [&term](const ForeignKey &key) {
                                                                return key.column == term.column
                                                                       && key.referencedTable == term.parentTable;
                                                            });
                    if (term.kind == RuleTerm::Kind::Parent && (!pointsAtParent || !forTable(term.parentTable)))
                        return QStringLiteral("%1.%2 does not point at %3").arg(rules.table, term.column, term.parentTable);
                }
            }
        }
    }
    return {};
}

} // namespace RowRules
