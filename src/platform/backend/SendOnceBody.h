#pragma once

#include <QByteArray>
#include <QIODevice>

// The body of a request that must reach the server at most once.
//
// Qt's HTTP layer sends a request again on a new connection when the first connection breaks
// before an answer came, whatever the method; a write the server had already stored would then
// be stored twice. Before it sends again, Qt asks the body to start over. This body refuses that
// once Qt has begun reading it, so the reply fails with QNetworkReply::ContentReSendError
// instead. Not a QBuffer on purpose: Qt reads a QBuffer's bytes directly and never asks it.
class SendOnceBody final : public QIODevice
{
public:
    explicit SendOnceBody(QByteArray data, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }
    bool reset() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_data;
    bool m_readStarted = false;
};
