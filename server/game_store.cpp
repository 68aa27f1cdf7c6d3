/// @file game_store.cpp The server's games in a database.
#include "server/game_store.h"

#include <cstdio>
#include <limits>

#include <QDir>
#include <QObject>
#include <QSqlDriver>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSocketNotifier>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QVariant>

namespace {

bool Exec(QSqlQuery& q, QString& error)
{
    if (q.exec())
        return true;
    error = q.lastError().text();
    return false;
}

bool Exec(QSqlDatabase& db, const QString& sql, QString& error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    error = q.lastError().text() + " (" + sql + ")";
    return false;
}

}  // namespace

GameStore::GameStore() : connection_("tavrek-store-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

GameStore::~GameStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

namespace {

/// The name under which the servers sharing a PostgreSQL database tell each other of turns.
const char* kChannel = "tavrek_games";

/// Connecting again after the database was lost: this many tries, the first at once, then after
/// pauses that double from the first (0.1 + 0.2 + 0.4 + 0.8 + 1.6 s: a restarting database has
/// a few seconds; the players meanwhile hear "storage" and send their commands again).
inline constexpr int kConnectTries = 6;
inline constexpr int kFirstPauseMs = 100;
/// After tries that all failed, how long the next messages fail at once.
inline constexpr int kQuietMs = 2000;

/// The tables, in either database's words: `big` is the type of a whole number that may pass
/// 2^31 (a seed, a sequence number, seconds).
std::vector<QString> Tables(const QString& big)
{
    return {
        "CREATE TABLE IF NOT EXISTS games (id TEXT PRIMARY KEY, settings TEXT NOT NULL, seed " + big +
            " NOT NULL, invite_hash TEXT NOT NULL UNIQUE, invite_expires " + big +
            " NOT NULL, invite_used INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS seats (game TEXT NOT NULL REFERENCES games(id), seat INTEGER NOT NULL,"
        " token_hash TEXT NOT NULL, last_seq " +
            big + " NOT NULL, last_answer TEXT NOT NULL, PRIMARY KEY (game, seat))",
        "CREATE TABLE IF NOT EXISTS inputs (game TEXT NOT NULL REFERENCES games(id), n INTEGER NOT NULL,"
        " seat INTEGER NOT NULL, seq " +
            big + " NOT NULL, line TEXT NOT NULL, digest TEXT NOT NULL, PRIMARY KEY (game, n))",
        // The last guard against one command kept twice, whichever server ran it.
        "CREATE UNIQUE INDEX IF NOT EXISTS inputs_by_seq ON inputs (game, seat, seq)",
        "CREATE INDEX IF NOT EXISTS seats_by_token ON seats (token_hash)",
    };
}

}  // namespace

bool GameStore::Open(const QString& directory, QString& error)
{
    if (!QSqlDatabase::isDriverAvailable("QSQLITE")) {
        error = "Qt's SQLite driver is not installed (Debian: libqt6sql6-sqlite)";
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection_);
    db.setDatabaseName(QDir(directory).filePath("games.sqlite"));
    if (!db.open()) {
        error = db.lastError().text();
        return false;
    }
    // Write-ahead logging: a crash loses no committed command, readers never wait for the writer.
    std::vector<QString> setup = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"};
    for (const QString& sql : Tables("INTEGER"))
        setup.push_back(sql);
    for (const QString& sql : setup)
        if (!Exec(db, sql, error))
            return false;
    return true;
}

bool GameStore::Open(const DatabaseUrl& url, QString& error)
{
    if (!QSqlDatabase::isDriverAvailable("QPSQL")) {
        error = "Qt's PostgreSQL driver is not installed (Debian: libqt6sql6-psql)";
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection_);
    db.setHostName(url.Host);
    db.setPort(url.Port);
    db.setUserName(url.User);
    db.setDatabaseName(url.Name);
    db.setConnectOptions("connect_timeout=10;application_name=tavrek-server");
    if (!db.open()) {
        error = db.lastError().text().simplified();
        return false;
    }
    shared_ = true;
    if (!BeginSession(error))
        return false;
    // Servers starting together make the tables once: the first holds the lock, the others then
    // find them made.
    open_ = db.transaction();
    if (!open_) {
        error = db.lastError().text();
        return false;
    }
    // The notices of tables made already are no news.
    bool ok = Exec(db, "SET LOCAL client_min_messages = warning", error) &&
              Exec(db, "SELECT pg_advisory_xact_lock(7531)", error);
    for (const QString& sql : Tables("BIGINT"))
        ok = ok && Exec(db, sql, error);
    if (!Finish(ok, error))
        return false;
    // The driver, and with it this connection of its signal, stays when the connection is made
    // again.
    QObject::connect(db.driver(), &QSqlDriver::notification, db.driver(),
                     [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
                         // Our own commits were told to our own players already. The notice is
                         // handled once the driver has read all it holds: bringing the game up to
                         // date may find the connection gone and make it again, which must not
                         // happen under the driver's feet.
                         if (name == kChannel && source != QSqlDriver::SelfSource)
                             QTimer::singleShot(0, Db().driver(), [this, game = payload.toString()]() {
                                 if (heard_)
                                     heard_(game);
                             });
                     });
    return true;
}

bool GameStore::BeginSession(QString& error)
{
    QSqlDatabase db = Db();
    // A server that hangs while it holds a game stops only that game, and only for a while: the
    // others give up waiting with an error, and their players send their commands again.
    if (!Exec(db, "SET lock_timeout = '10s'", error))
        return false;
    if (!db.driver()->subscribeToNotification(kChannel)) {
        error = "cannot hear the other servers: " + db.driver()->lastError().text();
        return false;
    }
    // A database that goes away (restarted, the line cut) shows first on the socket its notices
    // come through: the connection is made again at once, between two messages, so the notices
    // of the meantime are not left to the next look around.
    for (QSocketNotifier* watch : db.driver()->findChildren<QSocketNotifier*>())
        QObject::connect(watch, &QSocketNotifier::activated, watch, [this, watch]() {
            if (!Lost())
                return;
            // The socket is closed already: not watched until the connection is made again.
            watch->setEnabled(false);
            QTimer::singleShot(0, Db().driver(), [this]() {
                QString why;
                if (!open_ && Lost() && !Reconnect(why))
                    std::fprintf(stderr, "tavrek-server: %s\n", qPrintable(why));
            });
        });
    return true;
}

void GameStore::OnNotice(std::function<void(const QString& game)> heard) { heard_ = std::move(heard); }

void GameStore::OnReconnect(std::function<void()> reconnected) { reconnected_ = std::move(reconnected); }

QSqlDatabase GameStore::Db() const
{
    // Never opened behind our back (as QSqlDatabase::database would): a connection made again
    // needs its session begun, which Reconnect does.
    return QSqlDatabase::database(connection_, false);
}

bool GameStore::Lost() const { return shared_ && !Db().isOpen(); }

bool GameStore::Connected(QString& error) { return !Lost() || Reconnect(error); }

bool GameStore::Reconnect(QString& error)
{
    open_ = false;
    if (failedAt_.isValid() && !failedAt_.hasExpired(kQuietMs)) {
        error = failure_;
        return false;
    }
    QSqlDatabase db = Db();
    int pause = kFirstPauseMs;
    for (int attempt = 1;; ++attempt) {
        // Closing drops the old connection's notices and its socket's watch with it.
        db.close();
        if (!db.open())
            error = db.lastError().text().simplified();
        else if (BeginSession(error))
            break;
        if (attempt == kConnectTries) {
            failure_ = "the database cannot be reached: " + error;
            error = failure_;
            failedAt_.start();
            db.close();
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(pause));
        pause *= 2;
    }
    failedAt_.invalidate();
    error.clear();
    if (reconnected_)
        reconnected_();
    return true;
}

bool GameStore::Finish(bool ok, QString& error)
{
    QSqlDatabase db = Db();
    open_ = false;
    if (ok && db.commit())
        return true;
    if (error.isEmpty())
        error = db.lastError().text();
    // A commit lost with the connection may have been kept or not: the caller reads the game
    // again, on a new connection.
    if (db.isOpen())
        db.rollback();
    return false;
}

void GameStore::Release()
{
    if (!open_)
        return;
    open_ = false;
    QSqlDatabase db = Db();
    if (db.isOpen())
        db.rollback();
}

bool GameStore::Read(const std::function<bool(QString&)>& read, QString& error)
{
    // Inside a change the read stands under the game's lock, which goes with the connection: it
    // is not made again elsewhere, the change fails as a whole (and End may make it again).
    if (open_)
        return read(error);
    if (!Connected(error))
        return false;
    if (read(error))
        return true;
    if (!Lost())
        return false;
    error.clear();
    return Reconnect(error) && read(error);
}

bool GameStore::Announce(const QString& id, QString& error)
{
    if (!shared_)
        return true;
    // Sent by PostgreSQL only when the change commits, and then to every other server listening.
    QSqlQuery q(Db());
    q.prepare("SELECT pg_notify(?, ?)");
    q.addBindValue(QString(kChannel));
    q.addBindValue(id);
    return Exec(q, error);
}

std::vector<QString> GameStore::GameIds(QString& error)
{
    std::vector<QString> ids;
    Read(
        [&](QString& why) {
            ids.clear();
            QSqlQuery q(Db());
            q.prepare("SELECT id FROM games ORDER BY id");
            if (!Exec(q, why))
                return false;
            while (q.next())
                ids.push_back(q.value(0).toString());
            return true;
        },
        error);
    return ids;
}

std::optional<StoredGame> GameStore::Load(const QString& id, QString& error)
{
    std::optional<StoredGame> found;
    // "No such game" is an answer, not a failure of the connection.
    QString missing;
    Read(
        [&](QString& why) {
            found.reset();
            missing.clear();
            StoredGame g;
            if (!LoadOnce(id, g, missing, why))
                return false;
            if (missing.isEmpty())
                found = std::move(g);
            return true;
        },
        error);
    if (!missing.isEmpty())
        error = missing;
    return found;
}

bool GameStore::LoadOnce(const QString& id, StoredGame& g, QString& missing, QString& error)
{
    QSqlDatabase db = Db();
    QSqlQuery q(db);
    q.prepare("SELECT settings, seed, invite_hash, invite_expires, invite_used FROM games WHERE id = ?");
    q.addBindValue(id);
    if (!Exec(q, error))
        return false;
    if (!q.next()) {
        missing = "there is no game " + id;
        return true;
    }
    g.Id = id;
    g.Settings = q.value(0).toString();
    g.Seed = static_cast<uint32_t>(q.value(1).toLongLong());
    g.InviteHash = q.value(2).toString();
    g.InviteExpires = q.value(3).toLongLong();
    g.InviteUsed = q.value(4).toInt() != 0;

    QSqlQuery seats(db);
    seats.prepare("SELECT seat, token_hash, last_seq, last_answer FROM seats WHERE game = ?");
    seats.addBindValue(id);
    if (!Exec(seats, error))
        return false;
    while (seats.next()) {
        const int seat = seats.value(0).toInt();
        if (seat != 1 && seat != 2)
            continue;
        g.Seats[seat - 1] = {seats.value(1).toString(), seats.value(2).toLongLong(), seats.value(3).toString()};
    }

    QSqlQuery inputs(db);
    inputs.prepare("SELECT seat, seq, line, digest FROM inputs WHERE game = ? ORDER BY n");
    inputs.addBindValue(id);
    if (!Exec(inputs, error))
        return false;
    while (inputs.next())
        g.Inputs.push_back({inputs.value(0).toInt(), inputs.value(1).toLongLong(), inputs.value(2).toString(),
                            inputs.value(3).toString()});
    return true;
}

std::optional<QString> GameStore::ReadOneText(const char* sql, const QString& key, QString& error)
{
    std::optional<QString> found;
    Read(
        [&](QString& why) {
            found.reset();
            QSqlQuery q(Db());
            q.prepare(sql);
            q.addBindValue(key);
            if (!Exec(q, why))
                return false;
            if (q.next())
                found = q.value(0).toString();
            return true;
        },
        error);
    return found;
}

std::optional<QString> GameStore::GameOfInvite(const QString& inviteHash, QString& error)
{
    return ReadOneText("SELECT id FROM games WHERE invite_hash = ?", inviteHash, error);
}

std::optional<QString> GameStore::GameOfHost(const QString& tokenHash, QString& error)
{
    return ReadOneText("SELECT game FROM seats WHERE token_hash = ? AND seat = 1 ORDER BY game LIMIT 1", tokenHash,
                       error);
}

std::vector<std::pair<QString, GameStore::Progress>> GameStore::Progresses(const std::vector<QString>& ids,
                                                                           QString& error)
{
    std::vector<std::pair<QString, Progress>> found;
    if (ids.empty())
        return found;
    QStringList marks;
    for (size_t i = 0; i < ids.size(); ++i)
        marks << "?";
    Read(
        [&](QString& why) {
            found.clear();
            QSqlQuery q(Db());
            q.prepare(
                "SELECT id, invite_used, (SELECT COALESCE(MAX(n), 0) FROM inputs WHERE game = games.id) FROM games"
                " WHERE id IN (" +
                marks.join(", ") + ")");
            for (const QString& id : ids)
                q.addBindValue(id);
            if (!Exec(q, why))
                return false;
            while (q.next())
                found.push_back({q.value(0).toString(), {q.value(2).toInt(), q.value(1).toInt() != 0}});
            return true;
        },
        error);
    return found;
}

bool GameStore::Create(const StoredGame& g, QString& error)
{
    if (!Connected(error))
        return false;
    for (int attempt = 1;; ++attempt) {
        const bool ok = CreateOnce(g, error);
        if (!ok && Lost() && attempt == 1) {
            // Lost before the commit went out: nothing was kept, the game is made once more.
            open_ = false;
            error.clear();
            if (!Reconnect(error))
                return false;
            continue;
        }
        return open_ ? Finish(ok, error) : false;
    }
}

bool GameStore::CreateOnce(const StoredGame& g, QString& error)
{
    QSqlDatabase db = Db();
    if (!db.transaction()) {
        error = db.lastError().text();
        return false;
    }
    open_ = true;
    QSqlQuery game(db);
    game.prepare(
        "INSERT INTO games (id, settings, seed, invite_hash, invite_expires, invite_used)"
        " VALUES (?, ?, ?, ?, ?, 0)");
    game.addBindValue(g.Id);
    game.addBindValue(g.Settings);
    game.addBindValue(static_cast<qint64>(g.Seed));
    game.addBindValue(g.InviteHash);
    game.addBindValue(g.InviteExpires);
    QSqlQuery seat(db);
    seat.prepare("INSERT INTO seats (game, seat, token_hash, last_seq, last_answer) VALUES (?, 1, ?, 0, '')");
    seat.addBindValue(g.Id);
    seat.addBindValue(g.Seats[0].TokenHash);
    return Exec(game, error) && Exec(seat, error);
}

GameLock GameStore::Lock(const QString& id, int knownInputs, GameNews& news, QString& error)
{
    Release();
    if (!Connected(error))
        return GameLock::Failed;
    const GameLock lock = LockOnce(id, knownInputs, news, error);
    if (lock != GameLock::Failed || !Lost())
        return lock;
    // Lost before anything was changed (the database restarted since the last message): the
    // same again on a new connection.
    error.clear();
    if (!Reconnect(error))
        return GameLock::Failed;
    return LockOnce(id, knownInputs, news, error);
}

GameLock GameStore::LockOnce(const QString& id, int knownInputs, GameNews& news, QString& error)
{
    QSqlDatabase db = Db();
    if (!db.transaction()) {
        error = db.lastError().text();
        return GameLock::Failed;
    }
    open_ = true;
    // The game's row, held until the change ends: every change of a game begins here, so the
    // servers sharing the database take a game's turns one after the other. (SQLite has one
    // server, whose changes follow each other anyway.)
    QSqlQuery game(db);
    game.prepare(QString("SELECT invite_hash, invite_expires, invite_used FROM games WHERE id = ?") +
                 (shared_ ? " FOR UPDATE" : ""));
    game.addBindValue(id);
    if (!Exec(game, error)) {
        Release();
        return GameLock::Failed;
    }
    if (!game.next()) {
        Release();
        return GameLock::NoGame;
    }
    news = {};
    news.InviteHash = game.value(0).toString();
    news.InviteExpires = game.value(1).toLongLong();
    news.InviteUsed = game.value(2).toInt() != 0;

    QSqlQuery seats(db);
    seats.prepare("SELECT seat, token_hash, last_seq, last_answer FROM seats WHERE game = ?");
    seats.addBindValue(id);
    QSqlQuery inputs(db);
    inputs.prepare("SELECT seat, seq, line, digest FROM inputs WHERE game = ? AND n > ? ORDER BY n");
    inputs.addBindValue(id);
    inputs.addBindValue(knownInputs);
    if (!Exec(seats, error) || !Exec(inputs, error)) {
        Release();
        return GameLock::Failed;
    }
    while (seats.next()) {
        const int seat = seats.value(0).toInt();
        if (seat == 1 || seat == 2)
            news.Seats[seat - 1] = {seats.value(1).toString(), seats.value(2).toLongLong(), seats.value(3).toString()};
    }
    while (inputs.next())
        news.Inputs.push_back({inputs.value(0).toInt(), inputs.value(1).toLongLong(), inputs.value(2).toString(),
                               inputs.value(3).toString()});
    return GameLock::Held;
}

bool GameStore::End(const QString& id, int knownInputs, const std::function<bool(const GameNews&)>& unchanged,
                    const std::function<bool(QString&)>& writes, QString& error)
{
    if (!open_) {
        error = "the game is not held (the database connection was lost)";
        return false;
    }
    const bool ok = writes(error);
    if (ok || !Lost())
        return Finish(ok, error);
    // Lost before the commit went out: the database kept nothing. Once more, under the game's
    // lock again, when nobody moved the game on meanwhile.
    open_ = false;
    const QString first = error;
    error.clear();
    GameNews news;
    if (!Reconnect(error))
        return false;
    if (LockOnce(id, knownInputs, news, error) != GameLock::Held) {
        Release();
        if (error.isEmpty())
            error = first;
        return false;
    }
    if (!unchanged(news)) {
        Release();
        error = first + " (and the game moved on meanwhile)";
        return false;
    }
    return Finish(writes(error), error);
}

namespace {

/// A change that checks what it changes itself (a conditional update) may be made again on any
/// state of the game.
bool AnyState(const GameNews&) { return true; }

/// No input is read with the lock: the change does not depend on them.
inline constexpr int kNoInputs = std::numeric_limits<int>::max();

}  // namespace

bool GameStore::RenewInvite(const QString& id, const QString& inviteHash, qint64 expires, QString& error)
{
    return End(
        id, kNoInputs, AnyState,
        [&](QString& why) {
            QSqlQuery q(Db());
            q.prepare("UPDATE games SET invite_hash = ?, invite_expires = ? WHERE id = ? AND invite_used = 0");
            q.addBindValue(inviteHash);
            q.addBindValue(expires);
            q.addBindValue(id);
            if (!Exec(q, why))
                return false;
            if (q.numRowsAffected() != 1) {
                why = "the invite was used already";
                return false;
            }
            return true;
        },
        error);
}

bool GameStore::TakeInvite(const QString& id, const QString& tokenHash, QString& error)
{
    return End(
        id, kNoInputs, AnyState,
        [&](QString& why) {
            QSqlDatabase db = Db();
            QSqlQuery take(db);
            take.prepare("UPDATE games SET invite_used = 1 WHERE id = ? AND invite_used = 0");
            take.addBindValue(id);
            if (!Exec(take, why))
                return false;
            if (take.numRowsAffected() != 1) {
                why = "the invite was used already";
                return false;
            }
            QSqlQuery seat(db);
            seat.prepare("INSERT INTO seats (game, seat, token_hash, last_seq, last_answer) VALUES (?, 2, ?, 0, '')");
            seat.addBindValue(id);
            seat.addBindValue(tokenHash);
            return Exec(seat, why) && Announce(id, why);
        },
        error);
}

bool GameStore::Commit(const QString& id, int seat, qint64 seq, const std::optional<StoredInput>& input,
                       int inputNumber, const QString& answer, bool tell, QString& error)
{
    // The command ran on the game of the inputs before it: made again only on that game.
    const auto unchanged = [&](const GameNews& news) {
        return news.Inputs.empty() && news.Seats[seat - 1].LastSeq < seq;
    };
    return End(
        id, inputNumber - 1, unchanged,
        [&](QString& why) {
            QSqlDatabase db = Db();
            if (input) {
                QSqlQuery in(db);
                in.prepare("INSERT INTO inputs (game, n, seat, seq, line, digest) VALUES (?, ?, ?, ?, ?, ?)");
                in.addBindValue(id);
                in.addBindValue(inputNumber);
                in.addBindValue(input->Seat);
                in.addBindValue(input->Seq);
                in.addBindValue(input->Line);
                // An empty text, not NULL: most commands end no month and carry no digest.
                in.addBindValue(input->Digest.isEmpty() ? QString("") : input->Digest);
                if (!Exec(in, why))
                    return false;
            }
            QSqlQuery last(db);
            last.prepare("UPDATE seats SET last_seq = ?, last_answer = ? WHERE game = ? AND seat = ?");
            last.addBindValue(seq);
            last.addBindValue(answer.isEmpty() ? QString("") : answer);
            last.addBindValue(id);
            last.addBindValue(seat);
            if (!Exec(last, why))
                return false;
            if (last.numRowsAffected() != 1) {
                why = "the seat is not in the database";
                return false;
            }
            return !tell || Announce(id, why);
        },
        error);
}
