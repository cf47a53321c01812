// The text viewers and editor launchers as a user meets them: the lines a
// viewer shows, the log viewer following the log, the auto-close counters,
// a double or right click, Edit, and the file each launcher hands the shell.
#include "WindowKit.h"

#include "core/ActivityLog.h"
#include "core/EditHelp.h"
#include "core/EditLog.h"
#include "core/EditQuickNote.h"
#include "core/EditTextFile.h"
#include "core/Globals.h"
#include "core/HelpWnd.h"
#include "core/Procedures.h"
#include "core/TextViewer.h"
#include "core/MemoWnd.h"
#include "core/ViewLogWnd.h"
#include "core/ViewerWnd.h"
#include "platform/Ini.h"
#include "platform/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QScrollBar>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

using namespace ven;
using ven::test::WindowKit;

namespace {

using Maker = std::unique_ptr<WindowController> (*)(const QString&);

// What one shell call was given.
struct ShellCall {
    QString operation, file, directory, parameters;
    int16_t show;
};

struct Viewers : ::testing::Test {
    WindowKit kit;
    std::vector<ShellCall> calls;

    Viewers()
    {
        // The "stale" seed lets a test tell a value the code under test wrote from one left over;
        // the launcher test, for instance, expects parameters to come back as "" after being set
        // to "stale".
        ShellFile = ShellDirectory = ShellParameters = "stale";
        // Clears the log settings so that each test starts without a log folder or log name
        // carried over from an earlier test.
        Log_Activity = ActivityLogName = Daily_Notes = {};
        LogWritten = 0;
        // Replaces the real shell for the whole test. The handler copies the shell block's globals
        // at the moment of each call and reports kShellDone, so launchers see success while no
        // program starts.
        setShellHandler([this] {
            calls.push_back({ShellOperation, ShellFile, ShellDirectory, ShellParameters, ShellShowCmd});
            return kShellDone;
        });
    }
    ~Viewers() override
    {
        // The handler captures this. Unhooking it before the fixture and its calls vector are
        // destroyed keeps a later shell call from reaching a dead fixture.
        setShellHandler({});
        Log_Activity = ActivityLogName = Daily_Notes = {};
        LogWritten = 0;
    }

    // Truncate makes a rewrite replace the whole file, which the right-click test relies on when
    // it swaps four lines for one. A failed ASSERT returns only from this helper, not from the
    // test.
    static void write(const QString& file, const QString& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // A continuous activity log in a daily-notes folder of that name under
    // the kit's folder; the folder.
    QString logInFolder(const QString& name)
    {
        const QString folder = kit.folder(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        // Sets the folder both as the ini entry and as the Daily_Notes global.
        writeIni(kit.ini(), "Paths", "Daily_Notes", folder);
        Daily_Notes = folder;
        // "C" selects the continuous log. ActivityLogFileName then derives ActivityLogName from
        // it, which the log tests expect to be "Vendrolix Activity.log".
        Log_Activity = "C";
        ActivityLogFileName();
        return folder;
    }
    void start(Maker make, const QString& parameter = {})
    {
        // The maker and its parameter are captured by value, so the lambda stays valid whenever
        // kit.start calls it.
        kit.start([make, parameter] { return make(parameter); });
    }
    QStringList shown(const QString& wnd)
    {
        QStringList out;
        for (int r = 0; r < kit.rows(wnd); ++r)
            out << kit.cell(wnd, r, 0);
        return out;
    }
    // Reads the auto-close count from the window's QProgressBar named "Counter".
    int counter(const QString& wnd) { return kit.control(wnd, "Counter").as<QProgressBar>()->value(); }
    void doubleClick(const QString& wnd)
    {
        QWidget* vp = kit.list(wnd)->viewport();
        // The point (5, 5) of the viewport falls on the first row.
        QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(5, 5));
        kit.settle();
    }
    void rightClick(const QString& wnd)
    {
        QWidget* vp = kit.list(wnd)->viewport();
        // The context-menu event goes through sendEvent, so it is handled before sendEvent
        // returns. settle then runs any work it queued.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), vp->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(vp, &e);
        kit.settle();
    }
};

TEST_F(Viewers, TheFileViewerShowsTheFileNamedWhenItStartedAndReadsItAgainOnARightClick)
{
    const QString first = kit.folder("first notes.txt"), second = kit.folder("second.txt");
    write(first, "alpha\r\n\tbeta\r\n\r\ngamma\r\n");
    write(second, "other\n");
    // The path is quoted. The title check below expects the viewer to show it without the quotes.
    ShellFile = '"' + first + '"';
    start(makeViewerWnd);
    ASSERT_TRUE(kit.isOpen("ViewerWnd"));
    // CRLF ends each line, the tab and the blank line stay as rows, and the final line break adds
    // no empty row.
    EXPECT_EQ(shown("ViewerWnd"), QStringList({"alpha", "\tbeta", "", "gamma"}));
    EXPECT_EQ(kit.window("ViewerWnd").window().title(), first);
    EXPECT_EQ(kit.list("ViewerWnd")->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0x80));

    // A second document while the first is open: the first stays, with its file.
    ShellFile = second;
    // A second start while the viewer is open leaves a single window, still showing the first
    // file.
    start(makeViewerWnd);
    EXPECT_EQ(kit.openCount("ViewerWnd"), 1);
    EXPECT_EQ(shown("ViewerWnd").first(), "alpha");

    // Changed on disk: a right click shows it again and restarts the count.
    write(first, "changed\n");
    // The viewer's limit is 300 ticks of one second on a 600-step counter, so each second adds 2
    // and 10 s gives 20.
    kit.wait(10000);
    EXPECT_EQ(counter("ViewerWnd"), 20);
    rightClick("ViewerWnd");
    EXPECT_EQ(shown("ViewerWnd"), QStringList({"changed"}));
    EXPECT_EQ(counter("ViewerWnd"), 0);
    auto* menu = kit.window("ViewerWnd").window().findChild<QMenu*>("Viewer Actions");
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"&Find...", "Find &Next", "&Go to Line...", "&Print"}));
    // No message box appears anywhere in this flow.
    EXPECT_TRUE(kit.boxes().empty());
}

// A line wider than the window is shown whole: the list scrolls sideways to
// its last character, and nothing of it is cut.
TEST_F(Viewers, ALineWiderThanTheWindowScrollsSideways)
{
    const QString file = kit.folder("wide.txt");
    const QString wide = QString(300, u'w') + QStringLiteral(" END");
    write(file, "short\r\n" + wide + "\r\n");
    ShellFile = file;
    start(makeViewerWnd);
    ASSERT_TRUE(kit.isOpen("ViewerWnd"));
    QTableView* v = kit.list("ViewerWnd");
    EXPECT_EQ(v->textElideMode(), Qt::ElideNone);
    // The width is measured in the view's own font, the width the column must at least have.
    const int need = QFontMetrics(v->font()).horizontalAdvance(wide);
    EXPECT_GE(v->columnWidth(0), need);
    QScrollBar* bar = v->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    kit.settle();
    // After scrolling fully right, the wide row's left edge plus its text width must fit in the
    // viewport, so its last character is visible.
    const QRect cell = v->visualRect(v->model()->index(1, 0));
    EXPECT_LE(cell.left() + need, v->viewport()->width());
}

TEST_F(Viewers, AMissingFileShowsAnEmptyListWithoutAMessage)
{
    ShellFile = kit.folder("nowhere.txt");
    start(makeViewerWnd);
    ASSERT_TRUE(kit.isOpen("ViewerWnd"));
    EXPECT_EQ(kit.rows("ViewerWnd"), 0);
    // The kit folder has no VenMemo.txt here, so the memo opens empty.
    start(makeMemoWnd);  // no "VenMemo.txt" either
    ASSERT_TRUE(kit.isOpen("MemoWnd"));
    EXPECT_EQ(kit.rows("MemoWnd"), 0);
    EXPECT_TRUE(kit.boxes().empty());
}

TEST_F(Viewers, TheLogViewerShowsTheCurrentLogAndFollowsNewLines)
{
    const QString folder = logInFolder("daily notes");
    ASSERT_EQ(ActivityLogName, "Vendrolix Activity.log");
    write(QDir(folder).filePath(ActivityLogName), "Wednesday 09 December 2026, Week 50\r\n\r\n09:00:00 Started\r\n");
    start(makeViewLogWnd);
    ASSERT_TRUE(kit.isOpen("ViewLogWnd"));
    EXPECT_EQ(kit.window("ViewLogWnd").window().title(), "VIEW Vendrolix Activity.log");
    EXPECT_EQ(shown("ViewLogWnd").last(), "09:00:00 Started");
    // Opening the log viewer leaves the log's folder in the shell block's directory.
    EXPECT_EQ(ShellDirectory, folder);

    // Writing a line sets LogWritten to 1. After the one-second wait, the viewer has shown the
    // line and LogWritten is back at 0.
    ASSERT_TRUE(ActivityLogLine("Wrong password for anna").ok());
    EXPECT_EQ(LogWritten, 1);
    kit.wait(1000);
    EXPECT_EQ(shown("ViewLogWnd").last(), "10:00:00 Wrong password for anna");
    EXPECT_EQ(LogWritten, 0);
}

// A long log opens at its end, where the new lines are.
TEST_F(Viewers, TheLogViewerOpensAtTheEndOfALongLog)
{
    const QString folder = logInFolder("notes");
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("09:00:%1 line %2\r\n").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i);
    write(QDir(folder).filePath(ActivityLogName), text);
    start(makeViewLogWnd);
    ASSERT_TRUE(kit.isOpen("ViewLogWnd"));
    // Row 499 is the last of the 500 lines.
    EXPECT_EQ(kit.highlighted("ViewLogWnd"), 499);
    QScrollBar* bar = kit.list("ViewLogWnd")->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// A 20 MB memo is read in steps: the event loop never stalls for long
// while it loads (a 10 ms beat keeps beating), the rows grow, and every
// line arrives in order; a find asked for meanwhile meets the whole file.
TEST_F(Viewers, ALongMemoIsReadInStepsWithoutStallingTheProgram)
{
    // A six-digit, zero-padded index makes every line unique, e.g. "000042 Call the office…", so
    // any row can be checked against line(r).
    const auto line = [](int i) { return QStringLiteral("%1 Call the office about the tickets, the keys and the post").arg(i, 6, 10, QLatin1Char('0')); };
    QByteArray text;
    int count = 0;
    // Lines are added until the text reaches 20 MiB, and count ends as the number of lines
    // written.
    for (; text.size() < 20 * 1024 * 1024; ++count)
        text += line(count).toUtf8() + "\r\n";
    {
        QFile f(kit.folder("VenMemo.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Frees the 20 MiB before the window loads its own copy.
    text.clear();

    struct Case {
        const char* what;
        bool findMeanwhile;
    };
    for (const Case c : {Case{"left to load", false}, Case{"found in while loading", true}}) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        QTimer beat;
        // Each tick records the longest gap since the previous tick. A load done in one block
        // would show up as one long gap.
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        beat.start(10);
        clock.start();
        // Started without kit.start. The loop below pumps events in 5 ms slices only until the
        // window exists, so it opens with the file partly read.
        ven::start([] { return makeMemoWnd({}); });
        QDeadlineTimer opening(10000);
        while (!kit.isOpen("MemoWnd") && !opening.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(kit.isOpen("MemoWnd"));
        // Fewer rows than count, but more than none, shows the load is still under way when the
        // window opens.
        const int early = kit.rows("MemoWnd");
        EXPECT_GT(early, 0);
        EXPECT_LT(early, count);
        int found = -1;
        if (c.findMeanwhile) {
            // Find reads the rest first, at once: the one wait the user asked for.
            auto& wnd = static_cast<TextViewerWnd&>(kit.window("MemoWnd"));
            // A find from row 0 for the last line must return its row, count - 1, even though it
            // was asked for mid-load.
            found = wnd.viewer().find(line(count - 1), 0);
            EXPECT_EQ(found, count - 1);
        } else {
            QDeadlineTimer deadline(60000);
            while (kit.rows("MemoWnd") < count && !deadline.hasExpired())
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            // A gap of 400 ms or more between 10 ms beats fails the test.
            EXPECT_LT(longest, 400) << "the event loop stalled while the memo loaded";
        }
        ASSERT_EQ(kit.rows("MemoWnd"), count);
        for (int r : {0, count / 2, count - 1})
            EXPECT_EQ(kit.cell("MemoWnd", r, 0), line(r));
        // Closing the memo makes the second case open it afresh.
        kit.window("MemoWnd").close(RequestCompleted);
        kit.settle();
    }
}

TEST_F(Viewers, EachViewerClosesItselfWhenItsCounterReachesItsLimitAndADoubleClickRestartsIt)
{
    write(kit.folder("VenMemo.txt"), "buy milk\n");
    // ShellFile names the memo so that ViewerWnd also has a file to show.
    ShellFile = kit.folder("VenMemo.txt");
    const struct {
        const char* wnd;
        Maker make;
        int ticks;  // one a second
    } cases[] = {{"MemoWnd", makeMemoWnd, 120}, {"ViewerWnd", makeViewerWnd, 300},
                 {"HelpWnd", makeHelpWnd, 300}, {"ViewLogWnd", makeViewLogWnd, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wnd);
        start(c.make);
        ASSERT_TRUE(kit.isOpen(c.wnd));
        EXPECT_EQ(counter(c.wnd), 0);
        kit.wait(1000LL * (c.ticks / 2));
        // Every counter runs 0 to 600, whatever its limit. Half the ticks gives 300; for MemoWnd,
        // 60 s at 5 a second.
        EXPECT_EQ(counter(c.wnd), 300);
        doubleClick(c.wnd);
        EXPECT_EQ(counter(c.wnd), 0);
        kit.wait(1000LL * (c.ticks - 1));
        ASSERT_TRUE(kit.isOpen(c.wnd));
        // One tick short of the limit. MemoWnd: 600 - 600/120 = 595; ViewLogWnd: 600 - 1 = 599.
        // The next second closes the window.
        EXPECT_EQ(counter(c.wnd), 600 - 600 / c.ticks);
        kit.wait(1000);
        EXPECT_FALSE(kit.isOpen(c.wnd));
    }
}

TEST_F(Viewers, TheHelpViewerShowsTheProgramFoldersTextElseItsOwnAtTheTopicAsked)
{
    // The parameter is the topic to highlight.
    start(makeHelpWnd, "ConfigureWnd");
    ASSERT_TRUE(kit.isOpen("HelpWnd"));
    // With no VenHelp.txt in the kit folder, the built-in text is shown under this title.
    EXPECT_EQ(kit.window("HelpWnd").window().title(), "View VenHelp.txt");
    const QStringList own = shown("HelpWnd");
    ASSERT_GT(own.size(), 20);
    for (const char* topic : {"Main", "DiaryBr", "AlarmsBr", "ConfigureWnd", "LoginWnd"})
        EXPECT_TRUE(own.contains(topic)) << topic;
    ASSERT_GE(kit.highlighted("HelpWnd"), 0);
    EXPECT_EQ(own[kit.highlighted("HelpWnd")], "ConfigureWnd");
    // The help text is green, where the file viewer's is navy.
    EXPECT_EQ(kit.list("HelpWnd")->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0x80, 0));
    kit.press("HelpWnd", "Close");
    EXPECT_FALSE(kit.isOpen("HelpWnd"));

    // Once the program folder holds a VenHelp.txt, that file replaces the built-in text.
    write(kit.folder("VenHelp.txt"), "Our own help\n");
    start(makeHelpWnd);
    EXPECT_EQ(shown("HelpWnd"), QStringList({"Our own help"}));
}

TEST_F(Viewers, AWindowsHelpOpensAtItsTopicAndMovesTheOpenHelpToTheNextOne)
{
    // ShowHelp opens "HelpWnd" through this registered maker. The help handler routes a window's
    // help() to ShowHelp with the topic it passes.
    defineProcedure("HelpWnd", makeHelpWnd);
    setHelpHandler([](const QString&, const QString& topic) { ShowHelp(topic); });
    kit.start([] { return makeViewLogWnd({}); });
    kit.window("ViewLogWnd").help();
    kit.settle();
    ASSERT_TRUE(kit.isOpen("HelpWnd"));
    // The help topic of ViewLogWnd is its own name, and that line is highlighted.
    EXPECT_EQ(kit.cell("HelpWnd", kit.highlighted("HelpWnd"), 0), "ViewLogWnd");
    ShowHelp("LoginWnd");
    kit.settle();
    // A second ShowHelp reuses the open help window and only moves the highlight.
    EXPECT_EQ(kit.openCount("HelpWnd"), 1);
    EXPECT_EQ(kit.cell("HelpWnd", kit.highlighted("HelpWnd"), 0), "LoginWnd");
    // Unhooked so later tests meet no registered help window.
    setHelpHandler({});
    clearProcedures();
}

TEST_F(Viewers, EachLauncherOpensItsFileInANormalWindowAndEnds)
{
    const QString folder = kit.folder("my notes");
    writeIni(kit.ini(), "Paths", "Daily_Notes", folder);
    // Set directly, so EditLog uses this name rather than one derived from Log_Activity.
    ActivityLogName = "Vendrolix.log";
    const QString p = Program_Path;
    const struct {
        const char* name;
        Maker make;
        QString file, directory;
    } cases[] = {
        {"EditQuickNote", makeEditQuickNote, QDir(p).filePath("VenMemo.txt"), p},
        {"EditHelp", makeEditHelp, QDir(p).filePath("VenHelp.txt"), p},
        {"EditTextFile", makeEditTextFile, "/docs/a letter.txt", "/docs"},
        {"EditLog", makeEditLog, '"' + QDir(folder).filePath("Vendrolix.log") + '"', folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // The block is reset for each case. EditTextFile passes the current file and folder on,
        // while the other launchers must replace them.
        ShellFile = "/docs/a letter.txt";
        ShellDirectory = "/docs";
        ShellParameters = "stale";
        start(c.make);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].operation, "Open");
        EXPECT_EQ(calls[0].file, c.file);
        EXPECT_EQ(calls[0].directory, c.directory);
        EXPECT_EQ(calls[0].parameters, "");
        // Every launcher asks for a show value of 1, a normal window.
        EXPECT_EQ(calls[0].show, 1);
        // Each launcher ends after its one shell call and leaves no window open.
        EXPECT_FALSE(kit.isOpen(c.name));
    }
    // EditLog runs last, so its folder is what stays in the shell block.
    EXPECT_EQ(ShellDirectory, folder);  // EditLog leaves its folder in the block
}

TEST_F(Viewers, EditOnATextNotMadeYetMakesItFirst)
{
    // No VenHelp.txt exists yet, so Edit must first write one.
    start(makeHelpWnd);  // the built-in help
    kit.press("HelpWnd", "Edit");
    ASSERT_EQ(calls.size(), 1u);
    QFile help(kit.folder("VenHelp.txt"));
    ASSERT_TRUE(help.open(QIODevice::ReadWrite)) << "a copy of the built-in text, to be edited";
    QFile own(":/help/VenHelp.txt");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    // The new file must match the built-in resource byte for byte.
    EXPECT_EQ(help.readAll(), own.readAll());
    // No group or other bit may be set on the copy.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(kit.folder("VenHelp.txt")) & others) << "the copy is the user's alone";

    start(makeEditQuickNote);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].file, kit.folder("VenMemo.txt"));
    // Editing a missing quick memo first creates it, empty.
    ASSERT_TRUE(QFile::exists(kit.folder("VenMemo.txt"))) << "an empty quick memo";
    EXPECT_EQ(QFileInfo(kit.folder("VenMemo.txt")).size(), 0);
    // Once the memo has content, a further Edit must leave it unchanged.
    write(kit.folder("VenMemo.txt"), "kept\n");
    start(makeEditQuickNote);
    start(makeMemoWnd);
    EXPECT_EQ(shown("MemoWnd"), QStringList({"kept"})) << "an existing text is left as it is";
    EXPECT_TRUE(kit.boxes().empty());
}

TEST_F(Viewers, EditOpensTheViewersFileInTheEditorAndClosesTheViewer)
{
    write(kit.folder("VenMemo.txt"), "call Bob\n");
    start(makeMemoWnd);
    ASSERT_EQ(shown("MemoWnd"), QStringList({"call Bob"}));
    EXPECT_EQ(kit.window("MemoWnd").window().title(), "View VenMemo.txt");
    kit.press("MemoWnd", "Edit");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, kit.folder("VenMemo.txt"));
    EXPECT_FALSE(kit.isOpen("MemoWnd"));

    // The file viewer's Edit passes the block's file as it is now.
    ShellFile = kit.folder("VenMemo.txt");
    start(makeViewerWnd);
    // ShellFile changes after the viewer opened. Edit must pass the value at the time of the
    // press, not the file being shown.
    ShellFile = "/elsewhere/later.txt";
    kit.press("ViewerWnd", "Edit");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].file, "/elsewhere/later.txt");
    EXPECT_FALSE(kit.isOpen("ViewerWnd"));
}

} // namespace
