// The configuration window as a user meets it: what it shows on a first
// start and with saved settings, saving (checks, settings file, owner
// profile, globals, backup folders, log line) and cancelling.
#include "WindowKit.h"

#include "core/ConfigureWnd.h"
#include "platform/DateField.h"
#include "platform/FileDialogs.h"
#include "platform/Inspector.h"

#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QTabWidget>
#include "core/Globals.h"
#include "core/OwnerProfile.h"
#include "platform/DateTime.h"
#include "platform/Ini.h"

#include <QFile>

using namespace ven;
using ven::test::WindowKit;

namespace {

// The procedure name the kit uses to find the configuration window and its controls in every call
// below.
const QString kWnd = QStringLiteral("ConfigureWnd");

// Fixture for every configuration test. It holds a window kit with its own program folder and
// settings file, a temporary folder outside that program folder, and the answers the stubbed
// folder and printer choosers give.
struct Configure : ::testing::Test {
    WindowKit kit;
    QTemporaryDir outside;  // a folder outside the program folder
    // What the stubbed folder chooser returns. An empty string stands for a cancelled chooser,
    // which leaves the backup path as it was.
    QString chosenFolder;
    // What the stubbed printer chooser returns. std::nullopt stands for a cancelled dialog, which
    // clears the field the dialog was opened for.
    std::optional<QString> chosenPrinter;

    // The settings are process-wide globals, so each test first blanks the ones the window reads
    // and writes. A fixed date line and user name give the log line known text to match.
    Configure()
    {
        HourBell = HalfBell = QuarterBell = AlertSound = Sound_Path = ChatFileName = {};
        Log_Activity = ActivityLogName = DefaultPrinter = TelefaxDevice = {};
        ConfigChanged = Start_In_Tray = Start_Maximized = GOpenCalendar = 0;
        DateLine = "Wednesday 09 December 2026, Week 50";
        CurrentUser = "anna";
        // Only the folder and printer dialogs answer here, through lambdas that read the fields
        // when called. A test can therefore set its answer just before pressing a lookup; the file
        // dialog stays unset.
        setFileDialogs({.file = {},
                             .folder = [this](QWidget*, const QString&, const QString&) { return chosenFolder; },
                             .printer = [this](QWidget*, const QString&) { return chosenPrinter; }});
    }
    // Undoes what the constructor set, so the next test in the same process finds the dialogs
    // unstubbed and the user, log option and change flag blank.
    ~Configure() override
    {
        setFileDialogs({});
        CurrentUser.clear();
        Log_Activity.clear();
        ConfigChanged = 0;
    }

    // Each call opens a fresh configuration window; tests that reopen do so only after a Save or
    // Cancel has closed the previous one.
    void open() { kit.start([] { return makeConfigureWnd({}); }); }
    QString ini(const char* section, const char* key) { return readIni(kit.ini(), section, key, "<none>"); }
    // Switches the sheet to page n, chosen by its number as text; pages count from 1.
    void tab(int n) { kit.choose(kWnd, "Sheet", QString::number(n)); }
    // Fills the owner page. Each text is followed by a Tab, so the field is left and its value
    // taken before Save reads it.
    void fillOwner(bool withCountry)
    {
        tab(4);
        const std::pair<const char*, const char*> fields[] = {
            {"FirstName", "Anna"}, {"LastName", "Berg"},       {"Street", "Main Street 1"},
            {"ZipCode", "00100"},  {"City", "Helsinki"},       {"EMail", "anna@example.org"},
            {"Telephone", "123"},
        };
        for (auto [name, text] : fields) {
            kit.replaceText(kWnd, name, text);
            kit.tab(kWnd);
        }
        // Without the country the page keeps what it shows there; the Save test uses this to reach
        // the missing-field message.
        if (withCountry) {
            kit.replaceText(kWnd, "Country", "Sweden");
            kit.tab(kWnd);
        }
    }
};

TEST_F(Configure, FirstStartShowsTheDefaults)
{
    open();
    ASSERT_TRUE(kit.isOpen(kWnd));
    EXPECT_EQ(kit.window(kWnd).window().title(), "Configure Vendrolix");
    // Each sound entry defaults to its file inside the program folder, built with kit.folder from
    // the file name.
    const std::pair<const char*, const char*> sounds[] = {
        {"HourBell", "HourBell.wav"}, {"HalfBell", "HalfBell.wav"}, {"QuarterBell", "QrtrBell.wav"}, {"AlertSound", "AlertSnd.wav"}};
    for (auto [entry, file] : sounds)
        EXPECT_EQ(kit.text(kWnd, entry), kit.folder(file)) << entry;
    EXPECT_EQ(kit.text(kWnd, "TabName1"), "Programs 001-020");
    EXPECT_EQ(kit.text(kWnd, "TabName5"), "Programs 081-100");
    EXPECT_TRUE(kit.control(kWnd, "BackUpPath").isEnabled());
    EXPECT_TRUE(kit.control(kWnd, "BackUpLookup").isVisible());

    // Each entry pairs an image field and its style choice with an "image|style" text, split
    // below. Every image defaults to a file in the program folder.
    const std::tuple<const char*, const char*, const char*> walls[] = {
        {"FrameImage", "FrameStyle", "Tarn-Vel.gif|Tiled"}, {"BrowseImage", "BrowseStyle", "Browse_Bgr.gif|Tiled"},
        {"FormImage", "FormStyle", "Form_Bgr.gif|Tiled"},        {"ToolbarImage", "ToolbarStyle", "ToolBar_Bgr.gif|Tiled"},
        {"WindowImage", "WindowStyle", "Window_Bgr.jpg|Stretched"}};
    for (auto [image, style, want] : walls) {
        const QStringList w = QString(want).split('|');
        EXPECT_EQ(kit.text(kWnd, image), kit.folder(w[0])) << image;
        EXPECT_EQ(kit.control(kWnd, style).value().toString(), w[1]) << style;
    }
    // The countdown default is compared with dayNumber of its first day, the same number the Save
    // test later finds stored under Main/Date.
    EXPECT_EQ(kit.control(kWnd, "CountdownDate").value().toInt(), dayNumber(2001, 1, 1));
    EXPECT_EQ(kit.control(kWnd, "StartOption").value().toString(), "N");
    // The window wears its own default image stretched, matching the WindowImage and WindowStyle
    // defaults checked above.
    EXPECT_EQ(kit.window(kWnd).window().wallpaper(), kit.folder("Window_Bgr.jpg"));
    EXPECT_TRUE(kit.window(kWnd).window().stretched());
}

// The countdown date has the date keys and the picker of every date
// field; its time steps by an hour.
TEST_F(Configure, CountdownDateHasItsKeysAndPickerAndTheTimeStepsByAnHour)
{
    QStringList captions;
    // Stands in for the date picker: it records each caption, writes a fixed date into the
    // reference and reports acceptance, so the field should take that date.
    setDatePicker([&](const QString& caption, int32_t& date, std::function<void(bool)> done) {
        captions << caption;
        date = dayNumber(2030, 5, 6);
        done(true);
    });
    open();
    tab(3);
    kit.replaceText(kWnd, "CountdownDate", "31-01-2025");
    // Alt+Up moves the date a month on. A 31st plus a month lands on a day February lacks, and the
    // expected text rolls it three days into March, since that February has 28 days.
    kit.key(kWnd, (Qt::ALT | Qt::Key_Up).toCombined());
    EXPECT_EQ(kit.text(kWnd, "CountdownDate"), "03-03-2025");
    // Ctrl+Up moves the same day a year on.
    kit.key(kWnd, (Qt::CTRL | Qt::Key_Up).toCombined());
    EXPECT_EQ(kit.text(kWnd, "CountdownDate"), "03-03-2026");
    QWidget* date = kit.control(kWnd, "CountdownDate").widget();
    // A mouse context-menu event on the field opens the picker. It is sent straight to the widget,
    // and the kit settles so the picker's callback has run before the checks.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(3, 3), date->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(date, &right);
    kit.settle();
    EXPECT_EQ(captions, QStringList{"Select Date"});
    EXPECT_EQ(kit.text(kWnd, "CountdownDate"), "06-05-2030");
    // In the time field the Up key steps a whole hour, from eight to nine.
    kit.replaceText(kWnd, "CountdownTime", "08:00");
    kit.key(kWnd, Qt::Key_Up);
    EXPECT_EQ(kit.text(kWnd, "CountdownTime"), "09:00");
}

// A typed countdown date outside the field's range is refused with the
// range, the typed text kept; the last day of the range is taken.
TEST_F(Configure, ATypedCountdownDateOutsideItsRangeIsRefusedWithTheRange)
{
    open();
    tab(3);
    // The value held before typing; every refused text must leave it unchanged.
    const int32_t before = int32_t(kit.control(kWnd, "CountdownDate").value().toLongLong());
    // Two dates past the upper end and one before the lower end. Each is typed and then left with
    // Tab, which is when the range check runs.
    for (const char* typed : {"02-01-2100", "24-02-2100", "31-12-1899"}) {
        SCOPED_TRACE(typed);
        // Boxes are cleared each round, so exactly one message is counted per refused text.
        kit.clearBoxes();
        kit.replaceText(kWnd, "CountdownDate", typed);
        kit.tab(kWnd);
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(kit.boxes()[0].caption, "Range Error");
        EXPECT_EQ(kit.boxes()[0].text, "The value of Date must be between 01-01-1900 and 01-01-2100.");
        // The refused text and the focus both stay in the field, so the person can correct it.
        EXPECT_EQ(kit.text(kWnd, "CountdownDate"), typed);
        EXPECT_EQ(kit.window(kWnd).window().focusedControl(), "CountdownDate");
        EXPECT_EQ(kit.control(kWnd, "CountdownDate").value().toLongLong(), before);
    }
    kit.clearBoxes();
    // The range's last day itself is taken without a message.
    kit.replaceText(kWnd, "CountdownDate", "01-01-2100");
    kit.tab(kWnd);
    EXPECT_TRUE(kit.boxes().empty());
    EXPECT_EQ(kit.control(kWnd, "CountdownDate").value().toLongLong(), 109212);
}

TEST_F(Configure, ShowsSavedSettingsAndOwnerAndLocksTheBackupPath)
{
    // The globals and the settings file are both set before opening, so the window shows what is
    // stored in them.
    HourBell = "/snd/gong.wav";
    Log_Activity = "C";
    ActivityLogName = "Vendrolix Activity.log";
    writeIni(kit.ini(), "Main", "Calendar", "2");
    writeIni(kit.ini(), "Main", "Start_In_Tray", "1");
    writeIni(kit.ini(), "Main", "Start_Maximized", "1");
    writeIni(kit.ini(), "Main", "BrWallPaper", "/img/b.gif");  // a blank style stays blank
    writeIni(kit.ini(), "Paths", "BackUp_Path", outside.filePath("VendBack"));
    // An outside backup path whose first set folder exists is locked: the field is disabled and
    // the lookup hidden, as checked at the end.
    ASSERT_TRUE(QDir().mkpath(outside.filePath("VendBack#1")));
    writeIni(kit.ini(), "ProgramsWnd", "TabName2", "Games");
    OwnerProfile p;
    p.FirstName = "Anna";
    p.City = "Turku";
    ASSERT_TRUE(writeOwnerProfile(p));
    open();

    EXPECT_EQ(kit.text(kWnd, "HourBell"), "/snd/gong.wav");
    EXPECT_EQ(kit.text(kWnd, "TabName2"), "Games");
    EXPECT_EQ(kit.control(kWnd, "CalendarOption").value().toString(), "2");
    EXPECT_EQ(kit.control(kWnd, "StartOption").value().toString(), "T");  // the tray wins
    EXPECT_EQ(kit.text(kWnd, "BrowseImage"), "/img/b.gif");
    EXPECT_FALSE(kit.control(kWnd, "BrowseStyle").value().isValid());
    EXPECT_EQ(kit.text(kWnd, "FirstName"), "Anna");
    EXPECT_EQ(kit.text(kWnd, "City"), "Turku");
    EXPECT_EQ(kit.text(kWnd, "LogFileName"), "Vendrolix Activity.log");
    EXPECT_EQ(kit.text(kWnd, "BackUpPath"), outside.filePath("VendBack"));
    EXPECT_FALSE(kit.control(kWnd, "BackUpPath").isEnabled());
    EXPECT_FALSE(kit.control(kWnd, "BackUpLookup").isVisible());
}

// A saved backup path that the backup refuses (inside the program folder,
// relative) or whose sets are gone (a folder moved to another computer) is
// open to change: the backup's message sends the person here.
TEST_F(Configure, ASavedBackupPathTheBackupCannotUseCanBeChanged)
{
    // Three saved paths the window leaves editable: one inside the program folder, one relative,
    // and one outside whose first set folder does not exist. Each is opened and cancelled in turn.
    for (const QString& path : {kit.folder("VendBack"), QStringLiteral("VendBack"), outside.filePath("Gone/VendBack")}) {
        writeIni(kit.ini(), "Paths", "BackUp_Path", path);
        open();
        EXPECT_TRUE(kit.control(kWnd, "BackUpPath").isEnabled()) << path.toStdString();
        EXPECT_TRUE(kit.control(kWnd, "BackUpLookup").isVisible()) << path.toStdString();
        kit.press(kWnd, "Cancel");
        ASSERT_FALSE(kit.isOpen(kWnd));
    }
    // Chosen again through the lookup, it is saved and locked once more.
    writeIni(kit.ini(), "Paths", "BackUp_Path", kit.folder("VendBack"));
    open();
    tab(1);
    // The lookup adds the backup folder name to the chosen folder, so choosing the temporary
    // folder gives the VendBack path checked below.
    chosenFolder = outside.path();
    kit.press(kWnd, "BackUpLookup");
    // Save also needs the owner fields, so they are filled before it.
    fillOwner(true);
    kit.press(kWnd, "Save");
    ASSERT_FALSE(kit.isOpen(kWnd));
    EXPECT_EQ(ini("Paths", "BackUp_Path"), outside.filePath("VendBack"));
    // Save made the first set folder, so the reopened window finds the path locked.
    open();
    EXPECT_FALSE(kit.control(kWnd, "BackUpPath").isEnabled());
}

TEST_F(Configure, BackupLookupRefusesTheProgramFolderAndEndsInVendBack)
{
    open();
    // Links that lead into the program folder, and a folder that differs from
    // it only in letter case (another folder on this file system).
    ASSERT_TRUE(QDir().mkpath(kit.folder("sub")));
    // Two links from outside: one to the program folder itself, one to a folder inside it.
    ASSERT_TRUE(QFile::link(kit.folder(), outside.filePath("lnk")));
    ASSERT_TRUE(QFile::link(kit.folder("sub"), outside.filePath("subLink")));
    // Builds a sibling name that differs only in letter case by flipping each letter. The
    // assertion needs the name to hold at least one letter, so the two names differ.
    const QString name = QFileInfo(kit.folder()).fileName();
    QString swapped;
    for (QChar c : name)
        swapped += c.isUpper() ? c.toLower() : c.toUpper();
    ASSERT_NE(swapped, name);
    const QString otherCase = QFileInfo(kit.folder()).path() + "/" + swapped;
    // Each pair is a chosen folder and the path the field should then show. A folder inside a
    // VendBack folder is cut back to it, any other accepted folder gets VendBack added, and an
    // empty path marks a refusal.
    const std::pair<QString, QString> cases[] = {
        {outside.path() + "/Data/VendBack/Old", outside.path() + "/Data/VendBack"},
        {outside.path() + "/Data", outside.path() + "/Data/VendBack"},
        {otherCase, otherCase + "/VendBack"},
        {kit.folder("sub"), ""},
        {kit.folder(), ""},  // the program folder itself
        {outside.filePath("lnk"), ""},
        {outside.filePath("lnk/sub"), ""},
        {outside.filePath("subLink/.."), ""},  // the link's target's parent: the program folder
    };
    for (const auto& [chosen, want] : cases) {
        kit.clearBoxes();
        chosenFolder = chosen;
        kit.press(kWnd, "BackUpLookup");
        EXPECT_EQ(kit.text(kWnd, "BackUpPath"), want) << chosen.toStdString();
        // Only a refusal shows a message, so the expected box count is one or zero.
        EXPECT_EQ(kit.boxes().size(), want.isEmpty() ? 1u : 0u) << chosen.toStdString();
    }
    // The last box comes from the last refused choice and carries the refusal text and caption.
    ASSERT_FALSE(kit.boxes().empty());
    EXPECT_EQ(kit.boxes().back().text, "Backup Path may NOT be a Subdirectory of Vendrolix Main Directory!");
    EXPECT_EQ(kit.boxes().back().caption, "Error!");
    // A cancelled chooser leaves the field alone.
    chosenFolder = outside.path() + "/Data";
    kit.press(kWnd, "BackUpLookup");
    chosenFolder.clear();
    kit.press(kWnd, "BackUpLookup");
    EXPECT_EQ(kit.text(kWnd, "BackUpPath"), outside.path() + "/Data/VendBack");
}

TEST_F(Configure, SaveChecksThenWritesSettingsProfileGlobalsFoldersAndLog)
{
    open();
    // Without a backup path nothing is saved: a message says what is
    // missing, and the cursor goes to the path's lookup.
    kit.press(kWnd, "Save");
    // The blank-path check runs first; the window stays open with one message.
    EXPECT_TRUE(kit.isOpen(kWnd));
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "The \"Back Up Path:\" is blank.\nChoose the folder for the backups with the "
                                   "button beside it.");
    EXPECT_EQ(kit.window(kWnd).window().focusedControl(), "BackUpLookup");
    kit.clearBoxes();

    // With a backup path chosen and edits spread over pages 1 to 3, only the owner page is left
    // unfilled.
    tab(1);
    chosenFolder = outside.path() + "/Safe";
    kit.press(kWnd, "BackUpLookup");
    kit.replaceText(kWnd, "TabName3", "Office");
    kit.tab(kWnd);
    tab(2);
    kit.choose(kWnd, "BrowseStyle", "Centered");
    tab(3);
    kit.choose(kWnd, "StartOption", "M");
    kit.choose(kWnd, "CalendarOption", "3");
    kit.choose(kWnd, "LogOption", "N");
    // A folder typed without a closing separator stays that folder.
    const QString notes = outside.filePath("Notes");
    // The folder must exist, because Save refuses a daily-notes folder that does not.
    ASSERT_TRUE(QDir().mkpath(notes));
    kit.replaceText(kWnd, "DailyNotes", notes);
    kit.tab(kWnd);
    EXPECT_EQ(kit.text(kWnd, "DailyNotes"), notes);
    // The printer stub answers with a name, which the printer button puts into its field.
    chosenPrinter = "Office-Laser";
    kit.press(kWnd, "DefaultPrinterButton");
    EXPECT_EQ(kit.text(kWnd, "DefaultPrinter"), "Office-Laser");
    // A value is typed first, so the cancelled dialog below has something to clear.
    kit.replaceText(kWnd, "TelefaxDevice", "OldFax");
    kit.tab(kWnd);
    chosenPrinter.reset();  // a cancelled printer dialog clears the field
    kit.press(kWnd, "TelefaxButton");
    EXPECT_EQ(kit.text(kWnd, "TelefaxDevice"), "");

    // Every owner field but the country: one message, "Finland", still open.
    fillOwner(false);
    // Save with the country blank; the check below finds the window has put its default there.
    kit.press(kWnd, "Save");
    ASSERT_TRUE(kit.isOpen(kWnd));
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "You have to fill in the Personal Information fields!");
    EXPECT_EQ(kit.text(kWnd, "Country"), "Finland");
    EXPECT_EQ(kit.window(kWnd).window().focusedControl(), "Country");
    // The refused Save writes neither the settings file nor the owner profile, and the change flag
    // stays zero.
    EXPECT_FALSE(QFile::exists(kit.ini()));
    EXPECT_FALSE(ownerProfileExists());
    EXPECT_EQ(ConfigChanged, 0);

    // The same Save now passes, the window having filled the country.
    kit.press(kWnd, "Save");
    EXPECT_FALSE(kit.isOpen(kWnd));
    // The count stays at the one message from the refused Save, so the passing Save adds none.
    EXPECT_EQ(kit.boxes().size(), 1u);

    // What was changed is written, and so is a default the window showed
    // for a blank setting: what it shows is what it saves.
    const QString backup = outside.path() + "/Safe/VendBack";
    // Each triple is a section, a key and the saved text. A default the window showed is saved as
    // if typed, and the cleared fax field reads back as the missing-key marker.
    const std::tuple<const char*, const char*, QString> keys[] = {
        {"Paths", "BackUp_Path", backup},
        {"Paths", "HourBell", kit.folder("HourBell.wav")},
        {"Paths", "Daily_Notes", notes},
        {"Main", "Calendar", "3"},
        {"Main", "Start_In_Tray", "0"},
        {"Main", "Start_Maximized", "1"},
        {"Main", "Log_Activity", "N"},
        {"Main", "Date", QString::number(dayNumber(2001, 1, 1))},
        {"Main", "WallPaper", kit.folder("Tarn-Vel.gif")},
        {"Main", "BrWallPaper", kit.folder("Browse_Bgr.gif")},
        {"Main", "BrWallPaperStyle", "Centered"},
        {"Main", "TbWallpaper", kit.folder("ToolBar_Bgr.gif")},
        {"Main", "DefaultPrinter", "Office-Laser"},
        {"Main", "TelefaxDevice", "<none>"},
        {"ProgramsWnd", "TabName3", "Office"},
        {"ProgramsWnd", "TabName1", "Programs 001-020"},
    };
    for (const auto& [section, key, want] : keys)
        EXPECT_EQ(ini(section, key), want) << section << " " << key;

    // The profile holds the typed fields and the default country the window supplied.
    const OwnerProfile p = readOwnerProfile();
    EXPECT_EQ(p.FirstName, "Anna");
    EXPECT_EQ(p.EMail, "anna@example.org");
    EXPECT_EQ(p.Country, "Finland");
    EXPECT_FALSE(p.incomplete());

    // Save also copies the settings into the process globals, so the rest of the program sees them
    // without rereading the file.
    EXPECT_EQ(ConfigChanged, 1);
    EXPECT_EQ(Start_Maximized, 1);
    EXPECT_EQ(Start_In_Tray, 0);
    EXPECT_EQ(GOpenCalendar, 3);
    EXPECT_EQ(BrWallPaper, kit.folder("Browse_Bgr.gif"));
    EXPECT_EQ(BrWallPaperStyle, "Centered");
    EXPECT_EQ(WdWallPaper, kit.folder("Window_Bgr.jpg"));
    EXPECT_EQ(WdWallPaperStyle, "Stretched");
    EXPECT_EQ(HourBell, kit.folder("HourBell.wav"));  // the chimes ring
    EXPECT_EQ(Daily_Notes, notes);
    EXPECT_EQ(ActivityLogName, "Vendrolix.log");
    // Save makes both backup set folders, #1 and #2, beside the chosen path.
    EXPECT_TRUE(QDir(backup + "#1").exists());
    EXPECT_TRUE(QDir(backup + "#2").exists());

    // "None" still logs the change, into "Vendrolix.log" of the notes folder.
    QFile log(QDir(notes).filePath("Vendrolix.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The log opens with the date line and a blank line, each ended by carriage return and line
    // feed. It then holds the change line with the program folder and the current user.
    EXPECT_TRUE(text.startsWith(DateLine + "\r\n\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(" Configuration (" + kit.folder() + ") Changed by anna\r\n")) << text.toStdString();
}

// Saving unchanged writes what the window showed in place of blank
// settings (the bells, the tab names, the wallpapers with their styles, a
// "0" log option shown as "N") and keeps what was stored; a second
// unchanged Save then leaves the file as it was, byte for byte.
TEST_F(Configure, SavingUnchangedSavesWhatTheWindowShowedAndThenNothingMore)
{
    // The stored settings include blank values, a "0" log option, a toolbar image with a blank
    // style, and a browse style without its image.
    const std::tuple<const char*, const char*, const char*> stored[] = {
        {"Paths", "HourBell", ""},
        {"Paths", "Daily_Notes", ""},
        {"Main", "Date", "0"},
        {"Main", "Log_Activity", "0"},
        {"Main", "WallPaper", ""},
        {"Main", "WallPaperStyle", ""},
        {"Main", "TbWallPaper", "/img/bar.gif"},
        {"Main", "TbWallPaperStyle", ""},  // a stored image keeps its blank style
        {"Main", "BrWallPaperStyle", "Centered"},
        {"ProgramsWnd", "TabName2", ""},
    };
    for (const auto& [section, key, value] : stored)
        ASSERT_TRUE(writeIni(kit.ini(), section, key, value));
    ASSERT_TRUE(writeIni(kit.ini(), "Paths", "BackUp_Path", outside.filePath("VendBack")));
    OwnerProfile p;
    // A complete owner profile means Save needs no owner input and shows no message.
    p.FirstName = "Anna", p.LastName = "Berg", p.Street = "Main Street 1", p.ZipCode = "00100";
    p.City = "Helsinki", p.Country = "Sweden", p.EMail = "anna@example.org";
    ASSERT_TRUE(writeOwnerProfile(p));
    Log_Activity = "0";

    open();
    kit.wait(1000);  // a tick shows the log option "0" as "N"
    kit.press(kWnd, "Save");
    ASSERT_FALSE(kit.isOpen(kWnd));
    EXPECT_TRUE(kit.boxes().empty());
    // What the window showed is what gets saved. Blank images and tab names take their defaults,
    // the blank notes path becomes the program folder, and a stored image keeps its blank style.
    const std::tuple<const char*, const char*, QString> saved[] = {
        {"Paths", "HourBell", kit.folder("HourBell.wav")},
        {"Paths", "QuarterBell", kit.folder("QrtrBell.wav")},
        {"Paths", "Daily_Notes", kit.folder()},
        {"Main", "Date", QString::number(dayNumber(2001, 1, 1))},
        {"Main", "Log_Activity", "N"},
        {"Main", "WallPaper", kit.folder("Tarn-Vel.gif")},  // what the frame wears
        {"Main", "WallPaperStyle", "Tiled"},
        {"Main", "TbWallPaper", "/img/bar.gif"},
        {"Main", "TbWallPaperStyle", ""},
        {"Main", "BrWallPaper", kit.folder("Browse_Bgr.gif")},
        {"Main", "BrWallPaperStyle", "Tiled"},  // a style without its image was never shown
        {"ProgramsWnd", "TabName2", "Programs 021-040"},
        {"ProgramsWnd", "TabName5", "Programs 081-100"},
    };
    for (const auto& [section, key, want] : saved)
        EXPECT_EQ(ini(section, key), want) << key;
    EXPECT_EQ(ConfigChanged, 1);
    EXPECT_EQ(HourBell, kit.folder("HourBell.wav"));
    EXPECT_EQ(AlertSound, kit.folder("AlertSnd.wav"));
    EXPECT_EQ(WdWallPaper, kit.folder("Window_Bgr.jpg"));
    EXPECT_EQ(Daily_Notes, kit.folder());

    // The bytes after the first Save are kept, so a second unchanged Save can be compared with
    // them.
    QFile file(kit.ini());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    open();
    kit.press(kWnd, "Save");
    ASSERT_FALSE(kit.isOpen(kWnd));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as text, so any difference prints readably.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8(before));
}

// Two copies on one folder: what another copy saved while this window was
// open stays, unless the person changed that same setting here; the
// globals follow the file.
TEST_F(Configure, SavingKeepsWhatAnotherCopySavedMeanwhile)
{
    ASSERT_TRUE(writeIni(kit.ini(), "Paths", "BackUp_Path", outside.filePath("VendBack")));
    ASSERT_TRUE(writeIni(kit.ini(), "Paths", "HourBell", "/snd/mine.wav"));
    ASSERT_TRUE(writeIni(kit.ini(), "Main", "Calendar", "1"));
    OwnerProfile p;
    p.FirstName = "Anna", p.LastName = "Berg", p.Street = "Main Street 1", p.ZipCode = "00100";
    p.City = "Helsinki", p.Country = "Sweden", p.EMail = "anna@example.org";
    ASSERT_TRUE(writeOwnerProfile(p));
    // The global matches the stored bell, as it would after startup read the file.
    HourBell = "/snd/mine.wav";
    open();

    // The other copy saves its configuration.
    const std::tuple<const char*, const char*, const char*> theirs[] = {
        {"Paths", "HourBell", "/snd/theirs.wav"},  {"Paths", "HalfBell", "/snd/half.wav"},
        {"Main", "Calendar", "3"},                 {"Main", "Start_Maximized", "1"},
        {"Main", "WallPaper", "/img/theirs.gif"},  {"Main", "WallPaperStyle", "Centered"},
        {"ProgramsWnd", "TabName2", "Theirs"},     {"ProgramsWnd", "TabName3", "Both"},
    };
    // Writing straight into the file while the window is open plays the part of the other copy's
    // Save.
    for (const auto& [section, key, value] : theirs)
        ASSERT_TRUE(writeIni(kit.ini(), section, key, value));
    // The other copy also changes the owner's city in the profile.
    p.City = "Espoo";
    ASSERT_TRUE(writeOwnerProfile(p));

    // TabName3 is changed here as well as by the other copy; TabName1 and the telephone are
    // changed only here.
    tab(1);
    kit.replaceText(kWnd, "TabName1", "Mine");
    kit.tab(kWnd);
    kit.replaceText(kWnd, "TabName3", "Here");
    kit.tab(kWnd);
    tab(4);
    kit.replaceText(kWnd, "Telephone", "555");
    kit.tab(kWnd);
    kit.press(kWnd, "Save");
    ASSERT_FALSE(kit.isOpen(kWnd));

    // Keys changed only elsewhere keep the other copy's values, and keys changed only here take
    // this window's values.
    const std::tuple<const char*, const char*, QString> want[] = {
        {"Paths", "HourBell", "/snd/theirs.wav"},  {"Paths", "HalfBell", "/snd/half.wav"},
        {"Main", "Calendar", "3"},                 {"Main", "Start_Maximized", "1"},
        {"Main", "WallPaper", "/img/theirs.gif"},  {"Main", "WallPaperStyle", "Centered"},
        {"ProgramsWnd", "TabName2", "Theirs"},     {"ProgramsWnd", "TabName1", "Mine"},
        {"ProgramsWnd", "TabName3", "Here"},  // changed in both: the last Save's
    };
    for (const auto& [section, key, value] : want)
        EXPECT_EQ(ini(section, key), value) << key;
    // The owner profile merges the same way: the other copy's city, this window's telephone.
    const OwnerProfile q = readOwnerProfile();
    EXPECT_EQ(q.City, "Espoo");
    EXPECT_EQ(q.Telephone, "555");
    // The globals follow the merged file, not the values the window opened with.
    EXPECT_EQ(HourBell, "/snd/theirs.wav");
    EXPECT_EQ(GOpenCalendar, 3);
    EXPECT_EQ(Start_Maximized, 1);
}

// A path field holds any path the file system does: a program folder of
// 234 characters is saved as the daily-notes folder, and a typed path of
// 4,095 characters is taken whole.
TEST_F(Configure, LongPathsAreSavedWhole)
{
    // Adds segments of up to 60 letters, and the last one is cut so the path ends at exactly 234
    // characters. For example, from 200 characters, min(60, 33) gives a slash and 33 letters,
    // reaching 234.
    QString deep = outside.path();
    while (deep.size() < 234)
        deep += "/" + QString(std::min<qsizetype>(60, 234 - deep.size() - 1), u'd');
    ASSERT_EQ(deep.size(), 234);
    ASSERT_TRUE(QDir().mkpath(deep));
    // The program folder global is pointed at the deep path so the defaults derive from it; the
    // old value is put back after the first Save.
    const QString saved = Program_Path;
    Program_Path = deep;
    // The settings file lives in the program folder, so the deep folder gets its own file with a
    // backup path before opening.
    const QString deepIni = deep + "/Vendrolix.ini";
    ASSERT_TRUE(writeIni(deepIni, "Paths", "BackUp_Path", outside.filePath("VendBack")));
    open();
    // The daily-notes default is the program folder itself.
    EXPECT_EQ(kit.text(kWnd, "DailyNotes"), deep);
    fillOwner(true);
    kit.press(kWnd, "Save");
    EXPECT_FALSE(kit.isOpen(kWnd)) << (kit.boxes().empty() ? "" : kit.boxes()[0].text.toStdString());
    EXPECT_EQ(readIni(deepIni, "Paths", "Daily_Notes", {}), deep);
    EXPECT_EQ(readIni(deepIni, "Paths", "HourBell", {}), deep + "/HourBell.wav");
    Program_Path = saved;

    open();
    // A slash and 4,094 letters make 4,095 characters.
    const QString longest = "/" + QString(4094, u'x');
    // Each path field must allow at least 4,095 characters, so the typed path is not cut.
    for (const char* field : {"DailyNotes", "ChatFileName", "LogoFile", "HourBell", "BackUpPath", "WindowImage"})
        EXPECT_GE(kit.control(kWnd, field).as<QLineEdit>()->maxLength(), 4095) << field;
    tab(3);
    kit.replaceText(kWnd, "LogoFile", longest);
    kit.tab(kWnd);
    EXPECT_EQ(kit.text(kWnd, "LogoFile"), longest);
}

TEST_F(Configure, ATypedBackupPathInsideTheProgramFolderOrRelativeIsRefusedOnSave)
{
    open();
    fillOwner(true);
    // A relative name, the program folder and a folder inside it. Each is refused on Save, with
    // the field emptied and no settings file written.
    for (const QString& typed : {QStringLiteral("mybackup"), kit.folder(), kit.folder("VendBack")}) {
        kit.clearBoxes();
        tab(1);
        kit.replaceText(kWnd, "BackUpPath", typed);
        kit.tab(kWnd);
        kit.press(kWnd, "Save");
        ASSERT_TRUE(kit.isOpen(kWnd)) << typed.toStdString();
        ASSERT_EQ(kit.boxes().size(), 1u) << typed.toStdString();
        EXPECT_EQ(kit.boxes()[0].text, "Backup Path may NOT be a Subdirectory of Vendrolix Main Directory!");
        EXPECT_EQ(kit.text(kWnd, "BackUpPath"), "");
        EXPECT_FALSE(QFile::exists(kit.ini()));
    }
    // The refused relative path made no set folder under the program folder.
    EXPECT_FALSE(QDir(kit.folder("mybackup#1")).exists());
    tab(1);
    kit.replaceText(kWnd, "BackUpPath", outside.filePath("VendBack"));
    kit.tab(kWnd);
    kit.press(kWnd, "Save");
    EXPECT_FALSE(kit.isOpen(kWnd));
    EXPECT_EQ(ini("Paths", "BackUp_Path"), outside.filePath("VendBack"));
}

TEST_F(Configure, SaveStaysOpenWithTheEditsWhenTheSettingsCannotBeWritten)
{
    // A folder standing at the settings file's path makes writing the file fail.
    ASSERT_TRUE(QDir().mkpath(kit.ini()));  // a folder where the settings file should be
    open();
    tab(1);
    chosenFolder = outside.path();
    kit.press(kWnd, "BackUpLookup");
    kit.replaceText(kWnd, "TabName1", "Mine");
    kit.tab(kWnd);
    fillOwner(true);
    kit.press(kWnd, "Save");
    ASSERT_TRUE(kit.isOpen(kWnd)) << "the edits would be lost";
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_TRUE(kit.boxes()[0].text.startsWith("The settings could not be written to " + kit.ini()))
        << kit.boxes()[0].text.toStdString();
    EXPECT_EQ(kit.text(kWnd, "TabName1"), "Mine");
    // The failed write makes no backup set folder either, so nothing is half saved.
    EXPECT_FALSE(QDir(outside.path() + "/VendBack#1").exists());
    // Once the file can be written, the same Save goes through.
    ASSERT_TRUE(QDir().rmdir(kit.ini()));
    kit.press(kWnd, "Save");
    EXPECT_FALSE(kit.isOpen(kWnd));
    EXPECT_EQ(ini("ProgramsWnd", "TabName1"), "Mine");
}

// A daily-notes folder that does not exist is refused on Save with its
// name, nothing written, the cursor in the field; once it exists the same
// Save goes through and the log line lands there.
TEST_F(Configure, ADailyNotesFolderThatDoesNotExistIsRefusedOnSave)
{
    writeIni(kit.ini(), "Paths", "BackUp_Path", outside.path() + "/VendBack");
    open();
    fillOwner(true);
    tab(3);
    // Logging is switched on, so a passing Save must write its log line into the notes folder.
    kit.choose(kWnd, "LogOption", "C");
    const QString notes = outside.filePath("Notes");
    kit.replaceText(kWnd, "DailyNotes", notes);
    kit.tab(kWnd);
    kit.press(kWnd, "Save");
    ASSERT_TRUE(kit.isOpen(kWnd));
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "The \"Daily Notes Path:\" folder " + notes
                                       + " does not exist.\nThe activity log is written there: choose a folder that "
                                         "exists with the button beside it, or create the folder first.");
    EXPECT_EQ(kit.boxes()[0].caption, "Error!");
    EXPECT_EQ(kit.window(kWnd).window().focusedControl(), "DailyNotes");
    // The missing-key marker shows that no notes path was stored.
    EXPECT_EQ(ini("Paths", "Daily_Notes"), "<none>");
    EXPECT_EQ(ConfigChanged, 0);
    EXPECT_FALSE(ownerProfileExists());
    EXPECT_FALSE(QDir(notes).exists());  // nothing is made of a mistyped path

    ASSERT_TRUE(QDir().mkpath(notes));
    kit.press(kWnd, "Save");
    EXPECT_FALSE(kit.isOpen(kWnd));
    // The one box is still the earlier refusal; the passing Save adds none.
    EXPECT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(ini("Paths", "Daily_Notes"), notes);
    // The log file takes the name held in the global and is written into the notes folder.
    EXPECT_TRUE(QFile::exists(QDir(notes).filePath(ActivityLogName)));
}

TEST_F(Configure, WithoutALogOptionNothingIsLogged)
{
    writeIni(kit.ini(), "Paths", "BackUp_Path", outside.path() + "/VendBack");
    open();
    fillOwner(true);
    // The log option left blank by the constructor means no log is written; the profile takes the
    // typed country.
    kit.press(kWnd, "Save");
    ASSERT_FALSE(kit.isOpen(kWnd));
    EXPECT_EQ(readOwnerProfile().Country, "Sweden");
    EXPECT_FALSE(QFile::exists(kit.folder("Vendrolix.log")));
    // Save still makes the backup sets beside the path.
    EXPECT_TRUE(QDir(outside.path() + "/VendBack#2").exists());
}

TEST_F(Configure, CancelWritesNothing)
{
    open();
    // A chosen backup path, a tab name and the owner fields are all edited before Cancel.
    chosenFolder = outside.path();
    kit.press(kWnd, "BackUpLookup");
    kit.replaceText(kWnd, "TabName1", "Mine");
    kit.tab(kWnd);
    fillOwner(true);
    kit.press(kWnd, "Cancel");
    EXPECT_FALSE(kit.isOpen(kWnd));
    EXPECT_FALSE(QFile::exists(kit.ini()));
    EXPECT_FALSE(ownerProfileExists());
    EXPECT_FALSE(QDir(outside.path() + "/VendBack#1").exists());
    EXPECT_EQ(ConfigChanged, 0);
    // The bell global stays as the constructor left it, since only Save copies settings into the
    // globals.
    EXPECT_TRUE(HourBell.isEmpty());
}

TEST_F(Configure, WindowWallpaperTestShowsItThenDressesTheWindow)
{
    open();
    tab(2);
    const QString image = outside.filePath("mine.jpg");
    kit.replaceText(kWnd, "WindowImage", image);
    kit.tab(kWnd);
    kit.choose(kWnd, "WindowStyle", "Tiled");
    // The test button opens a second window wearing the typed image in the chosen style.
    kit.press(kWnd, "WindowTest");
    ASSERT_TRUE(kit.isOpen("WallpaperTestWd"));
    Window& test = kit.window("WallpaperTestWd").window();
    EXPECT_EQ(test.title(), "Test Wallpaper");
    EXPECT_EQ(test.wallpaper(), image);
    EXPECT_TRUE(test.tiled());
    EXPECT_EQ(kit.window(kWnd).window().wallpaper(), kit.folder("Window_Bgr.jpg"));  // not before it closes
    kit.press("WallpaperTestWd", "Close");
    EXPECT_FALSE(kit.isOpen("WallpaperTestWd"));
    // Closing the test window applies the image and style to the configuration window itself.
    EXPECT_EQ(kit.window(kWnd).window().wallpaper(), image);
    EXPECT_TRUE(kit.window(kWnd).window().tiled());
    EXPECT_FALSE(kit.window(kWnd).window().stretched());
}

} // namespace


// Every tab shows its texts whole at the window's own size: the wallpaper
// styles, the log options and the longest log name among them.
TEST_F(Configure, EveryTabShowsItsTextsWhole)
{
    // The "D" log option together with a long log name puts the longest text on the log page.
    Log_Activity = "D";
    ActivityLogName = "Vendrolix Activity Log 2026-12-09 Wednesday.log";
    open();
    QWidget& w = kit.window(kWnd).window();
    auto* sheet = w.findChild<QTabWidget*>();
    ASSERT_NE(sheet, nullptr);
    // Pages are visited by number from 1 to the sheet's count. After each switch the kit settles,
    // so layout is done before clippedTexts lists any cut text.
    for (int n = 1; n <= sheet->count(); ++n) {
        tab(n);
        kit.settle();
        const QJsonArray cut = clippedTexts(&w);
        EXPECT_TRUE(cut.isEmpty()) << "tab " << n << ": " << QJsonDocument(cut).toJson(QJsonDocument::Compact).toStdString();
    }
}
