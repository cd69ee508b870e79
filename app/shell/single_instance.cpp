// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_instance.h"

#include "messages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace morvane {

namespace {

// A message is this tag, the path's length as 4 bytes big-endian, and the
// path; the running game answers with the tag once it has the whole path.
constexpr QByteArrayView Tag("MRVN");
constexpr qsizetype HeaderBytes = 8;

// More peers at once than any number of starts would open; the rest are
// turned away so that a stranger cannot use up the game's file handles.
constexpr int MaxPeers = 16;

// How long the running game waits for an answer on a socket file before it
// takes the file for a crashed game's leftover.
constexpr int ProbeWaitMs = 500;

std::string WithSeparator(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// The directory as every start names it, whatever link or relative path
// led there; it may not exist yet.
std::string CanonicalDir(const std::string& dataDir)
{
    std::string dir = dataDir;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::error_code error;
    const auto absolute = std::filesystem::absolute(dir, error);
    if (error)
        return dir;
    const auto canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.string() : canonical.string();
}

int Remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(deadline.remainingTime());
}

QByteArray Message(const std::string& path)
{
    QByteArray message(Tag.data(), Tag.size());
    char length[4];
    qToBigEndian(static_cast<quint32>(path.size()), length);
    message.append(length, sizeof length);
    message.append(path.data(), static_cast<qsizetype>(path.size()));
    return message;
}

// After a failed connection: true when no process listens there at all, as
// opposed to one that is there but does not take the connection in time.
bool NobodyThere(const QLocalSocket& socket)
{
    return socket.error() == QLocalSocket::ServerNotFoundError ||
           socket.error() == QLocalSocket::ConnectionRefusedError;
}

// The desktop's directory for this user's sockets, $XDG_RUNTIME_DIR, when
// it is set and is what it must be: an absolute path to a directory of this
// user that only this user may enter (mode 0700). Empty otherwise, and the
// socket goes to the temporary directory: a socket in a directory others
// may write could be replaced by a stranger's.
QByteArray PrivateRuntimeDir()
{
    const QByteArray dir = QFile::encodeName(QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    struct stat st {};
    if (!dir.startsWith('/') || ::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid() || (st.st_mode & 07777) != S_IRWXU)
        return {};
    return dir;
}

enum class Received { More, Garbage, Whole };

// Judges what a peer has sent so far; `wanted` is how many bytes the whole
// message has, as far as known yet.
Received Judge(const QByteArray& received, qsizetype& wanted)
{
    if (!Tag.startsWith(QByteArrayView(received).first(std::min(received.size(), Tag.size()))))
        return Received::Garbage;
    wanted = HeaderBytes;
    if (received.size() < HeaderBytes)
        return Received::More;
    const quint32 length = qFromBigEndian<quint32>(received.constData() + Tag.size());
    if (length > MaxHandOverBytes)
        return Received::Garbage;
    wanted = HeaderBytes + static_cast<qsizetype>(length);
    return received.size() < wanted ? Received::More : Received::Whole;
}

} // namespace

std::string InstanceSocketPath(const std::string& dataDir)
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(CanonicalDir(dataDir)), QCryptographicHash::Sha256);
    const QByteArray name = "morvane-" + QByteArray::number(::getuid()) + '-' + hash.toHex().left(16);
    // Qt 6.4 listens on no path of more than sizeof(sun_path) - 2 bytes.
    const auto fits = [&name](const QByteArray& dir) {
        return static_cast<std::size_t>(dir.size() + 1 + name.size()) <= sizeof(sockaddr_un::sun_path) - 2;
    };
    QByteArray dir = PrivateRuntimeDir();
    if (dir.isEmpty() || !fits(dir))
        dir = QFile::encodeName(QDir::cleanPath(QDir::tempPath()));
    // A temporary directory too long for a socket's address gives way to
    // /tmp, which every start of this user then agrees on as well.
    if (!fits(dir))
        dir = "/tmp";
    return (dir + '/' + name).toStdString();
}

DataDirLock::DataDirLock(const std::string& dataDir)
    : dataDir_(WithSeparator(dataDir)), path_(dataDir_ + "Morvane.lock"),
      file_(std::make_unique<QLockFile>(QFile::decodeName(QByteArray::fromStdString(path_))))
{
    // A game may run for days: only a holder that is gone makes a lock stale.
    file_->setStaleLockTime(0);
}

DataDirLock::~DataDirLock() = default;

bool DataDirLock::Held() const
{
    return file_->isLocked();
}

Refusal DataDirLock::TryLock()
{
    if (file_->isLocked())
        return std::nullopt;
    heldElsewhere_ = false;
    std::error_code made;
    std::filesystem::create_directories(dataDir_, made);

    // QLockFile takes over a lock whose process is gone by itself. A file
    // it cannot read is a lock its writer died before filling in; removing
    // it fails while a living holder keeps the file's native lock.
    if (file_->tryLock(0))
        return std::nullopt;
    if (file_->error() == QLockFile::LockFailedError && !file_->getLockInfo(nullptr, nullptr, nullptr) &&
        file_->removeStaleLockFile() && file_->tryLock(0))
        return std::nullopt;

    if (file_->error() == QLockFile::LockFailedError) {
        heldElsewhere_ = true;
        qint64 pid = 0;
        QString host;
        QString app;
        if (file_->getLockInfo(&pid, &host, &app))
            return message::LockHeldBy(app.toStdString(), pid, host.toStdString(), path_);
        return message::LockHeld(path_);
    }
    std::string reason;
    if (made)
        reason = made.message();
    else if (::access(dataDir_.c_str(), W_OK) != 0)
        reason = std::generic_category().message(errno);
    else
        reason = QCoreApplication::translate("SingleInstance", "the file system refused it").toStdString();
    return message::CannotMakeLock(path_, reason);
}

HandOver HandTo(const std::string& dataDir, const std::string& path, std::chrono::milliseconds answerWait)
{
    if (path.size() > MaxHandOverBytes)
        return HandOver::Unreachable;
    const QDeadlineTimer deadline(answerWait);
    QLocalSocket socket;
    socket.connectToServer(QFile::decodeName(QByteArray::fromStdString(InstanceSocketPath(dataDir))));
    if (!socket.waitForConnected(Remaining(deadline)))
        return NobodyThere(socket) ? HandOver::NoGame : HandOver::Unreachable;
    socket.write(Message(path));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(Remaining(deadline)))
            return HandOver::Unreachable;
    QByteArray answer;
    while (answer.size() < Tag.size()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(Remaining(deadline)))
            return HandOver::Unreachable;
        answer += socket.read(Tag.size() - answer.size());
    }
    return QByteArrayView(answer) == Tag ? HandOver::Delivered : HandOver::Unreachable;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

InstanceServer::~InstanceServer() = default;

Refusal InstanceServer::Listen(const std::string& dataDir)
{
    server_.close();
    const std::string path = InstanceSocketPath(dataDir);
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(ProbeWaitMs))
        return message::AnotherProgramListens(path);
    if (!NobodyThere(probe))
        return message::CannotTakeOverSocket(path, probe.errorString().toStdString());
    QLocalServer::removeServer(name);
    if (server_.listen(name))
        return std::nullopt;
    return message::CannotListen(path, server_.errorString().toStdString());
}

void InstanceServer::Accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Owned by this object rather than the server, so that no peer
        // outlives the connections that refer to this object.
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto drop = [socket] {
            socket->abort();
            socket->deleteLater();
        };
        if (findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size() > MaxPeers) {
            drop();
            continue;
        }
        // Qt then reads no more from the system than a whole message.
        socket->setReadBufferSize(HeaderBytes + static_cast<qsizetype>(MaxHandOverBytes));
        auto* stall = new QTimer(socket);
        stall->setSingleShot(true);
        connect(stall, &QTimer::timeout, socket, drop);
        stall->start(stall_);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, stall, received, drop] {
            qsizetype wanted = HeaderBytes;
            for (;;) {
                switch (Judge(*received, wanted)) {
                case Received::Garbage:
                    drop();
                    return;
                case Received::More:
                    if (socket->bytesAvailable() == 0)
                        return;
                    *received += socket->read(wanted - received->size());
                    continue;
                case Received::Whole:
                    socket->disconnect(this);
                    stall->stop();
                    socket->write(Tag.data(), Tag.size());
                    socket->flush();
                    socket->disconnectFromServer();
                    emit handedOver(received->sliced(HeaderBytes).toStdString());
                    return;
                }
            }
        });
    }
}

StartDecision DecideStart(const std::string& dataDir, const std::string& argument, StartPatience patience)
{
    StartDecision decision;
    auto lock = std::make_unique<DataDirLock>(dataDir);
    const QDeadlineTimer connecting(patience.connect);
    for (;;) {
        const Refusal held = lock->TryLock();
        if (!held) {
            decision.role = StartDecision::Role::Running;
            decision.server = std::make_unique<InstanceServer>();
            decision.why = decision.server->Listen(dataDir);
            decision.lock = std::move(lock);
            return decision;
        }
        if (!lock->HeldElsewhere()) {
            decision.why = message::WritesNothing(*held);
            return decision;
        }
        if (argument.size() > MaxHandOverBytes) {
            decision.why = message::PathTooLongToHand(*held, argument.size());
            return decision;
        }
        switch (HandTo(dataDir, argument, patience.answer)) {
        case HandOver::Delivered:
            decision.role = StartDecision::Role::HandedOver;
            return decision;
        case HandOver::Unreachable:
            decision.why = message::HolderDidNotAnswer(*held);
            return decision;
        case HandOver::NoGame:
            break;
        }
        // The holder may still be setting up its server, or may have just
        // ended, leaving the lock free on the next round.
        if (connecting.hasExpired()) {
            decision.why = message::HolderDoesNotListen(*held);
            return decision;
        }
        QThread::msleep(50);
    }
}

} // namespace morvane
