#pragma once

#include <QList>
#include <QString>

#include <optional>

// Small text and counting rules shared by the insight steps.
namespace InsightLabels {

// Trimmed of spaces and tabs.
QString trimmed(const QString &text);
QString upperFirst(const QString &text);
// A token text trimmed and lower-cased; empty counts as absent.
std::optional<QString> clean(const std::optional<QString> &value);
// Runs of "-" and "_" become one space; trimmed, lower-cased, first character upper-cased.
QString displayLabel(const QString &value);
// The leading run of digits, "." and "-", read as a decimal number ("600 semibold" → 600).
std::optional<double> numericPrefix(const QString &text);
std::optional<double> median(QList<double> values);

struct LabelCount
{
    QString label;
    int count = 0;
};

// Distinct labels by count, highest first; equal counts keep the order of first appearance.
struct LabelShares
{
    int total = 0; // present labels
    QList<LabelCount> ordered;

    double shareOf(const LabelCount &entry) const { return double(entry.count) / total; }
};

// Absent labels are skipped.
LabelShares shares(const QList<std::optional<QString>> &labels);
// The leading label, when at least three values were seen and it holds 45 % of them.
std::optional<QString> dominant(const QList<std::optional<QString>> &labels);

} // namespace InsightLabels
