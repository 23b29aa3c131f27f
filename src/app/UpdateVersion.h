#pragma once

#include <QString>
#include <QVersionNumber>

// A release's version text: dot-separated numbers with an optional pre-release part after "-"
// ("1.10.0-beta.2") and optional build information after "+", which is ignored. Versions order
// by their numbers (1.10 after 1.9, 1.2 equal to 1.2.0), and a pre-release comes before the
// release of the same numbers; pre-release parts order field by field, numbers numerically and
// below words, a shorter list of equal fields first.
class UpdateVersion
{
public:
    static UpdateVersion parse(const QString &text);

    bool isValid() const { return m_valid; }
    // Negative, zero or positive as `a` is older than, as new as or newer than `b`.
    static int compare(const UpdateVersion &a, const UpdateVersion &b);

private:
    bool m_valid = false;
    QVersionNumber m_numbers; // without trailing zeros
    QString m_preRelease;
};
