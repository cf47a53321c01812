// The end-to-end kit (see E2eKit.h).
#include "E2eKit.h"

#include "core/Globals.h"
#include "core/OwnerProfile.h"
#include "data/Dictionary.h"
#include "platform/Ini.h"
#include "platform/Procedure.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace ven::e2e {
namespace {

// Sleeps the calling thread, then handles any Qt events that arrived during the sleep, so the next
// poll sees them. Every polling loop in the kit waits through this.
void pause(int ms)
{
    QThread::msleep(ms);
    QCoreApplication::processEvents();
}

// Returns the first of the fixed library paths that exists, checked in the listed order. It
// returns an empty string when none exists; start() records that as a failed expectation but still
// starts the program.
QString libfaketime()
{
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1", "/usr/lib/aarch64-linux-gnu/faketime/libfaketimeMT.so.1",
                          "/usr/lib/faketime/libfaketimeMT.so.1"})
        if (QFileInfo::exists(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    return {};
}

// Returns "Suite.Name" of the gtest test now running, or "e2e" when no test is running.
// keepFailure() uses it as the base name of the files it keeps.
QString testName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromLatin1(info->test_suite_name()) + "." + QString::fromLatin1(info->name()) : QStringLiteral("e2e");
}

} // namespace

// Reads the x, y, w and h members of the inspector's JSON rectangles. A missing member reads as 0,
// so a value that is not an object gives an empty rectangle at the origin.
QRect rectOf(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    return QRect(o.value("x").toInt(), o.value("y").toInt(), o.value("w").toInt(), o.value("h").toInt());
}

QRect Found::rect() const
{
    // The found item's "rect" member, as the inspector reported it.
    return rectOf(json.value("rect"));
}

// ------------------------------------------------------------ display ---

Display::Display(QSize size)
{
    // The X server picks a free display itself and names it on its output
    // once it takes clients: tests started at once never share a display.
    // A server started beside another one at the same moment may lose the
    // race for a display number and end; the next attempt takes another,
    // a little later each time (on a loaded machine many start together).
    for (int attempt = 0; attempt < 10 && !ok_; ++attempt) {
        // The backoff grows by 50 ms per attempt: attempt 1 waits 50 ms and attempt 9 waits 450
        // ms, so ten attempts spend at most 2250 ms pausing.
        if (attempt > 0)
            pause(50 * attempt);
        xvfb_ = std::make_unique<QProcess>();
        xvfb_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // "-displayfd 1" makes Xvfb write its chosen display number to its standard output. For a
        // 1024x768 screen the screen argument is "1024x768x24".
        xvfb_->start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), "-nolisten", "tcp"});
        if (xvfb_->waitForStarted(5000)) {
            QByteArray out;
            QElapsedTimer t;
            t.start();
            // Reads for up to 10 s until a newline arrives, and stops early if the server has
            // ended.
            while (t.elapsed() < 10000 && xvfb_->state() == QProcess::Running && !out.contains('\n')) {
                xvfb_->waitForReadyRead(100);
                out += xvfb_->readAllStandardOutput();
            }
            bool number = false;
            // An output of "7\n" trims to 7 and names the display ":7". Output that is not a
            // number leaves ok_ false, so the loop tries again.
            const int n = out.trimmed().toInt(&number);
            if (number && xvfb_->state() == QProcess::Running) {
                name_ = QStringLiteral(":%1").arg(n);
                ok_ = true;
            }
        }
        // A server that started but named no display is killed and waited for before the next
        // attempt starts one.
        if (!ok_ && xvfb_->state() != QProcess::NotRunning) {
            xvfb_->kill();
            xvfb_->waitForFinished(3000);
        }
    }
    // Without an X server no window manager is started, and ok() stays false.
    if (!ok_)
        return;
    wm_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name_);
    wm_->setProcessEnvironment(env);
    wm_->setStandardOutputFile(QProcess::nullDevice());
    wm_->setStandardErrorFile(QProcess::nullDevice());
    wm_->start(QStringLiteral("openbox"), {"--sm-disable"});
    // The window manager runs once it has named itself on the root window.
    QElapsedTimer t;
    t.start();
    // ok_ is cleared again: the display counts as ready only once the window manager has shown it
    // runs.
    ok_ = false;
    while (t.elapsed() < 10000 && wm_->state() != QProcess::NotRunning) {
        // The check runs xprop against the root window through run(). The loop also ends when
        // openbox exits.
        if (run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) {
            ok_ = true;
            break;
        }
        pause(50);
    }
}

// Stops the clients first, then the window manager, then the X server they all use. Each gets 3 s
// after terminate(), and is then killed. The null check covers a window manager never made because
// Xvfb failed.
Display::~Display()
{
    std::vector<QProcess*> processes;
    for (auto& c : clients_)
        processes.push_back(c.get());
    processes.push_back(wm_.get());
    processes.push_back(xvfb_.get());
    for (auto* p : processes)
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(2000);
            }
        }
}

// Starts a program on this display and keeps it until the Display is destroyed. It waits up to 5 s
// for the start, but keeps the process whether or not it started.
void Display::startClient(const QString& program, const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name_);
    p->setProcessEnvironment(env);
    p->start(program, args);
    p->waitForStarted(5000);
    clients_.push_back(std::move(p));
}

// Runs a program to its end on this display and returns its standard output. After 10 s it is
// killed and the result is empty. exitCode, when given, is -1 for a timeout or a crash.
QString Display::run(const QString& program, const QStringList& args, int* exitCode) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name_);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// ---------------------------------------------------------------- kit ---

std::string Screen::name() const
{
    // 1024x768 at scale 1 gives "1024x768". A scale of 1.5 adds "At1_5", because the dot is
    // replaced by an underscore.
    std::string n = std::to_string(size.width()) + "x" + std::to_string(size.height());
    if (scale != 1)
        n += "At" + QString::number(scale).replace('.', '_').toStdString();
    return n;
}

std::vector<Screen> placementScreens()
{
    // The default screen, a smaller 1024x768 screen, and the default screen at scale 2.
    return {Screen(kDefaultScreen), Screen(QSize(1024, 768)), Screen(kDefaultScreen, 2)};
}

// display_ starts its X server before this body runs. A failure is recorded but does not stop the
// test; start() then fails on it. The inspector socket lives in the kit's own folder dir_.
E2eKit::E2eKit(Screen screen) : display_(screen.size), scale_(screen.scale)
{
    EXPECT_TRUE(display_.ok()) << "no X server with a window manager could be started (Xvfb, openbox)";
    socket_ = dir_.filePath(QStringLiteral("inspect.sock"));
}

// Failure files are kept while the program still runs, so the screenshot and the window list show
// the state at the failure. Only after that is the program killed.
E2eKit::~E2eKit()
{
    if (::testing::Test::HasFailure())
        keepFailure();
    if (program_ && program_->state() != QProcess::NotRunning) {
        program_->kill();
        program_->waitForFinished(3000);
    }
    Store::instance().closeIdle();
}

// sharedFolder_, when set, replaces dir_. An empty name returns the folder itself.
QString E2eKit::folder(const QString& name) const
{
    const QString path = sharedFolder_.isEmpty() ? dir_.path() : sharedFolder_;
    return name.isEmpty() ? path : QDir(path).filePath(name);
}

QString E2eKit::binary() const
{
    return QStringLiteral(VEN_PROGRAM);
}

// Program_Path is pointed at the test folder only while the owner profile is written, and restored
// afterwards.
void E2eKit::prepareFolder()
{
    const QString saved = Program_Path;
    Program_Path = folder();
    OwnerProfile p;
    p.FirstName = "Ada";
    p.LastName = "Lovelace";
    p.Street = "1 Mill Lane";
    p.ZipCode = "1000";
    p.City = "Town";
    p.Country = "Land";
    p.EMail = "ada@example.org";
    EXPECT_TRUE(writeOwnerProfile(p));
    Program_Path = saved;
    // The user file the very first start made, with no named user: no log-in.
    seed([] {
        Context ctx;
        EXPECT_TRUE(ctx.file(VenUsr).open().ok());
        ctx.closeAll();
    });
}

// The Store is pointed at the test folder only while write() runs. Idle files are closed before,
// so no earlier folder's file stays open. They are closed again after, so nothing write() opened
// is still held when the folder settings are cleared to empty.
void E2eKit::seed(const std::function<void()>& write)
{
    Store& s = Store::instance();
    s.closeIdle();
    s.setFolder(folder());
    s.setFixedFolder(folder());
    InitDataFiles();
    write();
    s.closeIdle();
    KillDataFiles();
    s.setFolder({});
    s.setFixedFolder({});
}

void E2eKit::setIni(const QString& section, const QString& entry, const QString& value)
{
    EXPECT_TRUE(writeIni(folder("Vendrolix.ini"), section, entry, value));
}

// Must come after any seeding of the folder: the program gets the folder as its fixed folder, its
// working directory and, unless home_ is set, its HOME.
void E2eKit::start(const QString& fakeTime)
{
    ASSERT_TRUE(display_.ok());
    program_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VENDROLIX_INSPECT", socket_);
    env.insert("VENDROLIX_FIXED_FOLDER", folder());
    env.insert("XDG_RUNTIME_DIR", home_.isEmpty() ? folder() : home_);
    env.insert("HOME", home_.isEmpty() ? folder() : home_);
    const QString faketime = libfaketime();
    EXPECT_FALSE(faketime.isEmpty()) << "libfaketime is not installed";
    // A sanitiser's runtime, when the program needs it first.
    const QString preload = QStringLiteral(VEN_PRELOAD);
    // A sanitiser runtime has to be loaded first, so it comes before libfaketime, giving
    // "sanitiser:faketime".
    env.insert("LD_PRELOAD", preload.isEmpty() ? faketime : preload + ':' + faketime);
    // The leading "@" starts libfaketime's clock at the given time and lets it run on from there.
    env.insert("FAKETIME", "@" + fakeTime);
    env.insert("FAKETIME_DONT_RESET", "1");
    if (guardHeartbeat_)
        env.insert("VENDROLIX_NO_WAIT_GUARD", "abort");
    if (scale_ != 1)
        env.insert("QT_SCALE_FACTOR", QString::number(scale_));
    program_->setProcessEnvironment(env);
    program_->setWorkingDirectory(folder());
    program_->setProcessChannelMode(QProcess::MergedChannels);
    // become_ runs in the child process before the program is executed.
    if (become_)
        program_->setChildProcessModifier(become_);
    program_->start(binary(), {});
    ASSERT_TRUE(program_->waitForStarted(10000)) << "the program did not start";
    // The program counts as started only once its inspector answers "screen" with an object,
    // within 20 s.
    ASSERT_TRUE(waitFor([this] { return ask("screen").isObject(); }, "the program to answer its inspector", 20000));
}

bool E2eKit::running() const
{
    return program_ && program_->state() != QProcess::NotRunning;
}

qint64 E2eKit::pid() const
{
    return running() ? program_->processId() : 0;
}

// Returns nothing when there is no program, when it has not ended within ms, or when it crashed; a
// crash is also recorded with the program's output. Otherwise it returns the exit code.
std::optional<int> E2eKit::waitExit(int ms)
{
    if (!program_)
        return std::nullopt;
    if (!program_->waitForFinished(ms))
        return std::nullopt;
    if (program_->exitStatus() == QProcess::CrashExit) {
        ADD_FAILURE() << "the program crashed\n" << output().toStdString();
        return std::nullopt;
    }
    return program_->exitCode();
}

// An orderly end means three things: exit code 0, the ini marks the program as no longer running,
// and the log holds a log-out line.
void E2eKit::expectOrderlyEnd(int ms)
{
    const std::optional<int> rc = waitExit(ms);
    if (!rc) {
        // Nothing is returned while the program still runs only when the wait timed out. When it
        // has ended, a crash was already recorded, or no program was ever started.
        if (running())  // a crash has been told by waitExit
            ADD_FAILURE() << "the program did not end";
        return;
    }
    EXPECT_EQ(*rc, 0) << "the program's exit status";
    EXPECT_EQ(ini("Main", "Vendrolix:Running"), "No");
    const QString kept = log();
    EXPECT_TRUE(kept.contains("Logout: ")) << "no log-out line in the log:\n" << kept.toStdString();
}

// Each call returns only output not read before, with standard error merged in.
QString E2eKit::output() const
{
    return program_ ? QString::fromLocal8Bit(program_->readAllStandardOutput()) : QString();
}

// Sends one line to the program's inspector and reads the answer until a newline, for up to 10 s
// or until the connection drops. The answer is wrapped in brackets before parsing, so a bare
// string or number parses as well. An empty or unreadable answer gives Undefined.
QJsonValue E2eKit::ask(const QString& question) const
{
    if (!running())
        return QJsonValue::Undefined;
    QLocalSocket s;
    s.connectToServer(socket_);
    if (!s.waitForConnected(2000))
        return QJsonValue::Undefined;
    s.write(question.toUtf8() + '\n');
    s.flush();
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    while (!answer.endsWith('\n') && t.elapsed() < 10000) {
        if (s.waitForReadyRead(200))
            answer += s.readAll();
        else if (s.state() != QLocalSocket::ConnectedState)
            break;
    }
    const QJsonDocument d = QJsonDocument::fromJson("[" + answer.trimmed() + "]");
    return d.isArray() && !d.array().isEmpty() ? d.array().first() : QJsonValue::Undefined;
}

// For a prepared folder: starts the program, waits for its main frame, and activates it.
void E2eKit::startPrepared()
{
    start();
    ASSERT_TRUE(waitFor([&] { return bool(frame()); }, "the frame"));
    activate("Main");
}

// Collects, from every message box, each control text that contains text.
QStringList E2eKit::boxesSaying(const QString& text) const
{
    QStringList found;
    for (const QJsonValue& w : windows()) {
        if (w.toObject().value("class").toString() != "QMessageBox")
            continue;
        for (const QJsonValue& c : controls(w.toObject().value("title").toString()))
            if (c.toObject().value("text").toString().contains(text))
                found << c.toObject().value("text").toString();
    }
    return found;
}

QJsonArray E2eKit::windows() const
{
    return ask("windows").toArray();
}

// A title starting with "id:" matches only a window's id. Any other title is tried, in order, as
// an exact title, a title prefix, then a procedure name. For example, "Cust" finds a window titled
// "Customers" when no window is titled exactly "Cust".
Found E2eKit::window(const QString& title) const
{
    const QJsonArray all = windows();
    if (title.startsWith(QLatin1String("id:"))) {
        for (const QJsonValue& w : all)
            if (w.toObject().value("id").toString() == title.mid(3))
                return Found{w.toObject()};
        return {};
    }
    for (const QJsonValue& w : all)
        if (w.toObject().value("title").toString() == title)
            return Found{w.toObject()};
    for (const QJsonValue& w : all)
        if (w.toObject().value("title").toString().startsWith(title))
            return Found{w.toObject()};
    for (const QJsonValue& w : all)
        if (w.toObject().value("procedure").toString() == title)
            return Found{w.toObject()};
    return {};
}

// The main frame is the window whose procedure is "Main".
Found E2eKit::frame() const
{
    for (const QJsonValue& w : windows())
        if (w.toObject().value("procedure").toString() == "Main")
            return Found{w.toObject()};
    return {};
}

// First waits, recording a failure, until the window exists. Then it waits up to 3 s, without
// recording a failure, for the window to be placed. If placing never settles, it returns the last
// state it saw.
Found E2eKit::waitWindow(const QString& title, int ms) const
{
    Found f;
    if (!waitFor([&] { return bool(f = window(title)); }, "the window \"" + title + "\"", ms))
        return f;
    // A top-level window is where a person can click it once the window
    // manager has mapped it and its place has stopped changing.
    QRect last = f.rect();
    waitFor([&] {
        const Found now = window(title);
        if (!now)
            return true;  // gone again: the caller's next step tells
        // Windows marked "child" count as mapped as soon as they exist. Top-level windows are
        // checked against the X server below.
        bool mapped = now.json.value("child").toBool();
        if (!mapped) {
            // Mapped, and where the program thinks it is: a window restored
            // from an icon is placed again by the window manager a moment
            // after the program has taken its place as known.
            const QString info = display_.run("xwininfo", {"-id", now.json.value("xid").toString()});
            const auto at = [&](const char* what) {
                const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Absolute upper-left %1:\\s*(-?\\d+)").arg(what)).match(info);
                // A missing coordinate becomes INT_MIN, so the position never matches.
                return m.hasMatch() ? m.captured(1).toInt() : INT_MIN;
            };
            mapped = info.contains("IsViewable") && QPoint(at("X"), at("Y")) == rectOf(now.json.value("inner")).topLeft();
        }
        // Settled needs the window mapped and two polls, about 50 ms apart, with the same
        // rectangle.
        const bool settled = mapped && now.rect() == last;
        last = now.rect();
        f = now;
        return settled;
    }, "the window \"" + title + "\" to be placed", 3000, false);
    return f;
}

// A child window's own rectangle is its frame. For a top-level window, the window's geometry from
// xwininfo is widened by the window manager's frame extents. A client at (100,130), 400x300, with
// extents 1, 1, 25, 1 gives the frame (99,105), 402x326.
QRect E2eKit::frameOf(const Found& w) const
{
    if (w.json.value("child").toBool())
        return w.rect();
    const QString xid = w.json.value("xid").toString();
    const QString info = display_.run("xwininfo", {"-id", xid});
    const auto number = [&](const QString& label) {
        const QRegularExpressionMatch m = QRegularExpression(label + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    QRect frame(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
    // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                                          .match(display_.run("xprop", {"-id", xid, "_NET_FRAME_EXTENTS"}));
    // When the property is missing, the frame is the client area alone.
    if (m.hasMatch())
        frame.adjust(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
    return frame;
}

// Succeeds once window() no longer finds the title by any of its match rules.
bool E2eKit::waitGone(const QString& title, int ms) const
{
    return waitFor([&] { return !window(title); }, "the window \"" + title + "\" to close", ms);
}

// Only top-level windows count. The result is empty while another program is active.
Found E2eKit::activeWindow() const
{
    for (const QJsonValue& w : windows())
        if (w.toObject().value("active").toBool() && !w.toObject().value("child").toBool())
            return Found{w.toObject()};
    return {};
}

bool E2eKit::isActive(const QString& title) const
{
    const Found w = window(title);
    return w && w.json.value("active").toBool();
}

QJsonArray E2eKit::controls(const QString& window) const
{
    return ask("controls\t" + window).toArray();
}

// The name is tried first, skipping controls of class "Tab" that carry it. Then the shown text is
// tried.
Found E2eKit::control(const QString& window, const QString& nameOrText) const
{
    const QJsonArray all = controls(window);
    for (const QJsonValue& c : all)
        if (c.toObject().value("name").toString() == nameOrText && c.toObject().value("class").toString() != "Tab")
            return Found{c.toObject()};
    for (const QJsonValue& c : all)
        if (c.toObject().value("text").toString() == nameOrText)
            return Found{c.toObject()};
    return {};
}

QJsonArray E2eKit::rows(const QString& window, const QString& list) const
{
    return ask("rows\t" + window + "\t" + list).toArray();
}

QJsonArray E2eKit::clipped(const QString& window) const
{
    return ask("clipped\t" + window).toArray();
}

QJsonArray E2eKit::filled(const QString& window) const
{
    return ask("filled\t" + window).toArray();
}

QJsonArray E2eKit::glyphsCut(const QString& window, const QString& sample) const
{
    return ask("glyphs\t" + window + "\t" + sample).toArray();
}

QJsonObject E2eKit::focus() const
{
    return ask("focus").toObject();
}

QString E2eKit::clipboard() const
{
    return ask("clipboard").toString();
}

QRect E2eKit::screen() const
{
    return rectOf(ask("screen").toObject().value("available"));
}

QString E2eKit::activeTitle() const
{
    return display_.run("xdotool", {"getactivewindow", "getwindowname"}).trimmed();
}

// Polls cond every 50 ms until ms has passed. It stops early once a started program has ended.
// cond is checked once more after the loop, so a condition met at the deadline still counts. With
// mustHappen false, a timeout records no failure.
bool E2eKit::waitFor(const std::function<bool()>& cond, const QString& what, int ms, bool mustHappen) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (cond())
            return true;
        if (program_ && !running())
            break;
        pause(50);
    }
    if (cond())
        return true;
    if (!mustHappen)
        return false;
    ADD_FAILURE() << "waited " << t.elapsed() << " ms for " << what.toStdString() << (running() ? "" : " (the program has ended)");
    return false;
}

void E2eKit::key(const QString& keys) const
{
    // --clearmodifiers keeps modifier keys already held from joining the keys sent.
    display_.run("xdotool", {"key", "--clearmodifiers", keys});
}

void E2eKit::type(const QString& text) const
{
    // A 20 ms delay is left between typed characters.
    display_.run("xdotool", {"type", "--delay", "20", "--clearmodifiers", text});
}

// The trailing space in the compared prefix keeps "x:10 y:20" from matching a pointer at "x:100
// y:200".
void E2eKit::click(const QPoint& at, int button) const
{
    // A move with --sync waits for the pointer to move, and one already
    // there never does: it is clicked where it is.
    const QString x = QString::number(at.x()), y = QString::number(at.y());
    const QString where = display_.run("xdotool", {"getmouselocation"});
    if (where.startsWith("x:" + x + " y:" + y + " "))
        display_.run("xdotool", {"click", QString::number(button)});
    else
        display_.run("xdotool", {"mousemove", "--sync", x, y, "click", QString::number(button)});
}

// Waits for the window, then for the control, and clicks it only when both appear; each failed
// wait is recorded.
void E2eKit::clickControl(const QString& window, const QString& nameOrText, int button) const
{
    Found c;
    if (!waitWindow(window))
        return;
    if (!waitFor([&] { return bool(c = control(window, nameOrText)); }, "the control \"" + nameOrText + "\" of \"" + window + "\""))
        return;
    click(c, button);
}

// Finds the caption's item in the menu bar of the Main window, with '&' removed for the
// comparison. Up to five times it waits for the frame to be active, clicks the item, and waits for
// a QMenu window titled with the caption. It then clicks each item of path in turn. Each submenu
// is found by the title of the item clicked before it.
void E2eKit::menu(const QString& caption, const QStringList& path) const
{
    Found bar;
    waitFor([&] {
        for (const QJsonValue& w : windows()) {
            const QString t = w.toObject().value("title").toString();
            if (w.toObject().value("procedure").toString() == "Main")
                for (const QJsonValue& c : controls(t))
                    if (c.toObject().value("class").toString() == "MenuBarItem" && c.toObject().value("text").toString() == QString(caption).remove('&'))
                        return bool(bar = Found{c.toObject()});
        }
        return false;
    }, "the frame's menu \"" + caption + "\"");
    if (!bar)
        return;
    // A click that reaches the frame before the window manager has placed
    // it opens nothing, and a menu that the frame's activation closes at
    // once shows no item: a person clicks again.
    const QString first = QString(caption).remove('&');
    // The menu counts as open while a QMenu window carries the caption as its title.
    const auto open = [&] { const Found m = window(first); return m && m.json.value("class").toString() == "QMenu"; };
    const QString firstItem = path.isEmpty() ? QString() : QString(path.first()).remove('&');
    Found entry;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // As a person does, click once the frame is the active window: an
        // activation that arrives after the click closes the menu again.
        waitFor([&] {
            const QString id = frame().json.value("xid").toString();
            return !id.isEmpty() && display_.run("xdotool", {"getactivewindow"}).trimmed() == id;
        }, QString(), 3000, false);
        click(bar);
        if (!waitFor(open, QString(), 3000, false))
            continue;
        if (path.isEmpty())
            return;
        // The wait also ends when the menu closes, so the next attempt clicks the bar again.
        if (waitFor([&] { return bool(entry = control(first, firstItem)) || !open(); }, QString(), 10000, false) && entry)
            break;
    }
    if (path.isEmpty())
        return;
    if (!entry) {
        ADD_FAILURE() << "the menu item \"" << path.first().toStdString() << "\" did not show";
        return;
    }
    click(entry);
    QString menuTitle = path.first();
    for (const QString& item : path.mid(1)) {
        Found next;
        const QString shown = QString(item).remove('&');
        if (!waitFor([&] { return bool(next = control(QString(menuTitle).remove('&'), shown)); }, "the menu item \"" + item + "\""))
            return;
        click(next);
        menuTitle = item;
    }
}

// Asks the inspector to start a procedure with a request number and a parameter. The inspector's
// "started" answer must name that procedure.
void E2eKit::startProcedure(const QString& name, int request, const QString& parameter) const
{
    const QJsonObject answer = ask("start\t" + name + "\t" + QString::number(request) + "\t" + parameter).toObject();
    EXPECT_EQ(answer.value("started").toString(), name) << "the inspector did not start " << name.toStdString();
}

// Procedure, class and id together identify a window, whatever its title shows.
QString E2eKit::keyOf(const QJsonObject& w)
{
    return w.value("procedure").toString() + "|" + w.value("class").toString() + "|" + w.value("id").toString();
}

std::set<QString> E2eKit::shownKeys() const
{
    std::set<QString> keys;
    for (const QJsonValue& w : windows())
        keys.insert(keyOf(w.toObject()));
    return keys;
}

// Windows whose key is not in before; menus are included only when menus is true.
std::vector<Found> E2eKit::openedSince(const std::set<QString>& before, bool menus) const
{
    std::vector<Found> v;
    for (const QJsonValue& w : windows())
        if (!before.count(keyOf(w.toObject())) && (menus || w.toObject().value("class").toString() != "QMenu"))
            v.push_back(Found{w.toObject()});
    return v;
}

// Does nothing when the window is not found or has no X window id.
void E2eKit::activate(const QString& title) const
{
    const Found w = waitWindow(title);
    const QString id = w.json.value("xid").toString();
    if (id.isEmpty())
        return;
    display_.run("xdotool", {"windowactivate", "--sync", id});
}

// Moves the focus to another program and back with Alt+Tab. The xmessage window is started only if
// no window with its name exists yet. Each step waits until both the X server and the program's
// inspector agree on which window is active.
void E2eKit::awayAndBack()
{
    const QString other = QStringLiteral("Another application");
    const QString ours = display_.run("xdotool", {"getactivewindow"}).trimmed();
    if (display_.run("xdotool", {"search", "--name", other}).trimmed().isEmpty())
        display_.startClient("xmessage", {"-title", other, "-geometry", "+1200+1000", "A window of another program"});
    display_.run("xdotool", {"search", "--sync", "--name", other, "windowactivate", "--sync"});
    waitFor([&] { return activeTitle() == other; }, "the other application active");
    waitFor([&] { return !activeWindow(); }, "the program no longer active");
    key("alt+Tab");
    waitFor([&] { return display_.run("xdotool", {"getactivewindow"}).trimmed() == ours; }, "Alt+Tab back to the program");
    waitFor([&] { return bool(activeWindow()); }, "the program active again");
}

// Alt+F4 goes to whichever window is active, so it is sent only after the window has been waited
// on for up to 5 s to be active.
void E2eKit::closeByWindowManager(const QString& title) const
{
    activate(title);
    const QString id = window(title).json.value("xid").toString();
    waitFor([&] { return display_.run("xdotool", {"getactivewindow"}).trimmed() == id; }, "\"" + title + "\" to be the active window", 5000);
    key("alt+F4");
}

// Clicks the close box the program reports, when there is one. Otherwise it estimates the window
// manager's title bar button from the window's geometry.
void E2eKit::clickCloseBox(const QString& title) const
{
    const Found w = waitWindow(title);
    if (!w)
        return;
    const QJsonObject box = w.json.value("closeBox").toObject();
    if (!box.isEmpty()) {
        click(rectOf(box).center());
        return;
    }
    // The window manager's close box: the last button of its title bar.
    const QRect frame = w.rect();
    const QRect inner = rectOf(w.json.value("inner"));
    // A frame at (100,80), 400 wide, with its inner area starting at y 105, gives a title height
    // of 25. The click then lands at (485,92). The height is at least 8.
    const int titleHeight = std::max(8, inner.top() - frame.top());
    click(QPoint(frame.right() - titleHeight / 2 - 2, frame.top() + titleHeight / 2));
}

QString E2eKit::ini(const QString& section, const QString& entry, const QString& def) const
{
    // Reads the ini in the test folder, returning def when the entry is missing.
    return readIni(folder("Vendrolix.ini"), section, entry, def);
}

QString E2eKit::log() const
{
    QFile f(folder("Vendrolix.log"));
    // A missing log reads as empty.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void E2eKit::screenshot(const QString& file) const
{
    // Takes a shot of the whole X screen with ImageMagick's import.
    display_.run("import", {"-window", "root", file});
}

void E2eKit::keepFailure()
{
    // A parameterised test's name holds slashes: its folders are made too.
    const QString base = QDir(QStringLiteral(VEN_E2E_FAILURES)).filePath(testName());
    // Parent folders are made so that a name with slashes can be written.
    QDir().mkpath(QFileInfo(base).path());
    screenshot(base + ".png");
    QFile out(base + ".out.txt");
    if (out.open(QIODevice::WriteOnly))
        out.write(output().toUtf8() + "\n--- windows ---\n" + QJsonDocument(windows()).toJson());
    std::fprintf(stderr, "kept %s.png and %s.out.txt\n", qPrintable(base), qPrintable(base));
}

} // namespace ven::e2e
