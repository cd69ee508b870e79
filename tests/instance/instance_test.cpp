// SPDX-License-Identifier: GPL-3.0-or-later
// One game per data directory: the lock that makes one game the writer, the
// hand-over of a later start's path on the local socket, what a crashed game
// or a stranger leaves in the way, and two real starts of a program that
// decides as the game does.

#include "single_instance.h"
#include "scratch_dir.h"
#include "without_root.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace morvane;
using namespace morvane::test;
using namespace std::chrono_literals;

namespace {

// An environment variable set (or unset, for nothing) for a scope, and put
// back as it was after it.
class ScopedEnv {
public:
    // Members are set up in the order they are declared, so the old state is read before the body
    // changes the variable. wasSet_ is kept apart from saved_ because qgetenv gives an empty array
    // both for an unset variable and for one set to nothing.
    ScopedEnv(const char* name, const std::optional<std::string>& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
    {
        if (value)
            qputenv(name, QByteArray::fromStdString(*value));
        else
            qunsetenv(name);
    }
    // Guards for one variable must end in the reverse order of their making, which nested scopes
    // give; otherwise an older value would be put back over a newer one.
    ~ScopedEnv()
    {
        if (wasSet_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    // A copy would put the variable back a second time, perhaps over a value set in between.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    bool wasSet_;
    QByteArray saved_;
};

// What a refusal says; empty for none.
std::string Said(const Refusal& refusal)
{
    // Comparing this text with "" instead of testing the refusal itself makes a failing check
    // print the reason.
    return refusal ? *refusal : std::string();
}

} // namespace

namespace morvane {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the type it prints; in the unnamed one above it would be passed over and a failure would not
// show the name.
void PrintTo(HandOver result, std::ostream* out)
{
    *out << (result == HandOver::Delivered ? "Delivered" : result == HandOver::NoGame ? "NoGame" : "Unreachable");
}

void PrintTo(StartDecision::Role role, std::ostream* out)
{
    *out << (role == StartDecision::Role::Running ? "Running"
             : role == StartDecision::Role::HandedOver ? "HandedOver"
                                                       : "ReadOnly");
}

} // namespace morvane

namespace {

// Runs work on a thread of its own while this thread's event loop serves
// the running game's socket, as a second process would.
template <class Work>
auto Serving(Work work) -> decltype(work())
{
    // Written by the worker and read here only after wait(). The result type must be
    // default-constructible and assignable, so work cannot return void.
    decltype(work()) result{};
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] { result = work(); }));
    // The worker emits finished while the loop belongs to this thread, so the quit is queued. Work
    // that ends before exec() is reached therefore still ends the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // finished is emitted shortly before the thread is really over. Waiting makes the result
    // visible here and keeps the QThread from being destroyed while it still runs.
    thread->wait();
    return result;
}

// Serves events until done() holds; false when it never does, so that a
// fault fails the test instead of hanging it.
bool Eventually(const std::function<bool()>& done)
{
    // The limit is looked at only after done() has failed, so a condition that already holds
    // succeeds without serving an event.
    const QDeadlineTimer guard(20s);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        // This returns as soon as nothing is pending, so the sleep after it is what keeps the wait
        // from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

QString SocketName(const std::string& dataDir)
{
    // The result is a full path; on Unix, Qt's local sockets take a name that starts with a slash
    // as it stands instead of putting it in the temporary directory.
    return QString::fromStdString(InstanceSocketPath(dataDir));
}

// Paths as a failure shows them: a long one cut short, with its length.
std::string Brief(const std::vector<std::string>& paths)
{
    std::string shown = "{";
    // A path of 100 bytes shows its first 60, then ..." (100 bytes); one of 60 or fewer is shown
    // whole. Without this a failure on a path of the greatest length would flood the output.
    for (const std::string& path : paths)
        shown += " \"" + (path.size() > 60 ? path.substr(0, 60) + "...\" (" + std::to_string(path.size()) + " bytes)"
                                            : path + "\"");
    return shown + " }";
}

// What the running game's end of the socket was handed.
struct Inbox {
    explicit Inbox(InstanceServer& server)
    {
        // There is no context object, so the slot runs in whichever thread emits and the
        // connection lasts as long as the server. The lambda holds this: an Inbox must stay where
        // it was made and must not be gone while the server can still emit.
        QObject::connect(&server, &InstanceServer::handedOver, [this](const std::string& path) { paths.push_back(path); });
    }
    std::vector<std::string> paths;
};

// Each test gets its own data directory in its own scratch directory. The socket's name follows
// from that directory, so neither lock nor socket is shared between tests.
class InstanceTest : public ::testing::Test {
protected:
    // The socket lies outside the scratch directory: a test that fails
    // before its server goes must not leave it behind.
    ~InstanceTest() override
    {
        // Most often there is nothing left to remove; the error_code overload keeps a failure from
        // throwing out of a destructor. The path is worked out afresh, after the ScopedEnv guards
        // of the test body have ended.
        std::error_code ignored;
        std::filesystem::remove(InstanceSocketPath(dataDir), ignored);
    }

    // Must stay declared before dataDir, whose initialiser uses it.
    ScratchDir scratch;
    // Not there yet: the lock makes it, as at a first start.
    const std::string dataDir = scratch.Path() + "/Morvane/";
};

// ---- The socket's name ----

TEST_F(InstanceTest, SocketIsTheUsersAndTheDirectorysAndFitsAnAddress)
{
    // Taken before the directory exists and compared again once it does: if the name changed when
    // a first start makes the directory, later starts would look in the wrong place.
    const std::string path = InstanceSocketPath(dataDir);
    EXPECT_NE(path.find("morvane-" + std::to_string(::getuid()) + "-"), std::string::npos) << path;
    // Strictly less, which leaves room for the terminating null: where sun_path has 108 bytes, the
    // path may have 107.
    EXPECT_LT(path.size(), sizeof(sockaddr_un::sun_path));
    // Every way of naming the directory leads to the same socket.
    std::filesystem::create_directories(dataDir);
    std::filesystem::create_directory_symlink(dataDir, scratch.Path("link"));
    // No trailing separator, a dot with doubled separators, and a symbolic link.
    for (const std::string& same : {scratch.Path() + "/Morvane", scratch.Path() + "/./Morvane//", scratch.Path("link/")})
        EXPECT_EQ(InstanceSocketPath(same), path) << same;
    EXPECT_NE(InstanceSocketPath(scratch.Path("Other/")), path);
}

TEST_F(InstanceTest, GameListensWhateverTheLengthOfTheTemporaryDirectory)
{
    // With a usable runtime directory the socket would go there, and the length of TMPDIR would no
    // longer matter.
    const ScopedEnv noRuntimeDir("XDG_RUNTIME_DIR", std::nullopt);
    // Around the length at which the socket's path no longer fits an address.
    for (std::size_t length = 60; length <= 110; ++length) {
        // The directory is the scratch prefix filled up with t to exactly length bytes. With a
        // prefix of 40, length 60 takes 20 of them; a length within the prefix leaves none to add
        // and is passed over.
        if (length <= scratch.Path("").size())
            continue;
        const std::string temp = scratch.Path(std::string(length - scratch.Path("").size(), 't'));
        SCOPED_TRACE(temp.size());
        std::filesystem::create_directories(temp);
        // Declared before the server, so it also ends after it: the server listens, is reached and
        // goes under one and the same TMPDIR.
        const ScopedEnv tmpdir("TMPDIR", temp);
        InstanceServer server;
        EXPECT_EQ(Said(server.Listen(dataDir)), "");
        // HandTo is given the data directory, not the socket, so both sides must arrive at the
        // same place by themselves, whichever side of the length limit this turn is on.
        EXPECT_EQ(Serving([&] { return HandTo(dataDir, "/a.jpg"); }), HandOver::Delivered);
    }
}

TEST_F(InstanceTest, SocketIsInTheRuntimeDirectoryOnlyWhenItIsTheUsersAlone)
{
    const std::string temp = scratch.Path("temp");
    std::filesystem::create_directories(temp);
    const ScopedEnv tmpdir("TMPDIR", temp);
    const auto directory = [](const std::string& made, mode_t mode) {
        // The umask takes bits away from what create_directories makes, so the mode is set
        // afterwards to be exactly the one asked for.
        std::filesystem::create_directories(made);
        ::chmod(made.c_str(), mode);
        return made;
    };
    const std::string own = directory(scratch.Path("run"), 0700);
    // Gets mode 0700 like the good directory, so that only its not being a directory can rule it
    // out.
    const std::string file = scratch.Path("file");
    WriteAll(file, {1});
    ::chmod(file.c_str(), 0700);
    // Somebody else's, as root can make it.
    const std::string others = directory(scratch.Path("others"), 0700);
    // Giving a directory away normally needs root. When this fails the directory is still the
    // user's own, and the case is left out further down.
    const bool othersIsOthers = ::chown(others.c_str(), 65534, 65534) == 0;
    // No room left in a socket's address for the name after it.
    const std::string tooLong = directory(scratch.Path(std::string(100, 'r')), 0700);

    struct Case {
        const char* what;
        // nullopt unsets the variable while "" sets it to nothing; both are tried, and both lead
        // to the temporary directory.
        std::optional<std::string> runtimeDir;
        std::string expected; // the socket's directory
    };
    std::vector<Case> cases = {
        {"unset", std::nullopt, temp},
        {"empty", "", temp},
        {"the user's, 0700", own, own},
        {"the user's, with a trailing separator", own + "/", own},
        {"open to the group and others (0755)", directory(scratch.Path("open"), 0755), temp},
        {"open to the group (0770)", directory(scratch.Path("group"), 0770), temp},
        {"a file", file, temp},
        {"missing", scratch.Path("missing"), temp},
        {"relative", "run", temp},
        {"too long for an address", tooLong, temp},
    };
    if (othersIsOthers)
        cases.push_back({"somebody else's", others, temp});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeDir);
        // Only the name is worked out here; nothing listens. parent_path() carries no trailing
        // separator, which is why the case with one still expects plain own.
        const std::filesystem::path socket(InstanceSocketPath(dataDir));
        EXPECT_EQ(socket.parent_path().string(), c.expected);
    }
    // Stands last so that the other cases are checked even without root.
    if (!othersIsOthers)
        MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT("a directory of somebody else's needs root to be made");
}

// Two starts whose temporary directories differ (another TMPDIR in a
// terminal than in the desktop's session) meet in the runtime directory.
TEST_F(InstanceTest, StartsWithDifferentTemporaryDirectoriesMeetInTheRuntimeDirectory)
{
    const std::string runtime = scratch.Path("run");
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime);
    for (const char* temp : {"one", "two"})
        std::filesystem::create_directories(scratch.Path(temp));
    InstanceServer server;
    {
        // Covers only the listening. TMPDIR is put back at the end of the block and then set to
        // the second directory, so the hand-over sees another one than the server did.
        const ScopedEnv tmpdir("TMPDIR", scratch.Path("one"));
        ASSERT_EQ(Said(server.Listen(dataDir)), "");
    }
    const ScopedEnv tmpdir("TMPDIR", scratch.Path("two"));
    EXPECT_EQ(Serving([&] { return HandTo(dataDir, "/a.jpg"); }), HandOver::Delivered);
    // Only the file name is taken from InstanceSocketPath; the directory is spelled out, so the
    // check does not rest on that function's own choice of place.
    EXPECT_TRUE(std::filesystem::is_socket(runtime + "/" + std::filesystem::path(InstanceSocketPath(dataDir)).filename().string()));
}

// ---- Handing a path over ----

TEST_F(InstanceTest, PathArrivesByteForByte)
{
    InstanceServer server;
    ASSERT_EQ(Said(server.Listen(dataDir)), "");
    Inbox inbox(server);
    const std::vector<std::string> paths = {
        "/home/ann/Photos/Alpine Lake.jpg",
        // Not UTF-8: Latin-1 and bytes no encoding has.
        "/home/ann/Fotos/Bj\xf6rk \xff\xfe\x80.JPG",
        "/home/ann/two\nlines/and \"quotes\" \\ $HOME",
        // Only to raise the window.
        "",
        std::string(MaxHandOverBytes, 'x'),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.substr(0, 80));
        // One server and one inbox serve all the paths, so what the last one left has to go first.
        inbox.paths.clear();
        EXPECT_EQ(Serving([&] { return HandTo(dataDir, path); }), HandOver::Delivered);
        // No events are served between the hand-over and this check, so the path must have been
        // emitted by the time Serving returns. EXPECT_TRUE with Brief is used because EXPECT_EQ
        // would print the longest path in full.
        EXPECT_TRUE(inbox.paths == std::vector<std::string>{path}) << Brief(inbox.paths);
    }
}

TEST_F(InstanceTest, OnlyTheUserMayConnect)
{
    InstanceServer server;
    ASSERT_EQ(Said(server.Listen(dataDir)), "");
    using std::filesystem::perms;
    const perms mode = std::filesystem::status(InstanceSocketPath(dataDir)).permissions();
    // Masks out the user's own bits: 0700 leaves nothing, while 0750 would leave 050 and fail.
    EXPECT_EQ(mode & (perms::group_all | perms::others_all), perms::none);
}

TEST_F(InstanceTest, NobodyListeningIsNoGameAndASilentListenerUnreachable)
{
    // Needs no Serving, as there is no server in this thread whose events would have to run.
    EXPECT_EQ(HandTo(dataDir, "/a.jpg"), HandOver::NoGame);

    // Takes connections but never reads them: a game that hangs.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(SocketName(dataDir)));
    // The short limit replaces the default, so the test need not sit out the full wait for an
    // answer that never comes.
    EXPECT_EQ(Serving([&] { return HandTo(dataDir, "/a.jpg", 200ms); }), HandOver::Unreachable);
}

// ---- What a crashed game leaves ----

// A socket file nobody listens on, as a game killed while listening leaves.
void LeaveDeadSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // ASSERT_ macros return from the function they stand in, so this helper has to be void, and a
    // failure here does not end the test that called it.
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds; as the address starts zeroed, the path
    // stays null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // bind makes the file, and closing the descriptor does not remove it. As listen is never
    // called, a connection to it is refused.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

void LeavePlainFile(const std::string& path)
{
    WriteAll(path, {'x'});
}

TEST_F(InstanceTest, LeftoverAtTheSocketsPlaceDoesNotKeepTheGameFromListening)
{
    const std::vector<std::pair<const char*, void (*)(const std::string&)>> leftovers = {
        {"a socket nobody listens on", LeaveDeadSocket},
        {"a plain file", LeavePlainFile},
    };
    for (const auto& [what, leave] : leftovers) {
        SCOPED_TRACE(what);
        const std::string socketPath = InstanceSocketPath(dataDir);
        // Binding fails on a path that already exists, so whatever is there must go before the
        // leftover is made.
        std::filesystem::remove(socketPath);
        leave(socketPath);
        // symlink_status looks at the entry itself. Without a leftover in place the rest of the
        // turn would prove nothing.
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(socketPath)));
        // A later start finds nobody there rather than a game that hangs.
        EXPECT_EQ(HandTo(dataDir, "/a.jpg"), HandOver::NoGame);

        InstanceServer server;
        ASSERT_EQ(Said(server.Listen(dataDir)), "");
        Inbox inbox(server);
        EXPECT_EQ(Serving([&] { return HandTo(dataDir, "/b.jpg"); }), HandOver::Delivered);
        EXPECT_EQ(inbox.paths, std::vector<std::string>{"/b.jpg"});
    }
}

TEST_F(InstanceTest, SocketSomebodyAnswersOnIsNotTakenOver)
{
    QLocalServer other;
    ASSERT_TRUE(other.listen(SocketName(dataDir)));
    InstanceServer server;
    const std::string refused = Said(server.Listen(dataDir));
    EXPECT_NE(refused.find(InstanceSocketPath(dataDir)), std::string::npos) << refused;
    // Its socket file is still there and still leads to it.
    QLocalSocket peer;
    // On Unix the system completes the connection from the listener's backlog, so other needs no
    // event loop running for this wait to succeed.
    peer.connectToServer(SocketName(dataDir));
    EXPECT_TRUE(peer.waitForConnected(5000)) << peer.errorString().toStdString();
}

// ---- Strangers on the socket ----

struct Stranger {
    const char* what;
    // Sent in one go; the stranger then stays connected and silent, leaving it to the server to
    // end the connection.
    QByteArray sends;
};

QByteArray Header(quint32 length)
{
    QByteArray header("MRVN");
    // The length follows the tag as four bytes, highest first: 100 becomes 00 00 00 64 in
    // hexadecimal. The path's bytes come after it.
    for (int shift = 24; shift >= 0; shift -= 8)
        header.append(static_cast<char>((length >> shift) & 0xff));
    return header;
}

TEST_F(InstanceTest, StrangerIsDroppedAndARealStartStillGetsThrough)
{
    const std::vector<uint8_t> noise = Pattern(200 * 1024, 7);
    const std::vector<Stranger> strangers = {
        {"random bytes", QByteArray(reinterpret_cast<const char*>(noise.data()), static_cast<qsizetype>(noise.size()))},
        {"a length of 4 GiB", Header(0xffffffffu)},
        {"a whole message one byte past the limit",
         Header(static_cast<quint32>(MaxHandOverBytes + 1)) + QByteArray(MaxHandOverBytes + 1, 'x')},
        {"a whole message under another tag", "XXXX" + Header(4).sliced(4) + "/x/y"},
        {"half a header, then nothing", QByteArray("MRV")},
        {"a header, then less than it announced", Header(100) + QByteArray(10, 'x')},
        {"nothing at all", QByteArray()},
    };
    InstanceServer server;
    // Strangers that stop short of a whole message can only be told by their silence; the short
    // time lets the server give up on them quickly.
    server.SetStallTime(100ms);
    ASSERT_EQ(Said(server.Listen(dataDir)), "");
    Inbox inbox(server);
    for (const Stranger& stranger : strangers) {
        SCOPED_TRACE(stranger.what);
        inbox.paths.clear();
        QLocalSocket socket;
        socket.connectToServer(SocketName(dataDir));
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(stranger.sends);
        socket.flush();

        // The test has not closed the stranger's socket, so the real start must get through
        // without waiting for the stranger to leave.
        EXPECT_EQ(Serving([&] { return HandTo(dataDir, "/real.jpg"); }), HandOver::Delivered);
        EXPECT_TRUE(inbox.paths == std::vector<std::string>{"/real.jpg"}) << Brief(inbox.paths);
        // The socket notices the server's hang-up only through events, so they have to be served
        // until its state changes.
        EXPECT_TRUE(Eventually([&] { return socket.state() == QLocalSocket::UnconnectedState; }))
            << "the stranger is still connected";
        EXPECT_TRUE(socket.readAll().isEmpty()) << "the stranger got an answer";
    }
}

// ---- The lock ----

TEST_F(InstanceTest, SecondLockFailsWhileTheFirstIsHeldAndNamesItsHolder)
{
    // Held by pointer so that it can be let go in the middle of the test. Two lock objects exclude
    // each other even within one process, so no second one is needed here.
    auto first = std::make_unique<DataDirLock>(dataDir);
    ASSERT_EQ(Said(first->TryLock()), "");
    EXPECT_TRUE(first->Held());
    EXPECT_EQ(first->FilePath(), dataDir + "Morvane.lock");

    DataDirLock second(dataDir);
    const std::string why = Said(second.TryLock());
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
    // The holder named is this very process, since both locks live in it.
    EXPECT_NE(why.find("process " + std::to_string(QCoreApplication::applicationPid())), std::string::npos) << why;
    EXPECT_NE(why.find(QSysInfo::machineHostName().toStdString()), std::string::npos) << why;

    first.reset();
    // The same object tries again: an earlier refusal must not stick once the holder is gone.
    EXPECT_EQ(Said(second.TryLock()), "");
    EXPECT_TRUE(second.Held());
}

// A process id that nothing runs under any more.
qint64 DeadPid()
{
    // The child leaves by _exit, so it runs none of the test program's exit handlers. It must also
    // be waited for: until then it is a zombie whose id still counts as a process that exists.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A lock file as QLockFile writes it, for a process of this program.
std::string LockOf(qint64 pid)
{
    // Program name, host, machine and boot are this process's own, so the process id alone decides
    // whether the lock is stale.
    return (QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
            QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
            QSysInfo::bootUniqueId() + '\n')
        .toStdString();
}

TEST_F(InstanceTest, LockLeftByAGameThatIsGoneIsTakenOverButNotOneOfAGameThatRuns)
{
    struct Leftover {
        const char* what;
        std::string content;
        // Becomes the file's modification time. A lock a week old whose process still runs must
        // hold: age alone does not make it stale.
        std::chrono::hours age;
        bool takenOver;
    };
    const std::vector<Leftover> leftovers = {
        {"its process is gone", LockOf(DeadPid()), 0h, true},
        {"its writer died before filling it in", "", 0h, true},
        {"it is not a lock file", "not a lock\n", 0h, true},
        {"its game has run for a week", LockOf(QCoreApplication::applicationPid()), 7 * 24h, false},
    };
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.what);
        std::filesystem::create_directories(dataDir);
        const std::string lockPath = dataDir + "Morvane.lock";
        WriteAll(lockPath, std::vector<uint8_t>(leftover.content.begin(), leftover.content.end()));
        // Has to follow the writing, which sets the time to now.
        std::filesystem::last_write_time(lockPath, std::filesystem::file_time_type::clock::now() - leftover.age);

        DataDirLock lock(dataDir);
        const std::string why = Said(lock.TryLock());
        EXPECT_EQ(why.empty(), leftover.takenOver) << why;
        EXPECT_EQ(lock.HeldElsewhere(), !leftover.takenOver);
        // A lock that was taken removes its file when it is released; one that was refused leaves
        // the planted file, which would be in the way of a later turn.
        if (!lock.Held())
            std::filesystem::remove(lockPath);
    }
}

TEST_F(InstanceTest, LockTheFileSystemRefusesSaysWhy)
{
    // A file where the data directory's parent should be.
    WriteAll(scratch.Path("Morvane"), {'x'});
    // Nothing can be made below a plain file: the system answers ENOTDIR. That is a refusal with
    // no holder behind it, so HeldElsewhere must stay false.
    const std::string underAFile = scratch.Path("Morvane/Deeper/");
    DataDirLock lock(underAFile);
    const std::string why = Said(lock.TryLock());
    EXPECT_FALSE(lock.HeldElsewhere());
    EXPECT_NE(why.find(underAFile + "Morvane.lock"), std::string::npos) << why;
    EXPECT_NE(why.find(std::strerror(ENOTDIR)), std::string::npos) << why;
}

// ---- Deciding at start ----

TEST_F(InstanceTest, FirstStartRunsAndASecondHandsItsPathOver)
{
    // Has to live to the end of the test: it owns the lock and the server that the second start
    // runs into.
    StartDecision first = DecideStart(dataDir, "/first.jpg");
    ASSERT_EQ(first.role, StartDecision::Role::Running) << Said(first.why);
    // A running game can carry a reason too, which the helper prints as a warning, so the role
    // alone does not show that all went well.
    EXPECT_FALSE(first.why) << Said(first.why);
    ASSERT_TRUE(first.lock && first.lock->Held());
    ASSERT_TRUE(first.server && first.server->Listening());
    Inbox inbox(*first.server);

    // Decided on another thread because the first game's server answers from this thread's event
    // loop; called directly, it would wait for an answer nobody could send.
    const StartDecision second = Serving([&] { return DecideStart(dataDir, "/second \xe9.jpg"); });
    EXPECT_EQ(second.role, StartDecision::Role::HandedOver) << Said(second.why);
    EXPECT_FALSE(second.lock);
    EXPECT_FALSE(second.server);
    EXPECT_EQ(inbox.paths, std::vector<std::string>{"/second \xe9.jpg"});
}

TEST_F(InstanceTest, StartWaitsForAHolderThatSetsUpItsServerLate)
{
    DataDirLock holder(dataDir);
    ASSERT_EQ(Said(holder.TryLock()), "");
    InstanceServer server;
    // Connected before the server listens, so that no path can arrive unseen.
    Inbox inbox(server);
    StartDecision start;
    // The start keeps trying for up to 10 seconds, well under the 20 that Eventually allows, so a
    // start that gives up shows as a wrong role and not as a hang.
    std::unique_ptr<QThread> later(QThread::create([&] { start = DecideStart(dataDir, "/late.jpg", {.connect = 10s}); }));
    later->start();
    // Long enough for the start to find nobody listening at least once.
    QThread::msleep(300);
    EXPECT_EQ(Said(server.Listen(dataDir)), "");
    EXPECT_TRUE(Eventually([&] { return later->isFinished(); }));
    // start is written by the other thread and may be read only after this.
    later->wait();
    EXPECT_EQ(start.role, StartDecision::Role::HandedOver) << Said(start.why);
    EXPECT_EQ(inbox.paths, std::vector<std::string>{"/late.jpg"});
}

TEST_F(InstanceTest, StartWithAPathTooLongToHandOverPlaysWithoutSaving)
{
    StartDecision running = DecideStart(dataDir, "");
    ASSERT_EQ(running.role, StartDecision::Role::Running) << Said(running.why);
    Inbox inbox(*running.server);
    // One byte past the limit. The holder is there and answering, so the length is the only thing
    // in the way, and the inbox must stay empty.
    const std::string tooLong(MaxHandOverBytes + 1, 'x');
    const StartDecision start = Serving([&] { return DecideStart(dataDir, tooLong); });
    EXPECT_EQ(start.role, StartDecision::Role::ReadOnly);
    EXPECT_NE(Said(start.why).find("too long"), std::string::npos) << Said(start.why);
    EXPECT_TRUE(inbox.paths.empty());
}

TEST_F(InstanceTest, StartThatCannotReachTheHolderPlaysWithoutSaving)
{
    // A holder of the lock that never listens.
    DataDirLock holder(dataDir);
    ASSERT_EQ(Said(holder.TryLock()), "");
    const StartDecision start = Serving([&] { return DecideStart(dataDir, "/a.jpg", {.connect = 200ms}); });
    EXPECT_EQ(start.role, StartDecision::Role::ReadOnly);
    // Without the lock this start is not the writer of the data directory.
    EXPECT_FALSE(start.lock);
    EXPECT_NE(Said(start.why).find("process " + std::to_string(QCoreApplication::applicationPid())), std::string::npos)
        << Said(start.why);
    EXPECT_NE(Said(start.why).find("will not save"), std::string::npos) << Said(start.why);
}

TEST_F(InstanceTest, StartWhoseLockTheFileSystemRefusesPlaysWithoutSaving)
{
    WriteAll(scratch.Path("Morvane"), {'x'});
    // Nobody holds the lock here, so there is no server to serve and the call can be made
    // directly.
    const StartDecision start = DecideStart(scratch.Path("Morvane/Deeper/"), "/a.jpg");
    EXPECT_EQ(start.role, StartDecision::Role::ReadOnly);
    EXPECT_NE(Said(start.why).find(std::strerror(ENOTDIR)), std::string::npos) << Said(start.why);
    EXPECT_NE(Said(start.why).find("will not save"), std::string::npos) << Said(start.why);
}

// ---- Real starts ----

// One start of the helper program, which decides as the game does.
class Start {
public:
    Start(const std::string& dataDir, const std::string& path)
    {
        process_.setProgram(QStringLiteral(MORVANE_INSTANCE_HELPER));
        // The path travels as hexadecimal because arguments pass through QString, which would not
        // keep bytes that are not valid text; the helper turns it back into bytes.
        process_.setArguments({QString::fromStdString(dataDir), QString::fromLatin1(Hex(path))});
        // The helper's complaints show up in the test's own output, while its standard output
        // stays apart for Line() to read.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~Start()
    {
        // A test that fails early leaves its helper running, with the lock and the socket still
        // held; it is ended here.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    static QByteArray Hex(const std::string& path) { return QByteArray::fromStdString(path).toHex(); }

    // The next line the start printed; empty when it printed none in time.
    std::string Line()
    {
        const QDeadlineTimer guard(20s);
        // Output can arrive in pieces, so a read is repeated until a whole line is there. The
        // limit covers the whole wait, not each read, and a helper that has ended breaks the loop
        // early.
        while (!process_.canReadLine() && !guard.hasExpired())
            if (!process_.waitForReadyRead(static_cast<int>(guard.remainingTime())))
                break;
        return process_.readLine().trimmed().toStdString();
    }
    // Ends a running start the way the tests tell it to: its input closes.
    void Quit() { process_.closeWriteChannel(); }
    bool Finished() { return process_.waitForFinished(20000); }
    int ExitCode() const { return process_.exitCode(); }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};

TEST_F(InstanceTest, SecondProcessHandsItsPathToTheFirstAndEnds)
{
    Start first(dataDir, "");
    // The helper prints this only after it has decided, so the second start is sure to find the
    // lock held.
    ASSERT_EQ(first.Line(), "running");
    const std::string photo = "/home/ann/Fotos/Mohnfeld \xfc\xff.jpg";
    Start second(dataDir, photo);
    EXPECT_EQ(second.Line(), "handed-over");
    ASSERT_TRUE(second.Finished());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(first.Line(), "received " + Start::Hex(photo).toStdString());

    first.Quit();
    ASSERT_TRUE(first.Finished());
    EXPECT_EQ(first.ExitCode(), 0);
    // A game that ends properly takes its lock file with it, unlike the killed one in the last
    // test.
    EXPECT_FALSE(std::filesystem::exists(dataDir + "Morvane.lock"));
}

TEST_F(InstanceTest, TwoProcessesStartedAtOnceMakeOneGame)
{
    const std::string pathA = "/photos/a.jpg";
    const std::string pathB = "/photos/b.jpg";
    Start a(dataDir, pathA);
    Start b(dataDir, pathB);
    const std::string saidA = a.Line();
    // Either may win, so both lines are read before anything is judged.
    const std::string saidB = b.Line();
    const bool aRuns = saidA == "running";
    // Exactly one of the two must run: both running, or neither, makes the sides equal and fails.
    ASSERT_NE(aRuns, saidB == "running") << saidA << " / " << saidB;
    Start& running = aRuns ? a : b;
    Start& later = aRuns ? b : a;
    EXPECT_EQ(aRuns ? saidB : saidA, "handed-over");
    ASSERT_TRUE(later.Finished());
    EXPECT_EQ(later.ExitCode(), 0);
    EXPECT_EQ(running.Line(), "received " + Start::Hex(aRuns ? pathB : pathA).toStdString());
    running.Quit();
    EXPECT_TRUE(running.Finished());
}

TEST_F(InstanceTest, GameKilledLeavesNothingInTheWayOfTheNext)
{
    {
        Start crashed(dataDir, "");
        ASSERT_EQ(crashed.Line(), "running");
        crashed.Process().kill();
        // Waiting also reaps the killed process; before that its id would still look like that of
        // a running game.
        ASSERT_TRUE(crashed.Finished());
    }
    // Shows that the kill really left both the lock file and the socket behind; otherwise the
    // start below would have nothing to overcome.
    ASSERT_TRUE(std::filesystem::exists(dataDir + "Morvane.lock"));
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(InstanceSocketPath(dataDir))));

    StartDecision next = DecideStart(dataDir, "");
    ASSERT_EQ(next.role, StartDecision::Role::Running) << Said(next.why);
    EXPECT_FALSE(next.why) << Said(next.why);
    Inbox inbox(*next.server);
    EXPECT_EQ(Serving([&] { return HandTo(dataDir, "/after.jpg"); }), HandOver::Delivered);
    EXPECT_EQ(inbox.paths, std::vector<std::string>{"/after.jpg"});
}

} // namespace
