// The frame behind its notification-area icon (with and without an area),
// the lock, the about window, the floating button, the backup, the key
// rebuild and the alarm renumbering, as a person meets them.
#include "WindowKit.h"

#include "core/AboutWnd.h"
#include "core/AlarmScan.h"
#include "core/BackUpWnd.h"
#include "core/ButtonWnd.h"
#include "core/Globals.h"
#include "core/LockVendrolixWnd.h"
#include "core/Main.h"
#include "core/OwnerProfile.h"
#include "core/Procedures.h"
#include "core/RebuildKeysWnd.h"
#include "core/SortAlarms.h"
#include "data/Dictionary.h"
#include "platform/BackupSets.h"
#include "platform/DateTime.h"
#include "platform/Ini.h"
#include "platform/Shell.h"
#include "platform/TrayIcon.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QThread>

namespace ven::test {
namespace {

// Stands in for each window the frame starts in startFrame, so the test can record that the window
// was started without running the real one; its setUp answers false.
class Quiet : public WindowController {
public:
    explicit Quiet(const QString& name) : WindowController(name, def()) {}
    // One static definition, built on the first call and shared by every Quiet, so the reference
    // given to the base constructor stays valid for the controller's whole life.
    static const WindowDef& def()
    {
        static const WindowDef d{.title = "Quiet", .w = 10, .h = 10, .controls = {}};
        return d;
    }

protected:
    bool setUp() override { return false; }
};

struct Maintenance : ::testing::Test {
    WindowKit kit{QDateTime(QDate(2026, 12, 9), QTime(10, 0))};
    QTemporaryDir backups;  // outside the program folder, as a backup path must be
    // Points to the icon the maker made most recently. The unique_ptr, and so ownership, goes to
    // whoever called the maker. It stays null until the frame asks for an icon, which is why tests
    // assert it before use.
    FakeTrayIcon* tray = nullptr;
    // Read by the maker each time an icon is made, so a test must set it before startFrame for it
    // to take effect.
    bool area = true;
    std::vector<QString> started;

    Maintenance()
    {
        InitDataFiles();
        // Every shell request is answered with kShellDone for the whole test; the destructor
        // removes the handler again.
        setShellHandler([] { return kShellDone; });
        // Captures this, so each icon the frame makes is built with the current value of area and
        // leaves its address in tray.
        setTrayIconMaker([this] {
            auto t = std::make_unique<FakeTrayIcon>(area);
            tray = t.get();
            return t;
        });
        Log_Activity = "N";
        // InTray is a global that the frame changes, so each test starts it at 0 rather than
        // inheriting it from the one before.
        InTray = 0;
    }
    ~Maintenance() override
    {
        // Puts every handler and global the tests touch back to its start value, so that no state
        // carries into the next test's fixture.
        clearProcedures();
        setTrayIconMaker({});
        setShellHandler({});
        InTray = 0;
        LockRequested = UnlockRequested = RestoreRequested = 0;
        AlarmsChanged = 0;
        NextAlarm = {};
        Log_Activity.clear();
    }
    void startFrame()
    {
        const QString f = kit.folder("VenOwner.ini");
        // All seven owner fields are given a non-blank value before Main starts.
        for (const char* k : {"FirstName", "LastName", "Street", "ZipCode", "City", "Country", "EMail"})
            writeIni(f, "Owner", k, "x");
        Context ctx;
        ctx.file(VenUsr).open();
        // n points to a string literal, so capturing it by value stays valid after the loop. Each
        // of the four procedures is replaced by a Quiet of that name.
        for (const char* n : {"LoginWnd", "TimeDisplayWnd", "CalendarWnd", "ButtonWnd"})
            defineProcedure(n, [this, n](const QString&) {
                started.push_back(n);
                return std::make_unique<Quiet>(n);
            });
        // Main is called with NoRequest. Each test after this asserts that the frame is open
        // before it reaches for frame().
        kit.call(std::make_unique<Main>(), NoRequest);
        ASSERT_TRUE(kit.isOpen("Main"));
    }
    // The outer widget of Main: the one whose visibility and minimised state the tray and lock
    // tests check.
    QWidget* frame() { return kit.window("Main").window().outer(); }
    void iconize()
    {
        // The Iconized event is posted rather than handled at once, so settle() lets it be handled
        // before the caller looks at the frame or the icon.
        kit.window("Main").post(Event::Iconized);
        kit.settle();
    }
    void addAlarm(int nbr, int dry)
    {
        Context ctx;
        KeyedFile& f = ctx.file(VenAlarm);
        ASSERT_TRUE(f.open());
        f.rec().clear();
        f.rec().set(ALA::NBR, nbr);
        // The date is offset by the alarm's number, so each alarm added here falls on a different
        // day.
        f.rec().set(ALA::DATE, dayNumber(2027, 1, 1) + nbr);
        f.rec().set(ALA::TIME, 3600001);
        f.rec().set(ALA::DRYNUM, dry);
        f.rec().set(ALA::MESSAGE, "M");
        f.rec().set(ALA::ACTION, QStringLiteral("Alarm %1").arg(nbr));
        ASSERT_TRUE(f.add());
    }
    // The alarms as "number:diary:text", by number.
    static QStringList alarms()
    {
        Context ctx;
        KeyedFile& f = ctx.file(VenAlarm);
        f.open();
        QStringList out;
        // Walks the file in number-key order until next() stops being ok. For example, alarm 3
        // with diary 30 comes out as "3:30:Alarm 3".
        for (f.set(ALA::NBR_KEY); f.next().ok();)
            out << QStringLiteral("%1:%2:%3").arg(f.rec().num(ALA::NBR)).arg(f.rec().num(ALA::DRYNUM)).arg(f.rec().str(ALA::ACTION));
        return out;
    }
    // Lets the window's ticks pass until it closes; its work on worker
    // threads takes real time, so the bound is real time too.
    void runUntilClosed(const QString& procedure)
    {
        QElapsedTimer spent;
        spent.start();
        // Stops when the window closes or after 60000 ms of elapsed real time, whichever comes
        // first. A window that never closes therefore ends the loop, and the test's own checks
        // then fail.
        while (kit.isOpen(procedure) && spent.elapsed() < 60000) {
            kit.wait(1000);
            // Sleeps the GUI thread briefly between waits, so each turn also passes some real
            // time.
            QThread::msleep(1);
        }
    }
};

// Iconizing with an area hides the frame behind the icon and sets InTray to 1. A left click
// restores the frame and hides the icon again.
TEST_F(Maintenance, TheFrameHidesBehindItsIconAndComesBack)
{
    startFrame();
    iconize();
    ASSERT_TRUE(tray);
    EXPECT_TRUE(tray->isShown());
    EXPECT_FALSE(frame()->isVisible());
    EXPECT_EQ(InTray, 1);
    EXPECT_EQ(tray->menu(), (QStringList{"&Restore", "-", "&Close"}));
    tray->click(TrayIcon::Click::Left);
    kit.settle();
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_FALSE(tray->isShown());
    EXPECT_EQ(InTray, 0);

    // The area goes away while the frame is hidden: the frame comes back.
    iconize();
    ASSERT_FALSE(frame()->isVisible());
    // With the area gone, the frame is only checked after a wait of 1000 has passed, so its return
    // need not happen in the same step as the area's loss.
    tray->setAvailable(false);
    kit.wait(1000);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(InTray, 0);
}

TEST_F(Maintenance, WithoutANotificationAreaTheFrameMinimisesAndStaysReachable)
{
    // Set before startFrame, because the maker reads it only when the frame creates its icon.
    area = false;
    startFrame();
    iconize();
    EXPECT_FALSE(tray->isShown());
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_TRUE(frame()->isMinimized());
    EXPECT_EQ(InTray, 0);
}

// Once locked, every window hides and no way of clicking or closing brings one back; only the same
// password reopens the program.
TEST_F(Maintenance, LockedTheProgramStaysHiddenUntilTheSamePassword)
{
    startFrame();
    kit.start([] { return makeAboutWnd({}); });
    ASSERT_TRUE(kit.isOpen("AboutWnd"));
    QWidget* about = kit.window("AboutWnd").window().outer();
    kit.start([] { return makeLockVendrolixWnd({}); });
    const QString lock = QStringLiteral("LockVendrolixWnd");
    ASSERT_TRUE(kit.isOpen(lock));
    kit.press(lock, "Lock");  // blank: nothing happens
    EXPECT_TRUE(kit.control(lock, "Lock").isEnabled());
    kit.type(lock, "LockPwd", "Sesame");
    // Enter locks with the typed password. Afterwards Lock is disabled, Cancel is hidden and the
    // entry is emptied.
    kit.enter(lock);
    EXPECT_FALSE(kit.control(lock, "Lock").isEnabled());
    EXPECT_FALSE(kit.control(lock, "Cancel").isVisible());
    EXPECT_TRUE(kit.text(lock, "LockPwd").isEmpty());
    EXPECT_FALSE(about->isVisible()) << "every other window hides";
    kit.wait(1000);
    EXPECT_FALSE(frame()->isVisible());

    // A click on the icon, Escape, Alt+F4 and the window manager's close open nothing.
    tray->click(TrayIcon::Click::Left);
    kit.settle();
    kit.wait(1000);
    EXPECT_FALSE(frame()->isVisible());
    kit.escape(lock);
    // Alt+F4 is sent as a single combined key value.
    kit.key(lock, (Qt::ALT | Qt::Key_F4).toCombined());
    kit.window(lock).close(RequestCancelled);
    kit.settle();
    ASSERT_TRUE(kit.isOpen(lock));
    // Closing Main with RequestCancelled while locked leaves it open.
    kit.window("Main").close(RequestCancelled);
    kit.settle();
    EXPECT_TRUE(kit.isOpen("Main")) << "the program does not close while locked";

    // Letter case counts; trailing blanks do not.
    kit.type(lock, "OpenPwd", "sesame");
    kit.press(lock, "Open");
    ASSERT_TRUE(kit.isOpen(lock));
    EXPECT_TRUE(kit.text(lock, "OpenPwd").isEmpty());
    // Two trailing blanks after the right password still open the lock.
    kit.type(lock, "OpenPwd", "Sesame  ");
    kit.enter(lock);
    EXPECT_FALSE(kit.isOpen(lock));
    kit.wait(1000);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_TRUE(about->isVisible());
    // The password went nowhere.
    QFile ini(kit.ini());
    ini.open(QIODevice::ReadOnly);
    // The password was typed during the lock, yet it appears nowhere in the settings file.
    EXPECT_FALSE(ini.readAll().contains("Sesame"));
}

TEST_F(Maintenance, TheLockWindowHidesNothingBeforeItLocksAndCancelLeavesAllAsItWas)
{
    startFrame();
    kit.start([] { return makeAboutWnd({}); });
    QWidget* about = kit.window("AboutWnd").window().outer();
    kit.start([] { return makeLockVendrolixWnd({}); });
    const QString lock = QStringLiteral("LockVendrolixWnd");
    ASSERT_TRUE(kit.isOpen(lock));
    // Three letters are typed but never confirmed, so the next three seconds must leave the frame
    // as it was.
    kit.type(lock, "LockPwd", "Ses");  // typed, not locked
    kit.wait(3000);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_FALSE(frame()->isMinimized());
    EXPECT_EQ(InTray, 0);
    // A restore before locking is an ordinary one.
    iconize();
    tray->click(TrayIcon::Click::Left);
    kit.settle();
    kit.wait(1000);
    EXPECT_TRUE(frame()->isVisible());
    // Cancel on a window that never locked leaves the frame visible and unminimised, About still
    // shown and InTray at 0.
    kit.press(lock, "Cancel");
    EXPECT_FALSE(kit.isOpen(lock));
    kit.wait(2000);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_FALSE(frame()->isMinimized());
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(InTray, 0);
}

TEST_F(Maintenance, AboutNamesTheBuildAndLeftAloneHandsOverToTheButton)
{
    startFrame();
    // A build 31 days old draws the warning on Continue, while one 30 days old draws none; the cut
    // is therefore between those two ages.
    BuildDate = kit.clock().today() - 31;
    kit.start([] { return makeAboutWnd({}); });
    EXPECT_TRUE(kit.window("AboutWnd").window().title().contains(", Compiled "));
    kit.press("AboutWnd", "Continue");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_TRUE(kit.boxes()[0].text.startsWith("This version is rather old!"));
    kit.clearBoxes();
    BuildDate = kit.clock().today() - 30;
    kit.start([] { return makeAboutWnd({}); });
    kit.press("AboutWnd", "Continue");
    EXPECT_TRUE(kit.boxes().empty());

    // Cleared here so that only the procedures started by the idle About window are counted.
    started.clear();
    kit.start([] { return makeAboutWnd({}); });
    for (int i = 0; i < 299; ++i)
        kit.wait(1000);
    EXPECT_TRUE(kit.isOpen("AboutWnd"));
    kit.wait(1000);
    EXPECT_FALSE(kit.isOpen("AboutWnd"));
    EXPECT_EQ(started, std::vector<QString>{"ButtonWnd"});
}

TEST_F(Maintenance, TheFloatingButtonEscapesAFewTimesAndClosingItRestores)
{
    kit.start([] { return makeButtonWnd({}); });
    ASSERT_TRUE(kit.isOpen("ButtonWnd"));
    QWidget* w = kit.window("ButtonWnd").window().outer();
    // This local QRect shadows the fixture's bool area inside this test.
    const QRect area = kit.window("ButtonWnd").window().availableArea();
    int escapes = 0;
    // Each MouseIn on "Hot" makes the button move away. The frame is checked against the available
    // area before every hover, and the cap of 20 ends the loop even if the button never closes.
    while (kit.isOpen("ButtonWnd") && escapes < 20) {
        EXPECT_TRUE(area.contains(w->frameGeometry())) << "kept on the screen";
        kit.window("ButtonWnd").raiseFieldEvent("Hot", FieldEvent::MouseIn);
        kit.settle();
        ++escapes;
    }
    EXPECT_FALSE(kit.isOpen("ButtonWnd"));
    // The button closes after between 5 and 14 escapes. Closing this way requests one restore.
    EXPECT_GE(escapes, 5);
    EXPECT_LE(escapes, 14);
    EXPECT_EQ(RestoreRequested, 1);
    RestoreRequested = 0;
    kit.start([] { return makeButtonWnd({}); });
    // Pressing Smile closes the button at once and requests one restore as well.
    kit.press("ButtonWnd", "Smile");
    EXPECT_FALSE(kit.isOpen("ButtonWnd"));
    EXPECT_EQ(RestoreRequested, 1);
}

TEST_F(Maintenance, BackupsAlternateAndAFailureKeepsTheLastGoodSet)
{
    addAlarm(1, 0);
    addAlarm(2, 5);
    const QString base = backups.filePath("Set");
    writeIni(kit.ini(), "Paths", "BackUp_Path", base);
    // The very first backup fails: no set is said to be kept.
    QFile first(base + "#1");
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.close();
    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "Data");
    runUntilClosed("BackUpWnd");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_TRUE(kit.boxes()[0].text.endsWith("\nThere is no earlier backup set.")) << kit.boxes()[0].text.toStdString();
    // The default "?" comes back, so the failed run recorded no set number.
    EXPECT_EQ(readIni(kit.ini(), "Main", "BackUp_Set", "?"), "?");
    kit.clearBoxes();
    // The blocker is removed, so the next run can write set #1.
    QFile::remove(base + "#1");

    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "Data");
    runUntilClosed("BackUpWnd");
    ASSERT_FALSE(kit.isOpen("BackUpWnd"));
    EXPECT_TRUE(kit.boxes().empty());
    EXPECT_EQ(readIni(kit.ini(), "Main", "BackUp_Set", "?"), "1");
    // BackUp_Date holds the clock's day number for today.
    EXPECT_EQ(readIni(kit.ini(), "Main", "BackUp_Date", "?").toInt(), kit.clock().today());
    // The copy opens (enciphered under the same key) and holds the same alarms.
    const QStringList live = alarms();
    // The idle connections are closed before the store switches to the set's folder, and again
    // before it switches back to the program folder.
    Store::instance().closeIdle();
    Store::instance().setFolder(base + "#1");
    EXPECT_EQ(alarms(), live);
    Store::instance().closeIdle();
    Store::instance().setFolder(kit.folder());

    // The next set cannot be written: told, and the bookkeeping stays.
    QFile blocker(base + "#2");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "All");
    runUntilClosed("BackUpWnd");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_TRUE(kit.boxes()[0].text.contains("FAILED"));
    EXPECT_TRUE(kit.boxes()[0].text.endsWith("\nThe last good set " + base + "#1 is kept.")) << kit.boxes()[0].text.toStdString();
    EXPECT_EQ(readIni(kit.ini(), "Main", "BackUp_Set", "?"), "1");

    // Without a path it says so and copies nothing.
    kit.clearBoxes();
    // With an empty path, the window shows its box while starting and never stays open.
    writeIni(kit.ini(), "Paths", "BackUp_Path", "");
    kit.start([] { return makeBackUpWnd({}); });
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_TRUE(kit.boxes()[0].text.startsWith("Backup Path NOT defined yet!"));
    EXPECT_FALSE(kit.isOpen("BackUpWnd"));
}

// A run that fails after it has replaced some of the set's files leaves the
// set marked unfinished (with the reason), removes its pieces, and the
// names of a damaged file lead to the last good set; the next run that
// goes through takes the mark away.
TEST_F(Maintenance, ASetLeftHalfWrittenIsMarkedAndNotOfferedForARestore)
{
    addAlarm(1, 0);
    {
        // The user file is opened once, so that it exists as a data file beside the alarms.
        Context ctx;
        ASSERT_TRUE(ctx.file(VenUsr).open().ok());
    }
    const QString base = backups.filePath("Set");
    writeIni(kit.ini(), "Paths", "BackUp_Path", base);
    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "Data");
    runUntilClosed("BackUpWnd");
    ASSERT_TRUE(kit.boxes().empty());
    ASSERT_EQ(readIni(kit.ini(), "Main", "BackUp_Set", "?"), "1");
    // The alarms' copy cannot take its place in set #2; the user file's did.
    ASSERT_TRUE(QDir().mkpath(base + "#2/VenAlarm.tps/in the way"));
    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "Data");
    runUntilClosed("BackUpWnd");
    ASSERT_EQ(kit.boxes().size(), 1u);
    const QString told = kit.boxes()[0].text;
    EXPECT_TRUE(told.contains("\nThe set " + base + "#2 is unfinished and marked so: do not restore from it.\nThe last "
                              "good set " + base + "#1 is kept."))
        << told.toStdString();
    const QString mark = base + "#2/UNFINISHED BACKUP - do not restore.txt";
    QFile marked(mark);
    ASSERT_TRUE(marked.open(QIODevice::ReadOnly));
    const QString markText = QString::fromUtf8(marked.readAll());
    EXPECT_TRUE(markText.contains("restore from the other set, " + base + "#1.")) << markText.toStdString();
    EXPECT_TRUE(markText.contains("It stopped: VenAlarm.tps: ")) << markText.toStdString();
    // No pieces named *.part* or *-journal are left in #2 after the failure.
    EXPECT_EQ(QDir(base + "#2").entryList({"*.part*", "*-journal"}, QDir::Files), QStringList());
    EXPECT_EQ(readIni(kit.ini(), "Main", "BackUp_Set", "?"), "1");
    // Both files point to #1, the user file included, although its copy in #2 was written. The
    // left() compares only the part of the advice up to the time, cut where " holds" begins.
    for (const QString file : {"VenAlarm.tps", "VenUsr.tps"}) {
        const QString advice = restoreAdvice(kit.folder(file));
        EXPECT_EQ(advice.section(" holds", 0, 0).left(("The backup set " + base + "#1 of 09-12-2026 at 10.00").size()),
                  "The backup set " + base + "#1 of 09-12-2026 at 10.00");
        EXPECT_TRUE(advice.endsWith(QStringLiteral(" holds a copy of %1: close Vendrolix, copy %1 from there into %2, and "
                                                   "start Vendrolix again.")
                                        .arg(file, kit.folder())))
            << advice.toStdString();
    }
    // The diary file is in neither set, so the advice for it says that no set holds a copy.
    EXPECT_TRUE(restoreAdvice(kit.folder("VenDry.tps")).startsWith("No backup set holds a copy of VenDry.tps"));

    kit.clearBoxes();
    // Once the obstacle is removed, the next run writes #2, records "2" as the set, drops the
    // mark, and the advice now leads to #2.
    QDir(base + "#2/VenAlarm.tps").removeRecursively();
    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "Data");
    runUntilClosed("BackUpWnd");
    EXPECT_TRUE(kit.boxes().empty());
    EXPECT_EQ(readIni(kit.ini(), "Main", "BackUp_Set", "?"), "2");
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_TRUE(restoreAdvice(kit.folder("VenAlarm.tps")).startsWith("The backup set " + base + "#2 of "));
}

TEST_F(Maintenance, AllCopiesTheProgramFolderWithItsSubfoldersAndEachSetTheOwner)
{
    QDir().mkpath(kit.folder("Pictures"));
    QFile pic(kit.folder("Pictures/a.gif"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write("GIF89a");
    pic.close();
    const QString base = backups.filePath("Backup");
    writeIni(kit.ini(), "Paths", "BackUp_Path", base);
    writeIni(kit.ini(), "Main", "Vendrolix:Running", "Yes");
    OwnerProfile owner;
    owner.FirstName = "Anna";
    ASSERT_TRUE(writeOwnerProfile(owner));
    // A data set holds the owner's profile with the data files.
    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "Data");
    runUntilClosed("BackUpWnd");
    // A Data set holds the owner's profile but not the program's settings file.
    EXPECT_TRUE(QFile::exists(base + "#1/VenOwner.ini"));
    EXPECT_FALSE(QFile::exists(base + "#1/Vendrolix.ini"));

    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "All");
    runUntilClosed("BackUpWnd");
    EXPECT_TRUE(kit.boxes().empty());
    // An All set holds the program folder's subfolders, here Pictures with its file.
    EXPECT_TRUE(QFile::exists(base + "#2/Pictures/a.gif"));
    EXPECT_TRUE(QFile::exists(base + "#2/VenOwner.ini"));
    // The set's settings are of a copy not running: restored, it starts
    // without asking about one.
    EXPECT_EQ(readIni(base + "#2/Vendrolix.ini", "Main", "Vendrolix:Running", {}), "No");
    EXPECT_EQ(readIni(base + "#2/Vendrolix.ini", "Paths", "BackUp_Path", {}), base);
    EXPECT_EQ(readIni(kit.ini(), "Main", "Vendrolix:Running", {}), "Yes");
}

// A backup path saved before it was checked, or a folder made a link into
// the program folder since: the backup run refuses it by where it leads,
// says so, and writes no set among the files it would save.
TEST_F(Maintenance, ABackupPathLeadingIntoTheProgramFolderIsRefusedWhenTheBackupRuns)
{
    QTemporaryDir outside;
    // The link lies outside the program folder but leads into it, so the backup path built on it
    // resolves inside the folder being saved.
    ASSERT_TRUE(QFile::link(kit.folder(), outside.filePath("lnk")));
    writeIni(kit.ini(), "Paths", "BackUp_Path", outside.filePath("lnk/VendBack"));
    for (const char* button : {"All", "Data"}) {
        SCOPED_TRACE(button);
        kit.start([] { return makeBackUpWnd({}); });
        kit.press("BackUpWnd", button);
        runUntilClosed("BackUpWnd");
        ASSERT_FALSE(kit.isOpen("BackUpWnd"));
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_TRUE(kit.boxes()[0].text.contains("Backup Path may NOT be a Subdirectory of Vendrolix Main Directory!"))
            << kit.boxes()[0].text.toStdString();
        // The message names the program folder by its canonical path, that is, by where the link
        // leads.
        EXPECT_TRUE(kit.boxes()[0].text.contains(QDir(kit.folder()).canonicalPath())) << kit.boxes()[0].text.toStdString();
        kit.clearBoxes();
    }
    // BackUp_Set is still missing, since the default "0" comes back, and no VendBack* entry exists
    // inside the program folder.
    EXPECT_EQ(readIni(kit.ini(), "Main", "BackUp_Set", "0"), "0");
    EXPECT_EQ(QDir(kit.folder()).entryList({"VendBack*"}, QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Maintenance, TheRebuildReportsAFileInUseAndRenumbersTheAlarms)
{
    for (int n : {3, 8, 20})
        addAlarm(n, n * 10);
    // other keeps the name file open for the rest of the test, so the rebuild meets a file held by
    // someone else.
    Context other;
    ASSERT_TRUE(other.file(VenNam).open());
    kit.start([] { return makeRebuildKeysWnd({}); });
    kit.press("RebuildKeysWnd", "Yes");
    // Busy holds 1 under the window's name while the rebuild runs and returns to 0 once it closes.
    EXPECT_EQ(Busy.get("RebuildKeysWnd"), 1);
    kit.window("RebuildKeysWnd").close(RequestCancelled);
    kit.settle();
    EXPECT_TRUE(kit.isOpen("RebuildKeysWnd")) << "no close while it runs";
    runUntilClosed("RebuildKeysWnd");
    EXPECT_FALSE(kit.isOpen("RebuildKeysWnd"));
    EXPECT_EQ(Busy.get("RebuildKeysWnd"), 0);
    ASSERT_EQ(kit.boxes().size(), 1u);
    // The only box names the file that was held. The alarms are renumbered anyway, and each keeps
    // its diary number: 3, 8 and 20 become 1, 2 and 3.
    EXPECT_TRUE(kit.boxes()[0].text.startsWith("VenNam.tps: ")) << kit.boxes()[0].text.toStdString();
    EXPECT_EQ(alarms(), (QStringList{"1:30:Alarm 3", "2:80:Alarm 8", "3:200:Alarm 20"}));
}

TEST_F(Maintenance, SortAlarmsRenumbersInOrderAndIsRefusedBesideAnAlarmForm)
{
    for (int n : {3, 8, 20})
        addAlarm(n, n);
    NextAlarm.Pending = 1;
    NextAlarm.Nbr = 20;
    ClosedAlarmNbr = 8;
    // A count of 2 under UpdateVenAlarm stands for open alarm forms. The renumbering is refused
    // with an Error! box and the numbers stay as they were.
    Busy["UpdateVenAlarm"] = 2;
    kit.start([] { return makeSortAlarms({}); });
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Error!");
    EXPECT_EQ(alarms(), (QStringList{"3:3:Alarm 3", "8:8:Alarm 8", "20:20:Alarm 20"}));
    Busy["UpdateVenAlarm"] = 0;
    kit.clearBoxes();
    // Reset to 0, so that the check at the end counts only changes made by this sort.
    AlarmsChanged = 0;
    kit.start([] { return makeSortAlarms({}); });
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "Alarms Sorted!\n3 Records");
    EXPECT_EQ(alarms(), (QStringList{"1:3:Alarm 3", "2:8:Alarm 8", "3:20:Alarm 20"}));
    // The numbers follow rank: 20 is third and becomes 3, and the closed alarm 8 is second and
    // becomes 2.
    EXPECT_EQ(NextAlarm.Nbr, 3) << "the shown alarm follows its number";
    EXPECT_EQ(ClosedAlarmNbr, 2);
    EXPECT_GE(AlarmsChanged, 1);
}

} // namespace
} // namespace ven::test
