// The program register and the launcher through their widgets: the
// built-in "VIEW" record, a program registered with its button and started
// from the launcher with its arguments and folder, OK's button checks, the
// start folder rules, select mode, and the tabs.
#include "RegisterKit.h"

#include "platform/FileDialogs.h"
#include "platform/Ini.h"
#include "registers/ProgramsBr.h"
#include "registers/ProgramsFr.h"
#include "registers/ProgramsWnd.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>

namespace ven::test {
namespace {

// Fixture for the program register and the launcher; its helpers open either window, assert the
// start returned a nonzero handle, and reach a launcher button by its three-digit, zero-padded
// name.
class ProgramsTest : public RegisterTest {
protected:
    void startList() { ASSERT_NE(kit.start([] { return makeProgramsBr(); }), 0); }
    void startLauncher() { ASSERT_NE(kit.start([] { return makeProgramsWnd(); }), 0); }
    // A program file that exists.
    QString programFile(const QString& name)
    {
        // Writes a small shell script and adds owner execute permission, so the launcher, which
        // hides buttons whose file is missing, treats it as a real program; the full path is
        // returned.
        QFile f(kit.folder(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return kit.folder(name);
    }
    // The number is padded to three digits, so 21 becomes "Button021" and 64 becomes "Button064".
    bool buttonShown(int n) { return kit.control("ProgramsWnd", QStringLiteral("Button%1").arg(n, 3, 10, QChar('0'))).isVisible(); }
    QString buttonText(int n) { return kit.text("ProgramsWnd", QStringLiteral("Button%1").arg(n, 3, 10, QChar('0'))); }
};

TEST_F(ProgramsTest, TheRegisterHoldsTheViewRecordWhichCannotBeChangedOrStarted)
{
    // A fresh register holds only the built-in VIEW row, and every button but Insert is disabled
    // on it.
    startList();
    ASSERT_EQ(kit.rows("ProgramsBr"), 1);
    EXPECT_EQ(kit.cell("ProgramsBr", 0, 1), "VIEW");
    EXPECT_EQ(kit.cell("ProgramsBr", 0, 2), "View Text File");
    for (const char* b : {"Copy", "Change", "Delete", "Start"})
        EXPECT_FALSE(kit.control("ProgramsBr", b).isEnabled()) << b;
    EXPECT_TRUE(kit.control("ProgramsBr", "Insert").isEnabled());
    // The list is closed and settled before it is reopened, and the count stays 1, so reopening
    // does not add a second VIEW record.
    kit.window("ProgramsBr").close(RequestCancelled);
    kit.settle();
    startList();
    EXPECT_EQ(WindowKit::records(VenPrg).size(), 1u);
}

TEST_F(ProgramsTest, AProgramRegisteredIsShownOnItsTabAndStartedWithItsArgumentsAndFolder)
{
    const QString edit = programFile("edit");
    // The "work" folder must exist, because only an existing folder is kept whole as the start
    // folder.
    QDir(kit.folder()).mkdir("work");
    startList();
    kit.press("ProgramsBr", "Insert");
    ASSERT_TRUE(kit.isOpen("ProgramsFr"));
    EXPECT_EQ(kit.window("ProgramsFr").window().title(), "Adding a Program");
    kit.type("ProgramsFr", "Name", "Editor");
    kit.replaceText("ProgramsFr", "ButtonNumber", "21");
    kit.type("ProgramsFr", "ProgPath", edit);
    // Leaving ProgPath fills StartPath with the program's folder plus a trailing slash.
    kit.tab("ProgramsFr");
    EXPECT_EQ(kit.text("ProgramsFr", "StartPath"), kit.folder() + "/");  // the program's folder
    kit.replaceText("ProgramsFr", "StartPath", kit.folder("work"));
    kit.type("ProgramsFr", "Parameters", "-x \"two words\"");
    kit.type("ProgramsFr", "Description", "Text editor");
    kit.press("ProgramsFr", "OK");
    EXPECT_FALSE(kit.isOpen("ProgramsFr"));
    EXPECT_TRUE(kit.boxes().empty());
    const Record* saved = nullptr;
    // The records are copied into a named vector, so the pointer kept in saved stays valid after
    // the loop; a loop over the temporary would leave it dangling.
    std::vector<Record> all = WindowKit::records(VenPrg);
    for (const Record& r : all)
        if (r.str(PRG::NAME) == "Editor")
            saved = &r;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->str(PRG::STARTPATH), kit.folder("work") + "/");  // an existing folder is kept whole
    EXPECT_EQ(saved->str(PRG::ICON), edit);  // buttons 2 to 28 show the program's own icon
    kit.window("ProgramsBr").close(RequestCancelled);
    kit.settle();

    startLauncher();
    auto* sheet = kit.control("ProgramsWnd", "Sheet").as<QTabWidget>();
    ASSERT_NE(sheet, nullptr);
    // There are five tabs of twenty buttons each, from 001-020 up to 081-100.
    EXPECT_EQ(sheet->tabText(0), "Programs 001-020");
    EXPECT_EQ(sheet->tabText(4), "Programs 081-100");
    // Button 21 lies on tab (21-1)/20+1 = 2 at place (21-1)%20+1 = 1; button 40 takes the last
    // place, 20.
    EXPECT_EQ(launcherTab(21), 2);
    EXPECT_EQ(launcherPlace(21), 1);
    EXPECT_EQ(launcherPlace(40), 20);
    kit.choose("ProgramsWnd", "Sheet", "2");
    EXPECT_TRUE(buttonShown(21));
    EXPECT_EQ(buttonText(21), "Editor");
    EXPECT_EQ(kit.control("ProgramsWnd", "Button021").widget()->toolTip(), "Text editor");
    // Button 22 has no program, so it stays hidden.
    EXPECT_FALSE(buttonShown(22));
    kit.press("ProgramsWnd", "Button021");
    // Pressing the button adds one entry to shell, holding the file, the parameters and the
    // folder, and the launcher stays open.
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].operation, "Start");
    EXPECT_EQ(shell[0].file, edit);
    EXPECT_EQ(splitParameters(shell[0].parameters), (QStringList{"-x", "two words"}));
    EXPECT_EQ(shell[0].directory, kit.folder("work") + "/");
    EXPECT_TRUE(kit.isOpen("ProgramsWnd"));
    // The log line has the form "folder> program parameters".
    EXPECT_TRUE(log().contains(kit.folder("work") + "/> " + edit + " -x \"two words\""));
}

// A backslash is part of a Linux file name: the program "my\\edit" starts
// in its own folder, and \" in the parameters is the quote typed.
TEST_F(ProgramsTest, AProgramWithABackslashInItsNameStartsInItsFolder)
{
    // In C++ the literal "my\\edit" names a file called my\edit, which sits directly in the test
    // folder.
    const QString edit = programFile("my\\edit");
    startList();
    kit.press("ProgramsBr", "Insert");
    kit.type("ProgramsFr", "Name", "Quoted");
    kit.replaceText("ProgramsFr", "ButtonNumber", "30");
    kit.type("ProgramsFr", "ProgPath", edit);
    kit.tab("ProgramsFr");
    EXPECT_EQ(kit.text("ProgramsFr", "StartPath"), kit.folder() + "/");
    kit.type("ProgramsFr", "Parameters", "-m \"He said \\\"hi\\\"\" C:\\dir\\");
    // Start in the form closes it and starts the program without showing any message box.
    kit.press("ProgramsFr", "Start");
    EXPECT_TRUE(kit.boxes().empty());
    EXPECT_FALSE(kit.isOpen("ProgramsFr"));
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].file, edit);
    EXPECT_EQ(shell[0].directory, kit.folder() + "/");
    EXPECT_EQ(splitParameters(shell[0].parameters), (QStringList{"-m", "He said \"hi\"", "C:\\dir\\"}));
}

TEST_F(ProgramsTest, OkRefusesATakenOrTooHighButtonNumberAndGivesLowButtonsTheProgramIcon)
{
    // Mail takes button 7 first, so Other cannot use that number.
    addProgram("Mail", "/usr/bin/mail", 7);
    startList();
    kit.press("ProgramsBr", "Insert");
    kit.type("ProgramsFr", "Name", "Other");
    kit.replaceText("ProgramsFr", "ButtonNumber", "7");
    kit.type("ProgramsFr", "ProgPath", "/usr/bin/other");
    // OK is refused with an error box, and the form stays open so the number can be changed.
    kit.press("ProgramsFr", "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "Button Number 7 exists already!");
    EXPECT_EQ(kit.boxes()[0].caption, "Error");
    EXPECT_TRUE(kit.isOpen("ProgramsFr"));
    kit.replaceText("ProgramsFr", "ButtonNumber", "2");
    kit.press("ProgramsFr", "OK");
    EXPECT_FALSE(kit.isOpen("ProgramsFr"));
    for (const Record& r : WindowKit::records(VenPrg))
        if (r.str(PRG::NAME) == "Other") {
            // For button 2 the icon is the program path, and the start folder is derived as
            // "/usr/bin/".
            EXPECT_EQ(r.str(PRG::ICON), "/usr/bin/other");
            EXPECT_EQ(r.str(PRG::STARTPATH), "/usr/bin/");
        }
}

TEST_F(ProgramsTest, AProgramChosenInTheDialogGivesABlankStartFolderItsFolder)
{
    QString asked;
    // The file dialog is replaced by a function that records the title it was given and always
    // returns /opt/tools/edit.
    setFileDialogs({.file = [&](QWidget*, const QString& title, const QString&, const QString&) {
        asked = title;
        return QStringLiteral("/opt/tools/edit");
    }});
    startList();
    kit.press("ProgramsBr", "Insert");
    kit.press("ProgramsFr", "ProgLookup");
    EXPECT_EQ(asked, "Select Program");
    EXPECT_EQ(kit.text("ProgramsFr", "ProgPath"), "/opt/tools/edit");
    EXPECT_EQ(kit.text("ProgramsFr", "StartPath"), "/opt/tools/");
    kit.replaceText("ProgramsFr", "StartPath", "/kept/");
    // StartPath is no longer blank, so a second lookup leaves "/kept/" as it is.
    kit.press("ProgramsFr", "ProgLookup");
    EXPECT_EQ(kit.text("ProgramsFr", "StartPath"), "/kept/");
    // The default dialogs are put back so that later tests do not get the stub.
    setFileDialogs({});
}

TEST_F(ProgramsTest, StartFolderRules)
{
    // A path with a slash yields its folder; a bare name falls back to the second argument,
    // "/last/".
    EXPECT_EQ(startPathFromProgram("/opt/tools/edit", "/last/"), "/opt/tools/");
    EXPECT_EQ(startPathFromProgram("edit", "/last/"), "/last/");
    // A backslash belongs to the file's name: "my\\edit" is one file.
    EXPECT_EQ(startPathFromProgram("/opt/my\\edit", "/last/"), "/opt/");
    // A backslash is not a separator, so "tools\\edit" has no folder part.
    EXPECT_EQ(startPathFromProgram("tools\\edit", "/last/"), "/last/");
    // trimStartPath drops everything after the last slash, unless the whole path is an existing
    // folder; then it only adds a slash.
    EXPECT_EQ(trimStartPath("/opt/tools/edit"), "/opt/tools/");
    EXPECT_EQ(trimStartPath("/opt/my\\tools/edit"), "/opt/my\\tools/");
    EXPECT_EQ(trimStartPath("nofolder"), "nofolder");
    EXPECT_EQ(trimStartPath(QDir::tempPath()), QDir::tempPath() + "/");
}

TEST_F(ProgramsTest, InSelectModeEnterSelectsTheProgramForTheDocumentForm)
{
    addProgram("Zed", "/usr/bin/zed");
    startList();  // the register is open elsewhere: the lookup still opens
    // The frame thread's program record carries the name the lookup positions on, and it receives
    // the chosen program.
    KeyedFile& prg = threadContext(kFrameThread).file(VenPrg);
    ASSERT_TRUE(prg.open());
    prg.rec().clear();
    prg.rec().set(PRG::NAME, "Zed");
    uint8_t response = 0;
    kit.call(makeProgramsBr(), SelectRecord, &response);
    // The lookup is a second ProgramsBr window, and openWindows().back() is the newest one.
    ASSERT_EQ(kit.openCount("ProgramsBr"), 2);
    WindowController* lookup = WindowController::openWindows().back();
    EXPECT_TRUE(lookup->control("Select").isVisible());
    auto* select = lookup->control("Select").as<QPushButton>();
    auto* start = lookup->control("Start").as<QPushButton>();
    // Select is the default button, so Return picks the row instead of starting the program; shell
    // stays empty.
    EXPECT_TRUE(select->isDefault());
    EXPECT_FALSE(start->isDefault());
    lookup->control("List").select();
    QTest::keyClick(lookup->control("List").widget(), Qt::Key_Return);
    kit.settle();
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(prg.rec().str(PRG::NAME), "Zed");
    EXPECT_TRUE(shell.empty());
}

TEST_F(ProgramsTest, LauncherTabsReadTheirCaptionsAndFillOnce)
{
    // TabName3 sets the caption of the third tab, index 2; the 25-character caption appears cut to
    // "A caption of twenty".
    writeIni(kit.ini(), "ProgramsWnd", "TabName3", "A caption of twenty-five");
    const QString tool = programFile("tool");
    addProgram("Tool", tool, 61);
    // Gone points at a missing file, so its button stays hidden.
    addProgram("Gone", "/no/such/program", 62);
    startLauncher();
    auto* sheet = kit.control("ProgramsWnd", "Sheet").as<QTabWidget>();
    EXPECT_EQ(sheet->tabText(2), "A caption of twenty");
    kit.choose("ProgramsWnd", "Sheet", "4");
    EXPECT_TRUE(buttonShown(61));
    EXPECT_FALSE(buttonShown(62));  // its file is missing
    // Late is added after tab 4 has been filled; switching away and back does not read the tab
    // again.
    addProgram("Late", tool, 63);
    kit.choose("ProgramsWnd", "Sheet", "1");
    kit.choose("ProgramsWnd", "Sheet", "4");
    EXPECT_FALSE(buttonShown(63));  // tab 4 is read once per opening

    // The program's number given to another one: the button shows it afresh
    // instead of starting the other.
    {
        // The Context is scoped, so Tool is deleted by its name key and the file is closed before
        // the launcher acts.
        Context ctx;
        KeyedFile& f = ctx.file(VenPrg);
        ASSERT_TRUE(f.open());
        f.rec().clear();
        f.rec().set(PRG::NAME, "Tool");
        ASSERT_TRUE(f.get(PRG::PRG_KEY));
        ASSERT_TRUE(f.remove());
    }
    addProgram("Newer", tool, 61);
    // The first press finds another program under number 61 and only refreshes the button to show
    // "Newer"; the second press starts it.
    kit.press("ProgramsWnd", "Button061");
    EXPECT_TRUE(shell.empty());
    EXPECT_EQ(buttonText(61), "Newer");
    kit.press("ProgramsWnd", "Button061");
    EXPECT_EQ(shell.size(), 1u);

    // ShowButtons reveals empty buttons with a placeholder label, and pressing one starts nothing,
    // so shell still holds one entry.
    kit.press("ProgramsWnd", "ShowButtons");
    EXPECT_TRUE(buttonShown(64));
    EXPECT_EQ(buttonText(64), "Button 064");
    kit.press("ProgramsWnd", "Button064");
    EXPECT_EQ(shell.size(), 1u);

    // ProgramsBr is stood in to complete the request; Install then closes the launcher and records
    // one ProgramsBr call with request 0.
    stand("ProgramsBr", RequestCompleted);
    kit.press("ProgramsWnd", "Install");
    EXPECT_FALSE(kit.isOpen("ProgramsWnd"));
    EXPECT_EQ(runs, QStringList{"ProgramsBr request 0"});
}

} // namespace
} // namespace ven::test
