// SPDX-License-Identifier: GPL-3.0-or-later
// The solved chime really plays: a PulseAudio server of the test's own with
// a null sink takes the program's sound, and the sink's monitor is recorded.

#include "e2e.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace morvane;
using namespace morvane::e2e;

namespace {

// A user-mode daemon with nothing but a null sink named "record" and a
// socket in a folder of its own; it ends with the test.
class SoundServer {
public:
    ~SoundServer()
    {
        for (QProcess* p : {&recorder_, &daemon_})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) {
                    p->kill();
                    p->waitForFinished(3000);
                }
            }
    }

    // Empty when the server answers, else why it does not.
    QString Start()
    {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty())
            return "pulseaudio not installed";
        for (const char* tool : {"pactl", "parec"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QStringLiteral("%1 not installed (pulseaudio-utils)").arg(tool);
        if (!dir_.isValid())
            return "no temporary folder";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Its cookie and runtime files stay in its own folder, also for root.
        env.insert("HOME", dir_.path());
        env.insert("XDG_RUNTIME_DIR", dir_.path());
        env.insert("XDG_CONFIG_HOME", dir_.path() + "/config");
        env.remove("PULSE_SERVER");
        daemon_.setProcessEnvironment(env);
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                     "--log-target=stderr", "--load=module-null-sink sink_name=record",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir_.path() +
                                         "/native"});
        if (!daemon_.waitForStarted(5000))
            return "pulseaudio would not start: " + daemon_.errorString();
        const bool up = Player::WaitUntil(
            [&] {
                // Waiting on the daemon also notices its end and takes in what it says.
                if (daemon_.waitForFinished(100) || daemon_.state() == QProcess::NotRunning)
                    return true;
                QProcess info;
                info.setProcessEnvironment(Environment());
                info.start("pactl", {"info"});
                return info.waitForFinished(3000) && info.exitStatus() == QProcess::NormalExit &&
                       info.exitCode() == 0;
            },
            10000);
        if (daemon_.state() == QProcess::NotRunning || !up) {
            daemon_.waitForReadyRead(200);
            const QString message = QString::fromLocal8Bit(daemon_.readAll()).trimmed();
            return "pulseaudio would not start: " + (message.isEmpty() ? QStringLiteral("no answer") : message);
        }
        return {};
    }

    QString Address() const { return "unix:" + dir_.path() + "/native"; }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", Address());
        return env;
    }

    // Records what the sink plays, as 16-bit mono samples, into a file.
    bool Record()
    {
        recorder_.setProcessEnvironment(Environment());
        recorder_.setStandardOutputFile(dir_.path() + "/recorded.raw");
        recorder_.start("parec", {"-d", "record.monitor", "--raw", "--format=s16le", "--channels=1", "--rate=44100"});
        return recorder_.waitForStarted(5000);
    }

    // The loudest sample recorded so far.
    int Peak() const
    {
        QFile file(dir_.path() + "/recorded.raw");
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray bytes = file.readAll();
        int peak = 0;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t sample = 0;
            std::memcpy(&sample, bytes.constData() + i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        return peak;
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QProcess recorder_;
};

// Full scale is 32767; the chime reaches far above this, silence is 0.
constexpr int Audible = 1000;

} // namespace

TEST_F(EndToEnd, TheSolvedChimeIsHeard)
{
    SoundServer server;
    if (const QString why = server.Start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(server.Record());

    auto player = NewPlayer("chime");
    player->SetEnv("PULSE_SERVER", server.Address());
    Opening opening;
    ASSERT_NO_FATAL_FAILURE(StartNearlySolved(*player, true, opening));
    const QImage& restored = opening.restored;
    const QRect& board = opening.board;

    const QPoint a = CellCentre(board, 4, 4, NearlySolvedA);
    const QPoint b = CellCentre(board, 4, 4, NearlySolvedB);
    player->Click(a.x(), a.y());
    const QImage selected = player->ScreenChangedFrom(restored);
    player->Shot("selected");
    EXPECT_LT(server.Peak(), Audible) << "a sound before the puzzle was solved";
    player->Click(b.x(), b.y());
    player->ScreenChangedFrom(selected);
    player->Shot("solved");
    EXPECT_TRUE(Player::WaitUntil([&] { return server.Peak() >= Audible; }, 10000))
        << "the loudest sample was " << server.Peak() << "\n"
        << player->Output().toStdString();
    EXPECT_TRUE(Exit(*player));
}
