/// @file scheme_check.cpp A server that speaks the other scheme than its address says.
#include "server/scheme_check.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QWebSocket>

SchemeCheck::SchemeCheck(QObject* parent) : QObject(parent)
{
    early_.setSingleShot(true);
    early_.setInterval(kEarlyMs);
    connect(&early_, &QTimer::timeout, this, &SchemeCheck::Ask);
    deadline_.setSingleShot(true);
    deadline_.setInterval(kAnswerMs);
    connect(&deadline_, &QTimer::timeout, this, [this] { Answer(false); });
}

QUrl SchemeCheck::OtherScheme(const QUrl& url)
{
    QUrl other = url;
    other.setScheme(url.scheme() == "wss" ? "ws" : "wss");
    return other;
}

void SchemeCheck::Opening(const QUrl& url)
{
    Stop();
    url_ = url;
    asked_ = false;
    awaited_ = false;
    if (url.scheme() == "wss")
        early_.start();
}

void SchemeCheck::Opened()
{
    Stop();
    asked_ = true;
}

bool SchemeCheck::Failed(QAbstractSocket::SocketError error)
{
    // What a wrong scheme looks like: a TLS server drops a plain handshake at once; a plain
    // server never answers a TLS hello and drops it after its own wait, or the hello fails.
    const bool tls = url_.scheme() == "wss";
    const bool explained =
        error == QAbstractSocket::RemoteHostClosedError ||
        (tls && (error == QAbstractSocket::SslHandshakeFailedError || error == QAbstractSocket::SslInternalError ||
                 error == QAbstractSocket::UnknownSocketError));
    if (asked_ || !explained || url_.port() < 0)
        return false;
    awaited_ = true;
    if (!asking_)
        Ask();
    return true;
}

void SchemeCheck::Ask()
{
    early_.stop();
    if (asking_ || asked_)
        return;
    asking_ = true;
    deadline_.start();
    const QString host = url_.host();
    const quint16 port = static_cast<quint16>(url_.port());
    if (url_.scheme() == "wss") {
        // A plain WebSocket handshake that comes through: the server has no TLS.
        plain_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        connect(plain_, &QWebSocket::connected, this, [this] { Answer(true); });
        connect(plain_, &QWebSocket::disconnected, this, [this] { Answer(false); });
        plain_->open(OtherScheme(url_));
    } else {
        // A TLS handshake that comes through, whoever the certificate names: the server speaks
        // TLS. Nothing is sent over it.
        tls_ = new QSslSocket(this);
        QSslConfiguration config = tls_->sslConfiguration();
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls_->setSslConfiguration(config);
        connect(tls_, &QSslSocket::encrypted, this, [this] { Answer(true); });
        connect(tls_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) { Answer(false); });
        connect(tls_, &QSslSocket::disconnected, this, [this] { Answer(false); });
        tls_->connectToHostEncrypted(host, port);
    }
}

void SchemeCheck::Answer(bool speaksOther)
{
    if (!asking_)
        return;
    Stop();
    asked_ = true;
    // An early "no" while the first attempt still runs is nobody's business.
    if (speaksOther || awaited_)
        emit Answered(speaksOther, OtherScheme(url_));
    awaited_ = false;
}

void SchemeCheck::Stop()
{
    early_.stop();
    deadline_.stop();
    asking_ = false;
    // The questions go later: this may run inside one of their own signals.
    if (tls_) {
        tls_->disconnect(this);
        tls_->abort();
        tls_->deleteLater();
        tls_ = nullptr;
    }
    if (plain_) {
        plain_->disconnect(this);
        plain_->abort();
        plain_->deleteLater();
        plain_ = nullptr;
    }
}
