#include "JsonBody.h"

namespace {

constexpr char byteOrderMark[] = "\xef\xbb\xbf";

// `json` with every byte-order mark inside a string written as "\ufeff"; marks outside strings
// are left for the parser.
QByteArray escapeMarks(const QByteArray &json)
{
    QByteArray out;
    out.reserve(json.size() + 8);
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString && c == '\\' && i + 1 < json.size()) {
            out.append(c).append(json[++i]);
            continue;
        }
        if (c == '"')
            inString = !inString;
        if (inString && QByteArrayView(json).sliced(i).startsWith(byteOrderMark)) {
            out.append("\\ufeff");
            i += 2;
            continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace

namespace JsonBody {

QJsonDocument parse(const QByteArray &json, QJsonParseError *error)
{
    if (!json.contains(byteOrderMark))
        return QJsonDocument::fromJson(json, error);
    return QJsonDocument::fromJson(escapeMarks(json), error);
}

} // namespace JsonBody
