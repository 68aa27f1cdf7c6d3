/// @file scheme_check.h The players' side: a server that speaks the other scheme than its address
/// says (ws:// at a TLS port, wss:// at a plain one) is told at once instead of being waited for,
/// since no new attempt would ever reach it.
#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QSslSocket;
class QWebSocket;

class SchemeCheck : public QObject {
    Q_OBJECT

public:
    /// A wss:// handshake not through after this long has the plain scheme asked beside it: a
    /// plain server would only drop it after its own handshake wait.
    static constexpr int kEarlyMs = 2000;
    /// The other scheme's answer is waited for this long.
    static constexpr int kAnswerMs = 5000;

    explicit SchemeCheck(QObject* parent = nullptr);

    /// A connection to `url` is being opened.
    void Opening(const QUrl& url);
    /// It came up: nothing to ask.
    void Opened();
    /// It failed before it came up. True when a wrong scheme can explain the failure: the other
    /// scheme is asked (or already being asked), and Answered follows; the caller waits for it
    /// before trying again. False for any other failure, and when this attempt was asked about.
    bool Failed(QAbstractSocket::SocketError error);
    /// Whether an answer is awaited that the caller waits for.
    bool Awaited() const { return asking_ && awaited_; }
    /// The address with the other scheme.
    static QUrl OtherScheme(const QUrl& url);

signals:
    /// `speaksOther`: the server answers at the same address over the other scheme, `other`.
    /// A "no" is told only to a caller that waits for it (Failed returned true).
    void Answered(bool speaksOther, const QUrl& other);

private:
    void Ask();
    void Answer(bool speaksOther);
    void Stop();

    QUrl url_;
    QTimer early_;
    QTimer deadline_;
    QSslSocket* tls_ = nullptr;    ///< the TLS question (the address said ws://)
    QWebSocket* plain_ = nullptr;  ///< the plain question (the address said wss://)
    bool asking_ = false;
    bool asked_ = false;    ///< this attempt had its answer
    bool awaited_ = false;  ///< the caller waits for the answer
};
