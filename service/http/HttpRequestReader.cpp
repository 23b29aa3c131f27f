#include "HttpRequestReader.h"

#include <QIODevice>
#include <QUrl>

namespace {

constexpr qsizetype maxMethodBytes = 32;
constexpr qsizetype maxChunkLineBytes = 1024;

bool isTokenChar(char c)
{
    static constexpr QByteArrayView extra("!#$%&'*+-.^_`|~");
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || extra.contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Whether the start of a request can still become a method: a TLS hello or other binary
// bytes fail here at once instead of waiting for a head that never comes.
bool canStartRequestLine(QByteArrayView bytes)
{
    const qsizetype space = bytes.indexOf(' ');
    const QByteArrayView method = space < 0 ? bytes : bytes.first(space);
    if (method.size() > maxMethodBytes)
        return false;
    return std::all_of(method.begin(), method.end(), isTokenChar);
}

QList<QByteArray> commaList(const QByteArray &value)
{
    QList<QByteArray> items;
    for (const QByteArray &item : value.split(','))
        items.append(item.trimmed().toLower());
    return items;
}

// "1234" as a length; nullopt for anything but decimal digits.
std::optional<qint64> decimalLength(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return text.toLongLong();
}

std::optional<qint64> chunkLength(QByteArray line)
{
    const qsizetype extension = line.indexOf(';');
    if (extension >= 0)
        line.truncate(extension);
    line = line.trimmed();
    if (line.isEmpty() || line.size() > 15 || !std::all_of(line.begin(), line.end(), [](char c) { return std::isxdigit(uchar(c)); }))
        return std::nullopt;
    return line.toLongLong(nullptr, 16);
}

} // namespace

void HttpRequestReader::reset()
{
    *this = HttpRequestReader(m_limits);
}

HttpRequestReader::Step HttpRequestReader::advance(QIODevice &device)
{
    switch (m_phase) {
    case Phase::head: return readHead(device);
    case Phase::lengthBody: return readBody(device);
    case Phase::done: return Step::complete;
    default: return readChunked(device);
    }
}

HttpRequestReader::Step HttpRequestReader::fail(int status, const QString &message)
{
    m_failureStatus = status;
    m_failureMessage = message;
    m_keepAlive = false;
    return Step::failed;
}

HttpRequestReader::Step HttpRequestReader::readHead(QIODevice &device)
{
    // Empty lines before a request are allowed (a client may end a body with an extra CRLF).
    while (!m_started && device.bytesAvailable() > 0) {
        char c = 0;
        device.peek(&c, 1);
        if (c != '\r' && c != '\n')
            m_started = true;
        else
            device.skip(1);
    }
    if (!m_started)
        return Step::needMore;
    const QByteArray bytes = device.peek(m_limits.maxHeadBytes);
    if (!canStartRequestLine(bytes))
        return fail(400, QStringLiteral("This is not an HTTP request."));
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0) {
        if (bytes.size() >= m_limits.maxHeadBytes)
            return fail(431, QStringLiteral("The request head is too large."));
        return Step::needMore;
    }
    const Step parsed = parseHead(bytes.left(end));
    if (parsed != Step::headComplete)
        return parsed;
    device.skip(end + 4);
    return planBody();
}

HttpRequestReader::Step HttpRequestReader::parseHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.first().chopped(lines.first().endsWith('\r') ? 1 : 0).split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]))
        return fail(400, QStringLiteral("The request line is malformed."));
    m_version = requestLine[2];
    if (m_version != "HTTP/1.1" && m_version != "HTTP/1.0")
        return fail(505, QStringLiteral("Only HTTP/1.0 and HTTP/1.1 are spoken here."));
    m_keepAlive = m_version == "HTTP/1.1";

    QByteArray target = requestLine[1];
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    if (!target.startsWith('/') && target != "*")
        return fail(400, QStringLiteral("The request target is malformed."));
    if (const qsizetype fragment = target.indexOf('#'); fragment >= 0)
        target.truncate(fragment);
    const qsizetype question = target.indexOf('?');
    QUrl url;
    url.setPath(QString::fromUtf8(question < 0 ? target : target.left(question)), QUrl::TolerantMode);
    if (question >= 0)
        url.setQuery(QString::fromUtf8(target.mid(question + 1)), QUrl::TolerantMode);
    m_request.method = requestLine[0];
    m_request.path = url.path(QUrl::FullyDecoded);
    m_request.rawPath = url.path(QUrl::FullyEncoded).toUtf8();
    m_request.rawQuery = url.query(QUrl::FullyEncoded).toUtf8();

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        // Folded lines (starting with white space) are obsolete and a smuggling risk.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
            return fail(400, QStringLiteral("A request header is malformed."));
        m_request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    const QList<QByteArray> connection = commaList(m_request.header("connection"));
    if (connection.contains("close"))
        m_keepAlive = false;
    else if (connection.contains("keep-alive"))
        m_keepAlive = true;
    if (commaList(m_request.header("upgrade")).contains("websocket"))
        return Step::upgrade;
    return Step::headComplete;
}

HttpRequestReader::Step HttpRequestReader::planBody()
{
    std::optional<qint64> length = 0;
    QByteArray transferEncoding;
    bool hasLength = false;
    for (const auto &[name, value] : m_request.headers) {
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            const std::optional<qint64> given = decimalLength(value);
            if (!given || (hasLength && given != length))
                return fail(400, QStringLiteral("The Content-Length header is malformed."));
            length = given;
            hasLength = true;
        } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            transferEncoding += (transferEncoding.isEmpty() ? "" : ",") + value;
        }
    }
    const bool chunked = !transferEncoding.isEmpty();
    if (chunked && hasLength)
        return fail(400, QStringLiteral("A request has either a Content-Length or a Transfer-Encoding, not both."));
    if (chunked && commaList(transferEncoding) != QList<QByteArray>{"chunked"})
        return fail(501, QStringLiteral("Only the chunked transfer coding is understood."));
    if (*length > m_limits.maxBodyBytes)
        return fail(413, QStringLiteral("The request body is larger than %1 bytes.").arg(m_limits.maxBodyBytes));
    m_expectsContinue = (chunked || *length > 0) && m_request.header("expect").toLower() == "100-continue";
    m_remaining = *length;
    m_phase = chunked ? Phase::chunkSize : *length > 0 ? Phase::lengthBody : Phase::done;
    return Step::headComplete;
}

bool HttpRequestReader::readRemaining(QIODevice &device)
{
    const QByteArray bytes = device.read(std::min(m_remaining, device.bytesAvailable()));
    m_request.body += bytes;
    m_remaining -= bytes.size();
    return m_remaining == 0;
}

HttpRequestReader::Step HttpRequestReader::readBody(QIODevice &device)
{
    if (!readRemaining(device))
        return Step::needMore;
    m_phase = Phase::done;
    return Step::complete;
}

HttpRequestReader::Step HttpRequestReader::readChunked(QIODevice &device)
{
    const QString malformed = QStringLiteral("The chunked request body is malformed.");
    while (m_phase != Phase::done) {
        if (m_phase == Phase::chunkData) {
            if (!readRemaining(device))
                return Step::needMore;
            m_phase = Phase::chunkDataEnd;
            continue;
        }
        if (m_phase == Phase::chunkDataEnd) {
            if (device.bytesAvailable() < 2)
                return Step::needMore;
            if (device.read(2) != "\r\n")
                return fail(400, malformed);
            m_phase = Phase::chunkSize;
            continue;
        }
        const qint64 lineLimit = m_phase == Phase::trailer ? m_limits.maxHeadBytes : maxChunkLineBytes;
        if (!device.canReadLine())
            return device.bytesAvailable() > lineLimit ? fail(400, malformed) : Step::needMore;
        const QByteArray line = device.readLine();
        if (line.size() > lineLimit || !line.endsWith("\r\n"))
            return fail(400, malformed);
        if (m_phase == Phase::trailer) {
            if (line == "\r\n")
                m_phase = Phase::done;
            continue;
        }
        const std::optional<qint64> size = chunkLength(line.chopped(2));
        if (!size)
            return fail(400, malformed);
        if (m_request.body.size() + *size > m_limits.maxBodyBytes)
            return fail(413, QStringLiteral("The request body is larger than %1 bytes.").arg(m_limits.maxBodyBytes));
        m_remaining = *size;
        m_phase = *size == 0 ? Phase::trailer : Phase::chunkData;
    }
    return Step::complete;
}
