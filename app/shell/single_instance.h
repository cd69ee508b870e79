// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game per data directory. The game that holds the directory's lock file
// is the only one that writes Morvane.ini, Last.Bmp and Records.txt there,
// and it listens on a local socket named after the directory; a later start
// hands its photo or folder to that game and ends without writing anything.
// Nothing here touches a window, so that the decision can be tested alone.

#include "refusal.h"

#include <QLocalServer>
#include <QObject>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

class QLockFile;

namespace morvane {

// The longest path, in bytes, that one start hands to another; anything a
// peer announces beyond it is garbage.
inline constexpr std::size_t MaxHandOverBytes = 64 * 1024;

// The local socket of a data directory: "morvane-<uid>-<hash>", the hash
// of the directory's canonical path, in $XDG_RUNTIME_DIR when that is set,
// is the user's own and only the user's (mode 0700), so that starts with
// different temporary directories still meet; else in the temporary
// directory (in /tmp when that one is too long). A hash rather than the
// path keeps it within the little more than 100 bytes a Unix socket's
// address can hold.
std::string InstanceSocketPath(const std::string& dataDir);

// The lock that makes its holder the data directory's one writer:
// "<dataDir>Morvane.lock", released when the object goes. A lock left by a
// game that crashed is taken over; the lock of a game that runs is never
// taken as stale, however long it has been held.
class DataDirLock {
public:
    explicit DataDirLock(const std::string& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Makes the data directory when it is missing and takes the lock.
    // Refused, in plain words, when another running process holds it (its
    // process and host) or the file system refuses the file (the system's
    // error).
    Refusal TryLock();
    bool Held() const;
    // After a refused TryLock: true when a running process holds the lock,
    // false when the file could not be made at all.
    bool HeldElsewhere() const { return heldElsewhere_; }
    const std::string& FilePath() const { return path_; }

private:
    std::string dataDir_;
    std::string path_;
    std::unique_ptr<QLockFile> file_;
    bool heldElsewhere_ = false;
};

// What became of a path handed to the running game.
enum class HandOver {
    Delivered,   // the running game acknowledged it
    NoGame,      // nobody listens on the data directory's socket
    Unreachable, // something listens but did not take the path in time
};

// How long a start waits for the running game to take a path it handed over.
inline constexpr std::chrono::milliseconds DefaultAnswerWait{2000};

// Hands a path (native bytes; empty asks the game only to come to the front)
// to the game that listens for the data directory. One attempt, bounded by
// answerWait from the start; a path longer than MaxHandOverBytes is never
// sent and counts as Unreachable. Needs no event loop, so it may run on
// any thread.
HandOver HandTo(const std::string& dataDir, const std::string& path,
                std::chrono::milliseconds answerWait = DefaultAnswerWait);

// The running game's end of the socket: receives the paths later starts
// hand over. A peer that sends anything but one well-formed message within
// the stall time, or announces more than MaxHandOverBytes, is dropped.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on the data directory's socket. A socket file nobody answers
    // on, left by a game that crashed, is removed first; one that answers is
    // left alone and the call is refused. Only the user may connect.
    Refusal Listen(const std::string& dataDir);
    bool Listening() const { return server_.isListening(); }

    // How long a peer may take to send its whole message.
    void SetStallTime(std::chrono::milliseconds stall) { stall_ = stall; }

signals:
    // A later start handed this path over (native bytes); empty: it only
    // asks the game to come to the front. Emitted after the start has been
    // told, so a handler may open a modal window.
    void handedOver(const std::string& path);

private:
    void Accept();

    QLocalServer server_;
    std::chrono::milliseconds stall_{2000};
};

// How long a start tries to reach a game that holds the lock: connecting
// while that game sets its server up, and then waiting for its answer.
struct StartPatience {
    std::chrono::milliseconds connect{2000};
    std::chrono::milliseconds answer = DefaultAnswerWait;
};

struct StartDecision {
    enum class Role {
        // This is the data directory's game: lock and server below.
        Running,
        // The argument went to the running game: end with status 0 and
        // write nothing.
        HandedOver,
        // No game could be reached, or the lock could not be taken: play,
        // but never write the settings, Last.Bmp or Records.txt, and show
        // the player `why`.
        ReadOnly,
    };
    Role role = Role::ReadOnly;
    // Running: held for as long as the game may write, that is until after
    // its last save at close.
    std::unique_ptr<DataDirLock> lock;
    // Running: listening unless `why` says why not. Connect its handedOver
    // before the event loop runs.
    std::unique_ptr<InstanceServer> server;
    // ReadOnly: the message for the player. Running: nothing, or why later
    // starts cannot reach this game (they will then play read-only).
    Refusal why;
};

// Decides, before any window, what this start of the game is. The start
// that takes the data directory's lock becomes the running game; a start
// that finds the lock held hands its argument over, retrying the connection
// for patience.connect while the holder sets up its server. Call it on the
// thread that will run the event loop; a QCoreApplication must exist.
StartDecision DecideStart(const std::string& dataDir, const std::string& argument, StartPatience patience = {});

} // namespace morvane
