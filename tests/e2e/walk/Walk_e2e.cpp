// A random-input walk over every window: the real program under a window
// manager, each window of the procedure table opened in turn and sent a few
// hundred events drawn from a seeded generator (clicks on its controls and
// between them, double and right clicks, typing, typing then a command's key
// at once (a button's mnemonic or Enter), a paste, Tab, Enter, Esc,
// its own keys, resizes, minimise and restore), then closed; the program
// ends by File > Exit. A crash, a hang (no answer for 5 s), a sanitiser
// report, a window off the screen or an end out of order fails the walk,
// naming the seed, the window and the last events, so that
//   VEN_WALK_SEEDS=<seed> VEN_WALK_ONLY=<procedure> test_walk
// replays the same run.
//
// VEN_WALK_SEEDS (comma-separated), VEN_WALK_EVENTS (per window and seed)
// and VEN_WALK_MINUTES (keep walking with new seeds for that long) choose
// the run; the defaults are the fixed set that CI runs.
#include "../E2eKit.h"
#include "../Seeds.h"
#include "../WindowTable.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <random>
#include <set>

using namespace ven;
using namespace ven::e2e;

namespace {

const std::vector<uint32_t> kCiSeeds = {20261210, 2};
constexpr int kCiEvents = 80;
constexpr int kHangMs = 5000;
// The password the walk locks the program with when its input opens the
// lock window: the lock's password is typed on the spot, at most 8 characters.
const QString kLockPassword = QStringLiteral("walk2026");

struct WalkRun {
    std::vector<uint32_t> seeds;
    int events = kCiEvents;
    int minutes = 0;
    QString only;
};

WalkRun runFromEnvironment()
{
    WalkRun r;
    r.seeds = kCiSeeds;
    if (const QString s = qEnvironmentVariable("VEN_WALK_SEEDS"); !s.trimmed().isEmpty()) {
        r.seeds.clear();
        for (const QString& part : s.split(',', Qt::SkipEmptyParts))
            r.seeds.push_back(part.trimmed().toUInt());
    }
    if (const int e = qEnvironmentVariableIntValue("VEN_WALK_EVENTS"); e > 0)
        r.events = e;
    r.minutes = qEnvironmentVariableIntValue("VEN_WALK_MINUTES");
    r.only = qEnvironmentVariable("VEN_WALK_ONLY");
    return r;
}

// 20,000 diary entries over the days around the walk's date, for the diary
// list to page through.
void seedLargeDiary(E2eKit& kit, int count)
{
    kit.seed([count] {
        Context ctx;
        KeyedFile& dry = ctx.file(VenDry);
        ASSERT_TRUE(dry.open().ok());
        WriteBatch batch(dry);
        ASSERT_TRUE(batch.isOpen());
        const int32_t first = dayNumber(2026, 11, 1);
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(dry.primeRecord().ok());
            Record& r = dry.rec();
            r.set(DRY::BDATE, first + i % 90);
            r.set(DRY::EDATE, first + i % 90);
            r.set(DRY::BTIME, (i % 24) * 360000 + 1);
            r.set(DRY::ETIME, (i % 24) * 360000 + 30 * 6000 + 1);
            r.set(DRY::LEGEND, QStringLiteral("Entry %1 of the seeded diary").arg(i));
            r.set(DRY::CATID, i % 3 == 0 ? "T" : "M");
            ASSERT_TRUE(dry.insert().ok());
        }
        ASSERT_TRUE(batch.commit().ok());
        ctx.closeAll();
    });
}

// The windows the walk opened since `before`, popup menus among them, in
// the kit's order (the newest last). A tool tip is no window: it has no
// frame, and it goes by itself.
std::vector<Found> opened(const E2eKit& kit, const std::set<QString>& before)
{
    std::vector<Found> v = kit.openedSince(before, true);
    std::erase_if(v, [](const Found& w) { return w.json.value("class").toString() == "QTipLabel"; });
    return v;
}

// The window that takes the next event, of those the walk opened: a popup
// menu, else the last one enabled (the inspector lists the top-level
// windows in no order of their opening, and a window that waits for
// another it opened is disabled until that one closes).
Found newest(const std::vector<Found>& mine)
{
    for (const Found& w : mine)
        if (w.json.value("class").toString() == "QMenu")
            return w;
    for (auto it = mine.rbegin(); it != mine.rend(); ++it)
        if (it->json.value("enabled").toBool())
            return *it;
    return mine.back();
}

// Typed texts: digits, letters, accented capitals, blanks and signs.
const QStringList kTexts = {"5", "12", "0", "-3", "99999999", "abc", "Zz", "ÄÖÜ", "Éclair", "Ñandú", "1.5", "31-12-2026",
                            "23.59", " ", "x y", "@", "ÅÆØ"};
// The window's own keys (the frame's hot keys, F2..F12 and Alt with a
// letter, belong to other windows and are left out).
const QStringList kKeys = {"Up", "Down", "Prior", "Next", "Home", "End", "Insert", "Delete", "BackSpace", "space",
                           "plus", "minus", "shift+Up", "shift+Down", "alt+Down", "ctrl+Up", "ctrl+Down",
                           "ctrl+apostrophe", "ctrl+Home", "ctrl+End", "Left", "Right"};

class Walker {
public:
    Walker(E2eKit& kit, const Shown& shown, uint32_t seed, int events)
        : kit_(kit), shown_(shown), seed_(seed), events_(events), rng_(seed ^ uint32_t(std::hash<std::string>{}(shown.procedure)))
    {
    }

    // Walks the window; false (with the test failed) when the program broke.
    bool walk()
    {
        QElapsedTimer took;
        took.start();
        before_ = kit_.shownKeys();
        if (!open())
            return kit_.running() || fail("the program ended while the window opened");
        const QRect screen = kit_.screen();
        while (sent_ < events_) {
            if (!mindTheLock())
                return false;
            const std::vector<Found> mine = opened(kit_, before_);
            if (mine.empty()) {
                // The window closed itself (Esc, Cancel, OK): open it again.
                if (++reopened_ > 20 || !open())
                    break;
                continue;
            }
            QElapsedTimer t;
            t.start();
            step(newest(mine), screen);
            const qint64 stepped = t.elapsed();
            if (!healthy())
                return false;
            if (qEnvironmentVariableIsSet("VEN_WALK_VERBOSE"))
                std::fprintf(stderr, "  %s (%lld ms, checked in %lld ms)\n", qPrintable(recent_.back()), stepped, t.elapsed() - stepped);
        }
        // Every window still open lies on the screen.
        for (const Found& w : opened(kit_, before_))
            if (!w.json.value("child").toBool() && !w.json.value("minimized").toBool()
                && w.json.value("class").toString() != "QMenu") {
                // A window listed as it opened or closed may have no X frame
                // to read yet or any more: read again; one that has gone is
                // not open.
                QRect f = kit_.frameOf(w);
                const QJsonValue xid = w.json.value("xid");
                const auto stillOpen = [&] {
                    for (const Found& o : opened(kit_, before_))
                        if (o.json.value("xid") == xid)
                            return true;
                    return false;
                };
                if (f.isEmpty())
                    kit_.waitFor([&] { return !(f = kit_.frameOf(w)).isEmpty() || !stillOpen(); }, "a frame to read", 3000, false);
                if (f.isEmpty() && !stillOpen())
                    continue;
                if (!screen.intersects(f) || (f.top() < screen.top() - 1))
                    return fail(QStringLiteral("\"%1\" lies off the screen at (%2,%3 %4x%5)")
                                    .arg(w.title())
                                    .arg(f.x())
                                    .arg(f.y())
                                    .arg(f.width())
                                    .arg(f.height()));
            }
        closeAll();
        if (qEnvironmentVariableIsSet("VEN_WALK_VERBOSE"))
            std::fprintf(stderr, "walked %s: %d events in %lld ms\n", shown_.procedure, sent_, took.elapsed());
        return healthy();
    }

    int sent() const { return sent_; }

private:
    bool open()
    {
        kit_.startProcedure(QString::fromLatin1(shown_.procedure), shown_.request, QString::fromLatin1(shown_.parameter));
        return kit_.waitFor([&] { return !opened(kit_, before_).empty(); }, QString(), 8000, false);
    }

    // A click at a place; `--sync` is left out, since xdotool waits for
    // ever for a pointer already there to move.
    void click(const QPoint& at, int button = 1, int times = 1)
    {
        kit_.display().run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
                                       QString::number(times), "--delay", "90", QString::number(button)});
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void note(const QString& what)
    {
        recent_.push_back(QStringLiteral("%1: %2").arg(sent_).arg(what));
        if (recent_.size() > 12)
            recent_.pop_front();
    }

    // One event to the newest window the walk opened (a message box or a
    // lookup that the last event opened takes the next one).
    void step(const Found& w, const QRect& screen)
    {
        ++sent_;
        const QString title = w.title();
        const bool menu = w.json.value("class").toString() == "QMenu";
        const bool child = w.json.value("child").toBool();
        if (!menu && !child && !w.json.value("active").toBool()) {
            note("activate \"" + title + "\"");
            kit_.display().run("xdotool", {"windowactivate", w.json.value("xid").toString()});
        }
        const QRect shown = Found{QJsonObject{{"rect", w.json.value("inner")}}}.rect();
        const QRect inner = shown.isValid() ? shown : w.rect();
        auto somewhere = [&] { return QPoint(inner.left() + pick(std::max(1, inner.width())), inner.top() + pick(std::max(1, inner.height()))); };
        auto onControl = [&](bool fieldsOnly = false) {
            QJsonArray cs;
            for (const QJsonValue& c : kit_.controls(title)) {
                const QString cls = c.toObject().value("class").toString();
                if (!fieldsOnly || cls.contains("LineEdit") || cls.contains("Spin") || cls.contains("TextEdit"))
                    cs.append(c);
            }
            if (cs.isEmpty())
                return somewhere();
            const QRect r = Found{cs.at(pick(int(cs.size()))).toObject()}.rect();
            return r.isValid() ? r.center() : somewhere();
        };
        const int roll = pick(100);
        if (menu) {
            // A popup menu: an item chosen, or Esc.
            if (roll < 50) {
                note("menu: Escape");
                kit_.key("Escape");
            } else {
                const QPoint at = somewhere();
                note(QStringLiteral("menu: click at %1,%2").arg(at.x()).arg(at.y()));
                click(at);
            }
        } else if (roll < 12) {
            const QPoint at = onControl();
            note(QStringLiteral("click on a control at %1,%2").arg(at.x()).arg(at.y()));
            click(at);
        } else if (roll < 28) {
            // From field to field, and back to the one just left, as a
            // person mends what a field's rule did.
            const QPoint at = lastField_ && pick(3) == 0 ? *lastField_ : onControl(true);
            lastField_ = previousField_;
            previousField_ = at;
            note(QStringLiteral("click into a field at %1,%2").arg(at.x()).arg(at.y()));
            click(at);
        } else if (roll < 34) {
            const QPoint at = somewhere();
            note(QStringLiteral("click between controls at %1,%2").arg(at.x()).arg(at.y()));
            click(at);
        } else if (roll < 38) {
            const QPoint at = onControl();
            note(QStringLiteral("double click at %1,%2").arg(at.x()).arg(at.y()));
            click(at, 1, 2);
        } else if (roll < 41) {
            const QPoint at = onControl();
            note(QStringLiteral("right click at %1,%2").arg(at.x()).arg(at.y()));
            click(at, 3);
        } else if (roll < 50) {
            const QString text = kTexts.at(pick(int(kTexts.size())));
            note("type \"" + text + "\"");
            kit_.type(text);
        } else if (roll < 56) {
            // Typed, and a command's key pressed at once, without leaving
            // the field: the command takes the field first.
            const QString text = kTexts.at(pick(int(kTexts.size())));
            const QString key = commandKey(title);
            note("type \"" + text + "\", then " + key + " at once");
            kit_.type(text);
            kit_.key(key);
        } else if (roll < 59) {
            note("paste the field's text after itself");
            kit_.key("End");
            kit_.key("shift+Home");
            kit_.key("ctrl+c");
            kit_.key("End");
            kit_.key("ctrl+v");
        } else if (roll < 68) {
            note("Tab");
            kit_.key("Tab");
        } else if (roll < 72) {
            note("shift+Tab");
            kit_.key("shift+Tab");
        } else if (roll < 77) {
            note("Return");
            kit_.key("Return");
        } else if (roll < 80) {
            note("Escape");
            kit_.key("Escape");
        } else if (roll < 92) {
            const QString k = kKeys.at(pick(int(kKeys.size())));
            note("key " + k);
            kit_.key(k);
        } else if (roll < 96 && !child) {
            const int wd = 200 + pick(std::max(1, screen.width() - 300));
            const int ht = 150 + pick(std::max(1, screen.height() - 250));
            note(QStringLiteral("resize \"%1\" to %2x%3").arg(title).arg(wd).arg(ht));
            kit_.display().run("xdotool", {"windowsize", w.json.value("xid").toString(), QString::number(wd), QString::number(ht)});
        } else if (!child) {
            note("minimise and restore \"" + title + "\"");
            const QString xid = w.json.value("xid").toString();
            kit_.display().run("xdotool", {"windowminimize", xid, "sleep", "0.3", "windowactivate", xid});
        } else {
            note("Tab");
            kit_.key("Tab");
        }
    }

    // A command's key in the window: the mnemonic of one of its enabled
    // buttons ("alt+o"), else Enter, which presses its default button.
    QString commandKey(const QString& title)
    {
        QStringList keys;
        for (const QJsonValue& c : kit_.controls(title)) {
            const QJsonObject o = c.toObject();
            if (o.value("enabled").toBool() && !o.value("mnemonic").toString().isEmpty())
                keys << o.value("mnemonic").toString().toLower();
        }
        return keys.isEmpty() ? QStringLiteral("Return") : keys.at(pick(int(keys.size())));
    }

    // The lock window, when the walk's input reached the frame's Lock
    // command: it waits for a password typed on the spot, which random
    // input would make one the walk does not know. So the walk sends it no
    // random input and uses it as a person who knows their password does:
    // locks with one, sees the program hide, opens it with the same and
    // sees the windows come back. False (with the test failed) when the
    // lock does not behave so.
    bool mindTheLock()
    {
        const QString lock = QStringLiteral("LockVendrolixWnd");
        if (!kit_.window(lock))
            return true;
        note("the lock window shows: lock with the walk's password and open again");
        if (!kit_.control(lock, "Lock").json.value("enabled").toBool())
            return fail("the program was locked with a password the walk did not choose");
        // The top-level windows the lock hides and its opening shows again.
        std::set<QString> shown;
        for (const QJsonValue& v : kit_.windows()) {
            const QJsonObject w = v.toObject();
            if (!w.value("child").toBool() && w.value("class").toString() != "QMenu" && w.value("procedure").toString() != lock
                && w.value("procedure").toString() != "Main")
                shown.insert(w.value("xid").toString());
        }
        auto typeInto = [&](const char* field) {
            kit_.display().run("xdotool", {"windowactivate", kit_.window(lock).json.value("xid").toString()});
            click(kit_.control(lock, field).rect().center());
            kit_.key("End");
            kit_.key("shift+Home");
            kit_.key("BackSpace");
            kit_.type(kLockPassword);
            kit_.key("Return");
        };
        auto frameHidden = [&] {
            const Found f = kit_.frame();
            return !f || f.json.value("minimized").toBool();
        };
        typeInto("LockPwd");
        if (!kit_.waitFor([&] { return kit_.control(lock, "OpenPwd").json.value("enabled").toBool() && frameHidden(); },
                          QString(), 10000, false))
            return fail("the lock did not lock and hide the frame");
        typeInto("OpenPwd");
        if (!kit_.waitGone(lock, 10000))
            return fail("the lock's own password did not open it");
        auto allBack = [&] {
            std::set<QString> now;
            for (const QJsonValue& v : kit_.windows())
                now.insert(v.toObject().value("xid").toString());
            return !frameHidden() && std::includes(now.begin(), now.end(), shown.begin(), shown.end());
        };
        if (!kit_.waitFor(allBack, QString(), 10000, false))
            return fail("the frame and the windows the lock hid did not come back once it opened");
        return healthy();
    }

    // The program still runs, answers within 5 s and printed no sanitiser report.
    bool healthy()
    {
        if (!kit_.running())
            return fail("the program ended");
        QElapsedTimer t;
        t.start();
        const QJsonValue answer = kit_.ask("windows");
        if (!answer.isArray() || t.elapsed() > kHangMs) {
            // A program that died closes its socket before its process ends.
            if (kit_.waitFor([&] { return !kit_.running(); }, QString(), 2000, false))
                return fail("the program ended");
            return fail(QStringLiteral("no answer for %1 ms").arg(t.elapsed()));
        }
        const QString out = kit_.output();
        for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "ERROR: UndefinedBehaviorSanitizer"})
            if (out.contains(QLatin1String(report)))
                return fail(QStringLiteral("a sanitiser report: %1").arg(report));
        return true;
    }

    // Closes what the walk opened, the newest first: Esc, a message box's
    // Enter, a form's Cancel is Esc too; else the close box.
    void closeAll()
    {
        for (int round = 0; round < 12; ++round) {
            if (!mindTheLock())
                return;
            const std::vector<Found> mine = opened(kit_, before_);
            if (mine.empty())
                return;
            const Found w = newest(mine);
            auto gone = [&] { return !kit_.window(w.name()); };
            const QString cls = w.json.value("class").toString();
            if (cls != "QMenu" && !w.json.value("child").toBool())
                kit_.display().run("xdotool", {"windowactivate", w.json.value("xid").toString()});
            else if (w.json.value("child").toBool() && w.json.value("minimized").toBool())
                click(w.rect().center(), 1, 2);  // a minimised window inside the frame restores on a double click
            kit_.key(cls == "QMessageBox" ? "Return" : "Escape");
            if (kit_.waitFor(gone, QString(), 3000, false))
                continue;
            if (cls != "QMenu") {
                // The pointer away first: the kit's click waits for it to move.
                kit_.display().run("xdotool", {"mousemove", "0", "0"});
                kit_.clickCloseBox(w.name());
            }
            if (!kit_.waitFor(gone, QString(), 5000, false) && round >= 10)
                ADD_FAILURE() << "seed " << seed_ << ", " << shown_.procedure << ": \"" << w.title().toStdString()
                              << "\" does not close; the windows shown:\n"
                              << QJsonDocument(kit_.windows()).toJson(QJsonDocument::Compact).toStdString();
            if (!kit_.running())
                return;
        }
    }

    bool fail(const QString& what)
    {
        ADD_FAILURE() << "walk of " << shown_.procedure << " with seed " << seed_ << " after " << sent_ << " events: "
                      << what.toStdString() << "\nthe last events:\n  " << QStringList(recent_.begin(), recent_.end()).join("\n  ").toStdString()
                      << "\nreplay: VEN_WALK_SEEDS=" << seed_ << " VEN_WALK_ONLY=" << shown_.procedure << " VEN_WALK_EVENTS="
                      << events_ << " test_walk";
        return false;
    }

    E2eKit& kit_;
    Shown shown_;
    uint32_t seed_;
    int events_;
    std::mt19937 rng_;
    std::set<QString> before_;
    std::deque<QString> recent_;
    int sent_ = 0, reopened_ = 0;
    std::optional<QPoint> lastField_, previousField_;  // the fields clicked last
};

// The window groups of the table; the calendar's and the registers' are
// each split into lists and forms, so that each group walks within a few
// minutes beside the others.
std::vector<Shown> group(const std::string& name)
{
    for (const char* family : {"Calendar", "Registers"})
        if (name == std::string(family) + "Lists" || name == std::string(family) + "Forms") {
            std::vector<Shown> out;
            for (const Shown& s : families().at(family))
                if ((s.request == 0) == (name == std::string(family) + "Lists"))
                    out.push_back(s);
            return out;
        }
    return families().at(name);
}

} // namespace

class Walk : public ::testing::TestWithParam<std::string> {};

TEST_P(Walk, AnyOrderOfClicksAndKeysLeavesTheProgramRunningAndItEndsInOrder)
{
    const WalkRun run = runFromEnvironment();
    std::vector<Shown> windows;
    for (const Shown& s : group(GetParam()))
        if (run.only.isEmpty() || run.only == QLatin1String(s.procedure))
            windows.push_back(s);
    if (windows.empty())
        GTEST_SKIP() << "no window of this group is walked";

    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    if (GetParam() == "CalendarLists")
        seedLargeDiary(kit, 20000);
    kit.start("2026-12-10 09:00:00");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));

    QElapsedTimer clock;
    clock.start();
    std::vector<uint32_t> seeds = run.seeds;
    std::random_device fresh;
    int events = 0, walks = 0;
    for (size_t i = 0; i < seeds.size(); ++i) {
        for (const Shown& s : windows) {
            Walker w(kit, s, seeds[i], run.events);
            const bool ok = w.walk();
            events += w.sent();
            ++walks;
            ASSERT_TRUE(ok);
        }
        // A timed run goes on with new seeds, each printed before it runs.
        if (i + 1 == seeds.size() && run.minutes > 0 && clock.elapsed() < qint64(run.minutes) * 60000) {
            seeds.push_back(fresh());
            std::fprintf(stderr, "walk %s: seed %u\n", GetParam().c_str(), seeds.back());
        }
    }
    std::fprintf(stderr, "walk %s: %zu windows, %zu seeds, %d walks, %d events\n", GetParam().c_str(), windows.size(),
                 seeds.size(), walks, events);
    // As a person does, the frame made the active window first and the
    // pointer taken off the menu bar: the window manager may leave no window
    // active once the last walked one closed, and a click on the menu of an
    // inactive frame opens a menu that the activation closes at once (the
    // kit clicks again, and its click waits for the pointer to move).
    kit.display().run("xdotool", {"mousemove", "0", "0"});
    kit.activate("Main");
    kit.menu("&File", {"E&xit"});
    kit.expectOrderlyEnd(30000);
}

INSTANTIATE_TEST_SUITE_P(Groups, Walk,
                         ::testing::Values("Core", "CalendarLists", "CalendarForms", "RegistersLists", "RegistersForms", "Tools"),
                         [](const auto& info) { return info.param; });
