// Sounds through a real sound server: a PulseAudio of the test's own whose
// one device is a null sink, recorded from the sink's monitor. An alarm's
// sound and a chime are heard; without GStreamer's plug-ins the wave files
// still play, and a sound that needs the plug-ins is skipped with a log line,
// the program going on.
#include "E2eKit.h"
#include "Seeds.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace ven;
using namespace ven::e2e;

namespace {

// A sound server for one test, with a null sink as its only device.
class SoundServer {
public:
    SoundServer()
    {
        const QString socket = dir_.filePath("native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir_.path());
        env.insert("XDG_RUNTIME_DIR", dir_.path());
        env.remove("DISPLAY");
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                     "--disable-shm=yes", "-F", "/dev/null",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                                     "--load=module-null-sink sink_name=vensink"});
        if (!server_.waitForStarted(5000))
            return;
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && server_.state() == QProcess::Running && !QFile::exists(socket))
            QThread::msleep(20);
        address_ = "unix:" + socket;
        ok_ = QFile::exists(socket) && server_.state() == QProcess::Running;
    }
    ~SoundServer()
    {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
    }
    bool ok() const { return ok_; }
    QString address() const { return address_; }
    QString output() { return QString::fromLocal8Bit(server_.readAll()); }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QString address_;
    bool ok_ = false;
};

// What reaches the sink: its monitor recorded as 16-bit mono samples, the
// loudest sample of each piece read kept with the moment it was read.
class Recorder {
public:
    explicit Recorder(const SoundServer& server)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", server.address());
        rec_.setProcessEnvironment(env);
        rec_.start("parec", {"-d", "vensink.monitor", "--raw", "--format=s16le", "--channels=1", "--rate=8000",
                             "--latency-msec=50"});
        clock_.start();
        ok_ = rec_.waitForStarted(5000);
    }
    ~Recorder()
    {
        rec_.kill();
        rec_.waitForFinished(5000);
    }
    bool ok() const { return ok_; }
    // Whether a sample over a whisper has been read since `ms`.
    bool loudSince(qint64 ms)
    {
        rec_.waitForReadyRead(50);
        take();
        return std::any_of(peaks_.begin(), peaks_.end(), [ms](const auto& p) { return p.first >= ms && p.second > 1000; });
    }

private:
    void take()
    {
        pending_ += rec_.readAllStandardOutput();
        const qsizetype whole = pending_.size() / 2 * 2;
        int peak = 0;
        for (qsizetype i = 0; i < whole; i += 2)
            peak = std::max(peak, std::abs(int(int16_t(uint8_t(pending_[i]) | (uint8_t(pending_[i + 1]) << 8)))));
        pending_.remove(0, whole);
        if (whole > 0)
            peaks_.emplace_back(clock_.elapsed(), peak);
    }
    QProcess rec_;
    QElapsedTimer clock_;
    QByteArray pending_;
    std::vector<std::pair<qint64, int>> peaks_;
    bool ok_ = false;
};

// An environment entry for the program the kit starts, as it was again after.
class Env {
public:
    Env(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~Env()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A message alarm at 12:16:30 today that plays one of the program's sounds:
// its window opens 62 seconds before, taken to the minute (12:15:00).
void seedAlarm(E2eKit& kit)
{
    kit.seed([] {
        Context ctx;
        putRecord(ctx, VenAlarm, [](Record& r) {
            r.set(ALA::NBR, 1);
            r.set(ALA::DATE, dayNumber(2026, 12, 10));
            r.set(ALA::TIME, timeValue(12, 16, 30));
            r.set(ALA::WARNING, 0);
            r.set(ALA::MESSAGE, "M");
            r.set(ALA::DOW, "N");
            r.set(ALA::ACTION, "Sound check");
            r.set(ALA::SOUND, "HalfBell.wav");
        });
    });
}

bool alarmShown(const E2eKit& kit)
{
    for (const QJsonValue& w : kit.windows())
        if (w.toObject().value("procedure").toString() == "AlarmWnd")
            return true;
    return false;
}

// Each on its own start of the program, so that the one sound heard is
// that one's.
TEST(SoundE2e, AnAlarmsSoundAndAChimeAreHeard)
{
    SoundServer server;
    ASSERT_TRUE(server.ok()) << "no PulseAudio could be started: " << server.output().toStdString();
    const Env pulse("PULSE_SERVER", server.address().toUtf8());
    {
        SCOPED_TRACE("the quarter chime at 12:14:46");
        Recorder rec(server);
        ASSERT_TRUE(rec.ok()) << "parec did not start";
        E2eKit kit;
        kit.prepareFolder();
        kit.setIni("Paths", "QuarterBell", "QrtrBell.wav");
        // The chime rings on a minute's last quarter after a tick before it.
        kit.start(QStringLiteral("2026-12-10 12:14:30"));
        ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
        EXPECT_FALSE(rec.loudSince(0)) << "a sound before the chime";
        EXPECT_TRUE(kit.waitFor([&] { return rec.loudSince(0); }, "the chime on the sound server", 30000));
        EXPECT_FALSE(kit.log().contains("could not be played")) << kit.log().toStdString();
        EXPECT_TRUE(kit.running());
    }
    {
        SCOPED_TRACE("an alarm's sound");
        Recorder rec(server);
        ASSERT_TRUE(rec.ok()) << "parec did not start";
        E2eKit kit;
        kit.prepareFolder();
        seedAlarm(kit);
        kit.start(QStringLiteral("2026-12-10 12:14:50"));
        ASSERT_TRUE(kit.waitFor([&] { return alarmShown(kit); }, "the alarm's window", 30000));
        EXPECT_TRUE(kit.waitFor([&] { return rec.loudSince(0); }, "the alarm's sound on the sound server", 10000));
        EXPECT_FALSE(kit.log().contains("could not be played")) << kit.log().toStdString();
        EXPECT_TRUE(kit.running());
    }
}

// Without GStreamer's plug-ins the media player cannot be made: the wave
// sounds play all the same, and a chime in another format is skipped with one
// line in the log; the program goes on.
TEST(SoundE2e, WithoutThePlugInsWaveSoundsPlayAndOthersAreSkipped)
{
    SoundServer server;
    ASSERT_TRUE(server.ok()) << "no PulseAudio could be started: " << server.output().toStdString();
    Recorder rec(server);
    ASSERT_TRUE(rec.ok()) << "parec did not start";
    QTemporaryDir noPlugins;
    const Env pulse("PULSE_SERVER", server.address().toUtf8());
    const Env system("GST_PLUGIN_SYSTEM_PATH_1_0", noPlugins.path().toUtf8());
    const Env path("GST_PLUGIN_PATH_1_0", noPlugins.path().toUtf8());
    const Env registry("GST_REGISTRY_1_0", noPlugins.filePath("registry.bin").toUtf8());
    E2eKit kit;
    kit.prepareFolder();
    // A chime in a compressed format, which only the media player decodes.
    {
        QFile bell(kit.folder("Bell.ogg"));
        ASSERT_TRUE(bell.open(QIODevice::WriteOnly));
        bell.write(QByteArray("OggS") + QByteArray(4096, '\0'));
    }
    kit.setIni("Paths", "QuarterBell", "Bell.ogg");
    seedAlarm(kit);
    kit.start(QStringLiteral("2026-12-10 12:14:30"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.log().contains("Bell.ogg could not be played"); },
                            "the skipped chime's log line", 30000));
    const QString log = kit.log();
    EXPECT_EQ(log.count("could not be played"), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("GStreamer plug-ins")) << log.toStdString();
    // The chime is skipped: what is heard is the alarm's.
    ASSERT_TRUE(kit.waitFor([&] { return alarmShown(kit); }, "the alarm's window", 30000));
    EXPECT_TRUE(kit.waitFor([&] { return rec.loudSince(0); }, "the alarm's wave sound", 10000));
    EXPECT_TRUE(kit.running());
}

} // namespace
