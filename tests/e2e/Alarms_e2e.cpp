// Alarms in the real program on a fake clock that runs: a process stopped
// over several alarms' times shows each alarm in a window of its own when it
// goes on, and runs each command alarm's own command.
#include "E2eKit.h"
#include "Seeds.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <map>
#include <set>

using namespace ven;
using namespace ven::e2e;

namespace {

// One alarm of today: a message alarm ("M", with or without a sound) or a
// command alarm ("A", whose command is `sound` with the parameters `text`).
struct Seed {
    int nbr;
    int32_t time;
    const char* kind;
    const char* text;
    int important = 0;
    const char* sound = "";
};

void putAlarm(Context& ctx, const Seed& s)
{
    putRecord(ctx, VenAlarm, [&](Record& r) {
        r.set(ALA::NBR, s.nbr);
        r.set(ALA::DATE, dayNumber(2026, 12, 10));
        r.set(ALA::TIME, s.time);
        r.set(ALA::WARNING, 0);
        r.set(ALA::MESSAGE, s.kind);
        r.set(ALA::DOW, "N");
        r.set(ALA::LOG, 1);
        r.set(ALA::IMPORTANT, s.important);
        r.set(ALA::ACTION, s.text);
        r.set(ALA::SOUND, s.sound);
    });
}

int alarmWindows(const E2eKit& kit)
{
    int n = 0;
    for (const QJsonValue& w : kit.windows())
        n += w.toObject().value("procedure").toString() == "AlarmWnd";
    return n;
}

// The text each message-alarm window shows, by the window's X id; each
// window is read on its own, not the first of the alarm windows found.
void readAlarmTexts(const E2eKit& kit, std::map<QString, QString>& seen)
{
    for (const QJsonValue& w : kit.windows()) {
        const QJsonObject o = w.toObject();
        if (o.value("procedure").toString() != "AlarmWnd")
            continue;
        const QString xid = o.value("xid").toString();
        if (const Found text = kit.control("xid:" + xid, "NextAlarmText"))
            seen[xid] = text.text();
    }
}

std::multiset<QString> textsOf(const std::map<QString, QString>& seen)
{
    std::multiset<QString> texts;
    for (const auto& [xid, text] : seen)
        texts.insert(text);
    return texts;
}

} // namespace

TEST(AlarmsE2e, AStallOverTwoAlarmsShowsBothWhenTheProgramGoesOn)
{
    E2eKit kit;
    kit.prepareFolder();
    // A message alarm's window opens 62 seconds before its time, taken to
    // the minute: both at 12:09:00, 5 seconds after the start.
    kit.seed([] {
        Context ctx;
        putAlarm(ctx, {1, timeValue(12, 10, 5), "M", "Lunch"});
        putAlarm(ctx, {2, timeValue(12, 10, 10), "M", "Call"});
    });
    kit.start(QStringLiteral("2026-12-10 12:08:55"));
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    ASSERT_EQ(alarmWindows(kit), 0);
    // The machine is suspended over both firing times: the stall itself is
    // what is tested, so it lasts a fixed time.
    const qint64 pid = kit.pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
    QThread::sleep(16);
    ASSERT_EQ(::kill(pid_t(pid), SIGCONT), 0);
    EXPECT_TRUE(kit.waitFor([&] { return alarmWindows(kit) == 2; }, "both alarm windows", 15000));
    std::map<QString, QString> seen;
    readAlarmTexts(kit, seen);
    EXPECT_EQ(textsOf(seen), (std::multiset<QString>{"12.10 Lunch", "12.10 Call"}));
    // Each once: no third window follows.
    EXPECT_FALSE(kit.waitFor([&] { return alarmWindows(kit) > 2; }, QString(), 3000, false));
    EXPECT_TRUE(kit.running());
}

// The clock runs twenty times as fast, so that a stall of 30 seconds spans
// ten minutes of alarms; every window owed opens at once when the program
// goes on, each showing its own alarm, and each command alarm runs its own
// command (the log names it).
TEST(AlarmsE2e, EveryAlarmOwedAfterAStallShowsItsOwnAlarm)
{
    struct Case {
        const char* name;
        std::vector<Seed> alarms;
    };
    const char* beep = "beep.wav";  // no sound device plays it: logged, the window stays
    const std::vector<Case> cases = {
        {"two", {{1, timeValue(12, 14, 0), "M", "Stall alarm 1"}, {2, timeValue(12, 15, 0), "M", "Stall alarm 2", 1}}},
        {"three",
         {{1, timeValue(12, 14, 0), "M", "Stall alarm 1"},
          {2, timeValue(12, 15, 0), "M", "Stall alarm 2", 0, beep},
          {3, timeValue(12, 16, 30), "M", "Stall alarm 3", 1}}},
        {"ten",
         {{1, timeValue(12, 14, 0), "M", "Stall alarm 1"},
          {2, timeValue(12, 14, 30), "A", "stall-command-2", 0, "true"},
          {3, timeValue(12, 15, 0), "M", "Stall alarm 3", 1},
          {4, timeValue(12, 15, 30), "M", "Stall alarm 4", 0, beep},
          {5, timeValue(12, 16, 0), "A", "stall-command-5", 1, "true"},
          {6, timeValue(12, 16, 30), "M", "Stall alarm 6"},
          {7, timeValue(12, 17, 0), "M", "Stall alarm 7", 1, beep},
          {8, timeValue(12, 17, 30), "A", "stall-command-8", 0, "true"},
          {9, timeValue(12, 18, 0), "M", "Stall alarm 9"},
          {10, timeValue(12, 18, 30), "M", "Stall alarm 10", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        E2eKit kit;
        kit.prepareFolder();
        kit.seed([&] {
            Context ctx;
            for (const Seed& s : c.alarms)
                putAlarm(ctx, s);
        });
        std::multiset<QString> texts;
        QStringList commands;
        for (const Seed& s : c.alarms) {
            const QString time = QString::asprintf("%02d.%02d", s.time / 360000, s.time / 6000 % 60);
            if (QString(s.kind) == "A")
                commands << QString(s.sound) + ' ' + s.text;
            else
                texts.insert(time + ' ' + s.text);
        }
        // The first alarm window is due at 12:13: two real seconds leave
        // the frame time to come up before the stall.
        kit.start(QStringLiteral("2026-12-10 12:10:00 x20"));
        ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
        ASSERT_EQ(alarmWindows(kit), 0) << "the stall must begin before the first alarm";
        const qint64 pid = kit.pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
        QThread::sleep(30);
        ASSERT_EQ(::kill(pid_t(pid), SIGCONT), 0);
        // A window counts down 62 seconds of the fast clock (3 real
        // seconds): each is read while it is open.
        std::map<QString, QString> seen;
        kit.waitFor([&] {
            readAlarmTexts(kit, seen);
            return seen.size() >= texts.size();
        }, "a window for every message alarm", 15000);
        EXPECT_EQ(textsOf(seen), texts);
        for (const QString& command : commands)
            EXPECT_TRUE(kit.waitFor([&] { return kit.log().count(command) == 1; }, "the log line of " + command, 10000))
                << kit.log().toStdString();
        EXPECT_TRUE(kit.running());
    }
}

namespace {

// The frame's clock as its title shows it ("hh:mm:ss"), empty before the frame is up.
QString frameTime(const E2eKit& kit)
{
    const Found f = kit.frame();
    return f ? f.title().left(8) : QString();
}

// Watches a running program: the alarm windows by the inspector's id with
// the frame's time at which each was first seen, and whether a box stood
// and the title clock moved on at every look.
struct Watch {
    std::map<QString, std::pair<QString, QString>> windows;  // id -> procedure, first seen at
    QString lastTime;
    int steps = 0;        // title changes seen
    bool boxAlways = true;

    void look(const E2eKit& kit, const QString& box = {})
    {
        bool boxShown = box.isEmpty();
        for (const QJsonValue& v : kit.windows()) {
            const QJsonObject o = v.toObject();
            const QString procedure = o.value("procedure").toString();
            if (procedure == "AlarmWnd" || procedure == "WarningWnd")
                windows.try_emplace(o.value("id").toString(), procedure, frameTime(kit));
            if (!box.isEmpty() && o.value("title").toString() == box && o.value("class").toString() == "QMessageBox")
                boxShown = true;
        }
        boxAlways = boxAlways && boxShown;
        const QString t = frameTime(kit);
        if (!t.isEmpty() && t != lastTime) {
            lastTime = t;
            ++steps;
        }
    }
    // Looks until the frame's time reaches `until` ("hh:mm:ss" of the same day) or `ms` pass.
    void until(const E2eKit& kit, const QString& until, const QString& box = {}, int ms = 120000)
    {
        kit.waitFor([&] {
            look(kit, box);
            return lastTime >= until && lastTime < QStringLiteral("23:00:00");
        }, "the frame's clock at " + until, ms);
    }
    std::vector<std::pair<QString, QString>> opened() const
    {
        std::vector<std::pair<QString, QString>> v;
        for (const auto& [id, seen] : windows)
            v.push_back(seen);
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return v;
    }
};

// A log line's time ("hh:mm:ss") for the first line holding `text`, empty when none.
QString loggedAt(const QString& log, const QString& text)
{
    for (const QString& line : log.split("\r\n"))
        if (line.contains(text))
            return line.left(8);
    return {};
}

void putAlarmOn(Context& ctx, int nbr, int32_t date, int32_t time, int32_t warning, const char* kind,
                const QString& action, const QString& sound, const char* dow = "N")
{
    putRecord(ctx, VenAlarm, [&](Record& r) {
        r.set(ALA::NBR, nbr);
        r.set(ALA::DATE, date);
        r.set(ALA::TIME, time);
        r.set(ALA::WARNING, warning);
        r.set(ALA::MESSAGE, kind);
        r.set(ALA::DOW, dow);
        r.set(ALA::LOG, 1);
        r.set(ALA::ACTION, action);
        r.set(ALA::SOUND, sound);
    });
}

// The time zone of the programs a test starts, put back afterwards.
struct Zone {
    QByteArray old = qgetenv("TZ");
    explicit Zone(const char* tz) { qputenv("TZ", tz); tzset(); }
    ~Zone()
    {
        if (old.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", old);
        tzset();
    }
};

// True when the window manager stacks the window with X id `upper` above `lower`.
bool stackedAbove(E2eKit& kit, const QString& upper, const QString& lower)
{
    const QString list = kit.display().run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    QStringList ids;  // bottom to top, as decimal numbers
    for (const QString& hex : list.section('#', 1).split(',', Qt::SkipEmptyParts))
        ids << QString::number(hex.trimmed().toULongLong(nullptr, 16));
    return ids.contains(upper) && ids.contains(lower) && ids.indexOf(upper) > ids.indexOf(lower);
}

bool within(const QString& at, const QString& from, const QString& to)
{
    return at >= from && at <= to;
}

} // namespace

// The spring switch in Europe/Berlin with a change stored for it: the box
// that says the zone switches itself stays open for minutes while the title
// clock goes on and every alarm fires on time and once, the one of the
// skipped hour (02:31) at 03:00:00. The heartbeat aborts the program if it
// ever waits.
TEST(AlarmsE2e, TheSpringSwitchsBoxWaitsWhileTheClockAndTheAlarmsGoOn)
{
    Zone berlin("Europe/Berlin");
    E2eKit kit;
    kit.prepareFolder();
    kit.guardHeartbeat();
    const int32_t day = dayNumber(2027, 3, 28);
    kit.seed([&] {
        Context ctx;
        putRecord(ctx, Ven_DLS, [&](Record& r) {
            r.set(DLS::DATE, day);
            r.set(DLS::TIME, timeValue(2, 0, 0));
            r.set(DLS::CHANGE, 360001);
            r.set(DLS::PLUSMINUS, "+");
        });
        putAlarmOn(ctx, 1, day, timeValue(2, 31, 0), 0, "M", "Skipped hour", "", "0");
        putAlarmOn(ctx, 2, day, timeValue(3, 2, 0), 0, "A", "spring-command", "true");
    });
    kit.start(QStringLiteral("2027-03-28 01:59:00 x10"));
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    Watch w;
    w.until(kit, "03:00:10");
    ASSERT_TRUE(kit.window("Daylight Saving Time")) << "the zone's box";
    w.boxAlways = true;
    w.until(kit, "03:05:00", "Daylight Saving Time");
    EXPECT_TRUE(w.boxAlways) << "the box waited all along";
    EXPECT_GT(w.steps, 100) << "the title clock went on";
    const auto opened = w.opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, "AlarmWnd");
    EXPECT_TRUE(within(opened[0].second, "03:00:00", "03:00:02")) << opened[0].second.toStdString();
    EXPECT_EQ(opened[1].first, "WarningWnd");
    EXPECT_TRUE(within(opened[1].second, "03:01:58", "03:02:00")) << opened[1].second.toStdString();
    const QString log = kit.log();
    EXPECT_EQ(log.count("true spring-command"), 1) << log.toStdString();
    EXPECT_TRUE(within(loggedAt(log, "true spring-command"), "03:02:00", "03:02:01")) << log.toStdString();
    EXPECT_EQ(log.count("02.31 Skipped hour"), 1) << "its window closed once";
    const Found box = kit.window("Daylight Saving Time");
    ASSERT_TRUE(box) << "still waiting";
    EXPECT_TRUE(stackedAbove(kit, box.json.value("xid").toString(), kit.frame().json.value("xid").toString()))
        << "the frame came forward for the alarms and covers the box";
    EXPECT_TRUE(kit.running());
}

// The alarm file is damaged while the program runs, shortly before
// midnight: its box waits while the clock, midnight's work and the log go on.
TEST(AlarmsE2e, ADamagedAlarmFilesBoxWaitsWhileMidnightPasses)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.guardHeartbeat();
    kit.setIni("Main", "Log_Activity", "C");
    kit.seed([] {
        Context ctx;
        putAlarmOn(ctx, 1, dayNumber(2026, 12, 11), timeValue(9, 0, 0), 0, "M", "Tomorrow", "");
    });
    kit.start(QStringLiteral("2026-12-10 23:58:30 x10"));
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    {
        QFile f(kit.folder("VenAlarm.tps"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(f.size(), 'x'));
    }
    // The frame sees the file change and rescans within seconds.
    ASSERT_TRUE(kit.waitWindow("Alarms Stopped", 10000));
    Watch w;
    kit.waitFor([&] {
        w.look(kit, "Alarms Stopped");
        return w.lastTime >= "00:01:00" && w.lastTime < "12:00:00";
    }, "the frame's clock past midnight", 60000);
    EXPECT_TRUE(w.boxAlways) << "the box waited all along";
    EXPECT_GT(w.steps, 30) << "the title clock went on";
    QFile log(kit.folder("Vendrolix Activity.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(" >>> Midnight <<"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("Friday 11 December 2026")) << text.toStdString();
    EXPECT_TRUE(kit.running());
}

// SIGTERM (a log-out, a shutdown) while a command alarm counts down: the
// program ends in order and runs nothing; the next start logs it missed.
TEST(AlarmsE2e, ATermSignalWhileACommandCountsDownRunsNothing)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.guardHeartbeat();
    const QString ran = kit.folder("ran");
    kit.seed([&] {
        Context ctx;
        putAlarmOn(ctx, 1, dayNumber(2026, 12, 10), timeValue(10, 5, 0), 18001, "A", ran, "touch");
    });
    kit.start(QStringLiteral("2026-12-10 10:00:00 x10"));
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    ASSERT_TRUE(kit.waitWindow("WarningWnd", 30000));
    ASSERT_EQ(::kill(pid_t(kit.pid()), SIGTERM), 0);
    kit.expectOrderlyEnd();
    EXPECT_FALSE(QFile::exists(ran)) << "the command ran at the end";
    EXPECT_FALSE(kit.log().contains("touch")) << kit.log().toStdString();
    int stored = 0;
    kit.seed([&] {
        Context ctx;
        KeyedFile& f = ctx.file(VenAlarm);
        ASSERT_TRUE(f.open().ok());
        stored = int(f.records());
    });
    EXPECT_EQ(stored, 1) << "the alarm stays owed";

    kit.start(QStringLiteral("2026-12-10 10:20:00"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.log().contains("Missed alarm: 2026-12-10 10.05 touch"); },
                            "the missed alarm's log line"));
    EXPECT_FALSE(QFile::exists(ran));
}

namespace {

// Two copies of the program on one folder, each guarding its heartbeat.
struct TwoCopies {
    E2eKit lead, other;
    TwoCopies()
    {
        lead.prepareFolder();
        lead.guardHeartbeat();
        other.shareFolderOf(lead);
        other.guardHeartbeat();
    }
    // Starts both at the same fake time, the second without the question
    // whether another copy runs.
    void start(const QString& at)
    {
        lead.start(at);
        ASSERT_TRUE(lead.waitFor([&] { return bool(lead.frame()); }, "the first copy's frame"));
        lead.setIni("Main", "Vendrolix:Running", "No");
        other.start(at);
        ASSERT_TRUE(other.waitFor([&] { return bool(other.frame()); }, "the second copy's frame"));
    }
};

} // namespace

// Two copies on one folder: an alarm changed elsewhere shows at its new
// time only, and a command alarm runs once, in the copy that takes it
// first. Each copy's fake clock starts when it does, so the copy started
// first runs ahead: it shows the message alarm (and moves it on, which the
// other copy follows); neither shows it at its old time.
TEST(AlarmsE2e, TwoCopiesShowAChangedAlarmAtItsNewTimeAndRunACommandOnce)
{
    TwoCopies copies;
    E2eKit& lead = copies.lead;
    E2eKit& other = copies.other;
    const int32_t day = dayNumber(2026, 12, 10);
    lead.seed([&] {
        Context ctx;
        putAlarmOn(ctx, 1, day, timeValue(10, 9, 0), 0, "M", "Moved", "");  // its window at 10:07:55
        putAlarmOn(ctx, 2, day, timeValue(10, 4, 0), 0, "A", "two-copies", "true");
    });
    ASSERT_NO_FATAL_FAILURE(copies.start(QStringLiteral("2026-12-10 10:02:00 x10")));
    Watch wl, wo;
    lead.waitFor([&] {
        wl.look(lead);
        wo.look(other);
        return wl.lastTime >= "10:04:30";
    }, "the first copy at 10:04:30", 60000);
    // The alarm is changed from 10:09 to 10:12 (its window from 10:10:55).
    lead.seed([&] {
        Context ctx;
        KeyedFile& f = ctx.file(VenAlarm);
        ASSERT_TRUE(f.open().ok());
        f.rec().clear();
        f.rec().set(ALA::NBR, 1);
        ASSERT_TRUE(f.get(ALA::NBR_KEY).ok());
        f.rec().set(ALA::TIME, timeValue(10, 12, 0));
        ASSERT_TRUE(f.put().ok());
    });
    lead.waitFor([&] {
        wl.look(lead);
        wo.look(other);
        return wl.lastTime >= "10:12:30" && wo.lastTime >= "10:12:30";
    }, "both copies at 10:12:30", 90000);
    for (const Watch* w : {&wl, &wo}) {
        SCOPED_TRACE(w == &wl ? "the first copy" : "the second copy");
        std::vector<QString> messages;
        QString seen;
        for (const auto& [procedure, at] : w->opened()) {
            seen += procedure + ' ' + at + "; ";
            if (procedure == "AlarmWnd")
                messages.push_back(at);
        }
        if (w == &wl) {
            ASSERT_EQ(messages.size(), 1u) << seen.toStdString();
        }
        ASSERT_LE(messages.size(), 1u) << seen.toStdString();
        for (const QString& at : messages)
            EXPECT_TRUE(within(at, "10:10:55", "10:11:01")) << seen.toStdString();
    }
    EXPECT_EQ(lead.log().count("true two-copies"), 1) << lead.log().toStdString();
    EXPECT_TRUE(lead.running());
    EXPECT_TRUE(other.running());
}

// Two copies on one folder both count down the same command alarm (an
// advance of three minutes): the command runs once, in the copy that
// takes it first, and the other copy's window closes without running it.
TEST(AlarmsE2e, TwoCopiesCountingDownOneCommandRunItOnce)
{
    TwoCopies copies;
    E2eKit& lead = copies.lead;
    E2eKit& other = copies.other;
    // The command counts its runs in a file of its own.
    const QString runs = lead.folder("runs");
    const QString script = lead.folder("count-run.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\n").arg(runs).toUtf8());
        f.close();
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    lead.seed([&] {
        Context ctx;
        putAlarmOn(ctx, 1, dayNumber(2026, 12, 10), timeValue(10, 6, 0), 18001, "A", "", script);
    });
    ASSERT_NO_FATAL_FAILURE(copies.start(QStringLiteral("2026-12-10 10:02:00 x10")));
    ASSERT_TRUE(lead.waitFor([&] { return bool(lead.window("WarningWnd")) && bool(other.window("WarningWnd")); },
                             "both copies' warning windows at once", 60000));
    Watch wl, wo;
    lead.waitFor([&] {
        wl.look(lead);
        wo.look(other);
        return wl.lastTime >= "10:06:30" && wo.lastTime >= "10:06:30";
    }, "both copies at 10:06:30", 90000);
    EXPECT_FALSE(lead.window("WarningWnd"));
    EXPECT_FALSE(other.window("WarningWnd"));
    QFile counted(runs);
    ASSERT_TRUE(counted.open(QIODevice::ReadOnly)) << "the command never ran";
    EXPECT_EQ(counted.readAll().count('\n'), 1) << "the command ran in both copies";
    EXPECT_EQ(lead.log().count("count-run.sh"), 1) << lead.log().toStdString();
    EXPECT_TRUE(lead.running());
    EXPECT_TRUE(other.running());
}
