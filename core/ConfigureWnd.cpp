// "Configure Vendrolix": edits working copies of the settings and the owner
// profile, and writes them all to the settings file in one go on Save.
#include "core/ConfigureWnd.h"

#include "core/BackUpWnd.h"

#include "core/ActivityLog.h"
#include "core/DateHelpers.h"
#include "core/FrameSettings.h"
#include "core/Globals.h"
#include "core/OwnerProfile.h"
#include "platform/Clock.h"
#include "platform/DateField.h"
#include "platform/DateTime.h"
#include "platform/ErrorReporter.h"
#include "platform/FileDialogs.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/PrivateFiles.h"
#include "platform/SettingsFile.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <map>

namespace ven {

namespace {

// A path field holds any path the file system does.
constexpr const char* kPathPicture = "s4095";

// The lookup dialog of each sound row offers wav files only.
const QString kWavFilter = QStringLiteral("Wav-Files (*.wav)");
// The wallpaper lookups' filter. The logo lookup passes its own filter with the same three kinds
// in another order.
const QString kImageFilter = QStringLiteral("Image Files (*.bmp *.gif *.jpg)");

// The four sound rows of the first tab.
struct SoundRow {
    // The entry control's name doubles as the [Paths] key: settings() writes the sound under it,
    // and applySaved reads the global back from the saved map by it.
    const char* entry;
    const char* prompt;
    const char* lookup;
    const char* test;
    // The process-wide setting the row edits: setUp copies it into sound_, and applySaved
    // overwrites it with the value the file holds after Save.
    QString* global;
    const char* defaultFile;  // in the program folder, for a blank setting
    // Only accepted() reads it: accepting a bell entry that is not blank moves Sound_Path to its
    // folder. The alert sound's row leaves Sound_Path alone.
    bool acceptSetsPath;      // accepting the entry moves Sound_Path to its folder
};
// Each row gives four controls, 16 units apart from y 22 (22, 38, 54, 70), and one slot of sound_.
// The order here is the order in which settings() writes them.
const SoundRow kSounds[] = {
    {"HourBell", "On the Hour Bell:", "HourBellLookup", "HourBellTest", &HourBell, "HourBell.wav", true},
    {"HalfBell", "Half Hour Bell:", "HalfBellLookup", "HalfBellTest", &HalfBell, "HalfBell.wav", true},
    {"QuarterBell", "Quarter Hour Bell:", "QuarterBellLookup", "QuarterBellTest", &QuarterBell, "QrtrBell.wav", true},
    {"AlertSound", "Alert Sound:", "AlertSoundLookup", "AlertSoundTest", &AlertSound, "AlertSnd.wav", false},
};

// A "Start Programs" tab name: its entry name is also its key in [ProgramsWnd], and defaultName
// replaces a blank name at setUp.
struct TabNameRow {
    const char* entry;
    const char* prompt;
    const char* defaultName;
};
// Five rows, 11 units apart from y 100, all inside the "Start Programs" group, which spans y 88 to
// 160.
const TabNameRow kTabNames[] = {
    {"TabName1", "Tab 1 Name:", "Programs 001-020"}, {"TabName2", "Tab 2 Name:", "Programs 021-040"},
    {"TabName3", "Tab 3 Name:", "Programs 041-060"}, {"TabName4", "Tab 4 Name:", "Programs 061-080"},
    {"TabName5", "Tab 5 Name:", "Programs 081-100"},
};

// The five wallpaper rows: [Main] key (its style key adds "Style"), the
// controls and the image and style shown for a blank setting. The frame and
// its toolbar show what they wear without a setting, so that saving what is
// shown leaves them as they are.
struct WallpaperRow {
    // The [Main] key of the image. settings() writes the style under this key plus "Style", and
    // opened() reads both the same way.
    const char* key;
    const char* prompt;
    const char* image;
    const char* style;
    // The names of the three radios under the style option, in the order of kStyleValues, whose
    // values they store.
    std::array<const char*, 3> radios;  // Stretched, Tiled, Centered
    const char* lookup;
    const char* test;
    const char* title;
    const char* defaultImage;
    const char* defaultStyle;
    // Only a typed row gets an Entry. The others get a String, so their image changes only through
    // the lookup dialog.
    bool typed;  // an entry; the others only show the image's name
};
// The order must match the enum below: image_, style_ and applySaved's rowGlobals are indexed by
// those names.
const WallpaperRow kWallpapers[] = {
    {"Wallpaper", "Main Frame Wallpaper:", "FrameImage", "FrameStyle", {"FrameStretched", "FrameTiled", "FrameCentered"},
     "FrameLookup", "FrameTest", "Lookup Main Frame Wallpaper Image", "Tarn-Vel.gif", "Tiled", false},
    {"BrWallpaper", "Browse Wallpaper:", "BrowseImage", "BrowseStyle", {"BrowseStretched", "BrowseTiled", "BrowseCentered"},
     "BrowseLookup", "BrowseTest", "Lookup Browse Wallpaper Image", "Browse_Bgr.gif", "Tiled", false},
    {"FrWallpaper", "Forms Wallpaper:", "FormImage", "FormStyle", {"FormStretched", "FormTiled", "FormCentered"},
     "FormLookup", "FormTest", "Lookup Forms Wallpaper Image", "Form_Bgr.gif", "Tiled", false},
    {"TbWallpaper", "Toolbar Wallpaper:", "ToolbarImage", "ToolbarStyle",
     {"ToolbarStretched", "ToolbarTiled", "ToolbarCentered"}, "ToolbarLookup", "ToolbarTest",
     "Lookup Toolbar Wallpaper Image", "ToolBar_Bgr.gif", "Tiled", false},
    {"WdWallpaper", "Window Wallpaper:", "WindowImage", "WindowStyle", {"WindowStretched", "WindowTiled", "WindowCentered"},
     "WindowLookup", "WindowTest", "Window Wallpaper Images", "Window_Bgr.jpg", "Stretched", true},
};
// Indexes into kWallpapers; kWallpaperRows (5) is the row count and the size of image_ and style_.
enum { kFrameRow, kBrowseRow, kFormRow, kToolbarRow, kWindowRow, kWallpaperRows };
// Radio i under a style option stores kStyleValues[i] into style_, so the saved style is one of
// these words.
const char* const kStyleValues[] = {"Stretched", "Tiled", "Centered"};

// A Personal tab row. member points at the OwnerProfile field bound to the entry; picture and
// width shape the entry.
struct OwnerRow {
    const char* entry;
    const char* prompt;
    QString OwnerProfile::*member;
    const char* picture;
    int width;
};
// Eleven rows, 17 units apart from y 20. Each name in kMandatory must be an entry here, as
// checksPass dereferences its search result unchecked.
const OwnerRow kOwner[] = {
    {"FirstName", "First Name:", &OwnerProfile::FirstName, "s20", 90},
    {"LastName", "Last Name:", &OwnerProfile::LastName, "s20", 90},
    {"Telephone", "Telephone:", &OwnerProfile::Telephone, "s25", 110},
    {"Cellular", "Cellular:", &OwnerProfile::Cellular, "s25", 110},
    {"Fax", "Fax:", &OwnerProfile::Fax, "s25", 110},
    {"Street", "Street Address:", &OwnerProfile::Street, "s40", 170},
    {"ZipCode", "Zip Code:", &OwnerProfile::ZipCode, "s10", 50},
    {"City", "City:", &OwnerProfile::City, "s20", 90},
    {"Country", "Country:", &OwnerProfile::Country, "s20", 90},
    {"EMail", "E-Mail:", &OwnerProfile::EMail, "s80", 200},
    {"HomePage", "HomePage:", &OwnerProfile::HomePage, "s80", 200},
};
// The order in which Save checks the mandatory fields.
const char* const kMandatory[] = {"FirstName", "LastName", "Street", "ZipCode", "City", "Country", "EMail"};

// A radio under an Option control. value is what the option's bound string holds when this radio
// is chosen.
struct Choice {
    const char* name;
    const char* text;
    const char* value;
    int x;
    int w = 50;  // wide enough for its text at the window's font
};
// The values 0..3 match the clamp that setUp and applySaved put on the Calendar setting.
const Choice kCalendarChoices[] = {
    {"CalendarNo", " No", "0", 70}, {"CalendarAtStart", " at Start", "1", 110},
    {"CalendarWithAlarm", " with Alarm", "2", 160}, {"CalendarEveryHour", " every Hour", "3", 220}};
// "M", "T" and "N" are start_'s values: setUp derives start_ from the two start flags, and
// settings() splits it back into them.
const Choice kStartChoices[] = {
    {"StartMaximized", " Maximized", "M", 70, 54}, {"StartInTray", " In Tray", "T", 126, 42}, {"StartNormal", " Normal", "N", 168, 38}};
// The letter becomes Log_Activity. refreshLogName shows a stored "0" as "N", and settings() writes
// only the first letter.
const Choice kLogChoices[] = {{"LogNone", " None", "N", 12, 34},         {"LogContinuous", " Continuous", "C", 47, 54},
                              {"LogMonthly", " Monthly", "M", 102, 43},  {"LogWeekly", " Weekly", "W", 146, 41},
                              {"LogDaily", " Daily", "D", 188, 36}};

// The controls of the fixed rows of the "Miscellaneous" tab.
const ControlDef kMisc[] = {
    {.name = "CountdownPrompt", .kind = Kind::Prompt, .text = "Countdown:", .x = 8, .y = 22, .w = 44, .h = 10, .parent = "MiscTab"},
    {.name = "DatePrompt", .kind = Kind::Prompt, .text = "Date:", .x = 56, .y = 22, .w = 20, .h = 10, .parent = "MiscTab"},
    {.name = "CountdownDate", .kind = Kind::Spin, .x = 78, .y = 20, .w = 60, .h = 12, .parent = "MiscTab", .picture = "D06-B",
     .low = 36163, .high = 109212},
    {.name = "TimePrompt", .kind = Kind::Prompt, .text = "Time:", .x = 146, .y = 22, .w = 20, .h = 10, .parent = "MiscTab"},
    {.name = "CountdownTime", .kind = Kind::Spin, .x = 168, .y = 20, .w = 50, .h = 12, .parent = "MiscTab", .picture = "T01B",
     .low = 1, .high = 8640000, .step = 360000},
    {.name = "CalendarOption", .kind = Kind::Option, .text = "Open Calendar:", .x = 8, .y = 34, .w = 290, .h = 18, .parent = "MiscTab"},
    {.name = "StartOption", .kind = Kind::Option, .text = "Open Vendrolix:", .x = 8, .y = 54, .w = 198, .h = 18, .parent = "MiscTab"},
    {.name = "TimeDisplay", .kind = Kind::Check, .text = " Open RevoDodev at Start", .x = 205, .y = 58, .w = 96, .h = 10,
     .parent = "MiscTab"},
    {.name = "LogOption", .kind = Kind::Option, .text = "Log Activity:", .x = 8, .y = 74, .w = 220, .h = 18, .parent = "MiscTab"},
    // The longest log names take a row of their own.
    {.name = "LogFileName", .kind = Kind::String, .x = 72, .y = 94, .w = 226, .h = 10, .parent = "MiscTab"},
    {.name = "DefaultPrinterPrompt", .kind = Kind::Prompt, .text = "Default Printer:", .x = 8, .y = 108, .w = 62, .h = 10,
     .parent = "MiscTab"},
    {.name = "DefaultPrinter", .kind = Kind::Entry, .x = 72, .y = 106, .w = 140, .h = 12, .parent = "MiscTab", .picture = "s60"},
    {.name = "DefaultPrinterButton", .kind = Kind::Button, .text = "...", .x = 214, .y = 106, .w = 12, .h = 12, .parent = "MiscTab",
     .tip = "Choose Default Printer"},
    {.name = "TelefaxPrompt", .kind = Kind::Prompt, .text = "Telefax Device:", .x = 8, .y = 122, .w = 62, .h = 10,
     .parent = "MiscTab"},
    {.name = "TelefaxDevice", .kind = Kind::Entry, .x = 72, .y = 120, .w = 140, .h = 12, .parent = "MiscTab", .picture = "s60"},
    {.name = "TelefaxButton", .kind = Kind::Button, .text = "...", .x = 214, .y = 120, .w = 12, .h = 12, .parent = "MiscTab",
     .tip = "Choose Default Printer"},
    {.name = "LogoPrompt", .kind = Kind::Prompt, .text = "Logofile with Path:", .x = 8, .y = 136, .w = 62, .h = 10,
     .parent = "MiscTab"},
    {.name = "LogoFile", .kind = Kind::Entry, .x = 72, .y = 134, .w = 140, .h = 12, .parent = "MiscTab", .picture = kPathPicture},
    {.name = "LogoLookup", .kind = Kind::Button, .text = "...", .x = 214, .y = 134, .w = 12, .h = 12, .parent = "MiscTab",
     .tip = "Select a Logo File"},
    {.name = "Logo", .kind = Kind::Image, .x = 229, .y = 134, .w = 70, .h = 70, .parent = "MiscTab"},
    {.name = "DailyNotesPrompt", .kind = Kind::Prompt, .text = "Daily Notes Path:", .x = 8, .y = 150, .w = 62, .h = 10,
     .parent = "MiscTab"},
    {.name = "DailyNotes", .kind = Kind::Entry, .x = 72, .y = 148, .w = 140, .h = 12, .parent = "MiscTab", .picture = kPathPicture},
    {.name = "DailyNotesLookup", .kind = Kind::Button, .text = "...", .x = 214, .y = 148, .w = 12, .h = 12, .parent = "MiscTab",
     .tip = "Lookup Daily Notes Path"},
    {.name = "ChatPrompt", .kind = Kind::Prompt, .text = "Chat File Path:", .x = 8, .y = 164, .w = 62, .h = 10, .parent = "MiscTab"},
    {.name = "ChatFileName", .kind = Kind::Entry, .x = 72, .y = 162, .w = 140, .h = 12, .parent = "MiscTab", .picture = kPathPicture},
    {.name = "ChatLookup", .kind = Kind::Button, .text = "...", .x = 214, .y = 162, .w = 12, .h = 12, .parent = "MiscTab",
     .tip = "Lookup Chat File Path"},
};

// Appends one Radio per Choice in [first, last) under the Option named `option`, all on row y.
// Position and width come from each Choice.
void addChoices(std::vector<ControlDef>& c, const char* option, int y, const Choice* first, const Choice* last)
{
    for (const Choice* ch = first; ch != last; ++ch)
        c.push_back({.name = ch->name, .kind = Kind::Radio, .text = ch->text, .x = ch->x, .y = y, .w = ch->w, .h = 10,
                     .parent = option, .use = ch->value});
}

// Lays out the whole window once. The tabs are pushed as Sounds, Wallpapers, Miscellaneous and
// Personal. Counted from 1, the last two are the tabs that checksPass's chooseTab calls 3 and 4
// name.
WindowDef buildConfigureDef()
{
    // The 100 timer drives windowEvent's Timer branch, which keeps the log file name in step with
    // the log option.
    WindowDef d{.title = "Configure Vendrolix", .w = 355, .h = 220, .timer = 100, .controls = {}};
    auto& c = d.controls;
    c.push_back({.name = "Sheet", .kind = Kind::Sheet, .x = 2, .y = 2, .w = 302, .h = 216});
    c.push_back({.name = "SoundsTab", .kind = Kind::Tab, .text = "Sounds and Tab Names", .parent = "Sheet"});
    c.push_back({.name = "WallpapersTab", .kind = Kind::Tab, .text = "Wallpapers", .parent = "Sheet"});
    c.push_back({.name = "MiscTab", .kind = Kind::Tab, .text = "Miscellaneous", .parent = "Sheet"});
    c.push_back({.name = "PersonalTab", .kind = Kind::Tab, .text = "Personal", .parent = "Sheet"});

    // Sound rows start at 22. After four rows y is 86, just above the Start Programs group at 88.
    int y = 22;
    for (const SoundRow& s : kSounds) {
        c.push_back({.name = s.prompt, .kind = Kind::Prompt, .text = s.prompt, .x = 8, .y = y + 2, .w = 62, .h = 10,
                     .parent = "SoundsTab"});
        c.push_back({.name = s.entry, .kind = Kind::Entry, .x = 72, .y = y, .w = 170, .h = 12, .parent = "SoundsTab",
                     .picture = kPathPicture});
        c.push_back({.name = s.lookup, .kind = Kind::Button, .text = "...", .x = 244, .y = y, .w = 14, .h = 12,
                     .parent = "SoundsTab", .tip = "Select Wav-File"});
        c.push_back({.name = s.test, .kind = Kind::Button, .text = "Test", .x = 260, .y = y, .w = 30, .h = 12,
                     .parent = "SoundsTab"});
        y += 16;
    }
    c.push_back({.name = "StartPrograms", .kind = Kind::Group, .text = "Start Programs:", .x = 6, .y = 88, .w = 290, .h = 72,
                 .parent = "SoundsTab"});
    // Tab names run from y 100 to 144, each 11 units high, inside the group's 72 units.
    y = 100;
    for (const TabNameRow& t : kTabNames) {
        c.push_back({.name = t.prompt, .kind = Kind::Prompt, .text = t.prompt, .x = 12, .y = y + 1, .w = 44, .h = 10,
                     .parent = "SoundsTab"});
        c.push_back({.name = t.entry, .kind = Kind::Entry, .x = 58, .y = y, .w = 90, .h = 11, .parent = "SoundsTab",
                     .picture = "s19"});
        y += 11;
    }
    c.push_back({.name = "BackUpPrompt", .kind = Kind::Prompt, .text = "Back Up Path:", .x = 8, .y = 172, .w = 62, .h = 10,
                 .parent = "SoundsTab"});
    c.push_back({.name = "BackUpPath", .kind = Kind::Entry, .x = 72, .y = 170, .w = 170, .h = 12, .parent = "SoundsTab",
                 .picture = kPathPicture});
    c.push_back({.name = "BackUpLookup", .kind = Kind::Button, .text = "...", .x = 244, .y = 170, .w = 14, .h = 12,
                 .parent = "SoundsTab", .tip = "Select Backup Path"});

    // Wallpaper row i sits at 18 + 39 * i: 18, 57, 96, 135 and 174. Its image field is 10 lower,
    // and its style option 21 lower.
    y = 18;
    for (const WallpaperRow& w : kWallpapers) {
        c.push_back({.name = w.prompt, .kind = Kind::Prompt, .text = w.prompt, .x = 8, .y = y, .w = 90, .h = 10,
                     .parent = "WallpapersTab"});
        // A row that is not typed shows the image name as plain text.
        c.push_back({.name = w.image, .kind = w.typed ? Kind::Entry : Kind::String, .x = 8, .y = y + 10, .w = 230, .h = 11,
                     .parent = "WallpapersTab", .picture = kPathPicture});
        c.push_back({.name = w.lookup, .kind = Kind::Button, .text = "...", .x = 242, .y = y + 10, .w = 14, .h = 12,
                     .parent = "WallpapersTab", .tip = w.title});
        c.push_back({.name = w.style, .kind = Kind::Option, .text = "Wallpaper Style:", .x = 8, .y = y + 21, .w = 220, .h = 16,
                     .parent = "WallpapersTab"});
        // The radios sit at x 70, 122 and 174. Each is tied to its style option by parent and
        // stores its kStyleValues word.
        for (int i = 0; i < 3; ++i)
            c.push_back({.name = w.radios[i], .kind = Kind::Radio, .text = i == 0 ? " Stretched" : i == 1 ? " Tiled" : " Centered",
                         .x = 70 + 52 * i, .y = y + 25, .w = 50, .h = 10, .parent = w.style, .use = kStyleValues[i]});
        c.push_back({.name = w.test, .kind = Kind::Button, .text = "Test", .x = 242, .y = y + 24, .w = 30, .h = 12,
                     .parent = "WallpapersTab"});
        y += 39;
    }

    // The fixed Miscellaneous rows come first, so the Option controls exist before their radios.
    // Each radio row is 6 below its option (34/40, 54/60, 74/80).
    c.insert(c.end(), std::begin(kMisc), std::end(kMisc));
    addChoices(c, "CalendarOption", 40, std::begin(kCalendarChoices), std::end(kCalendarChoices));
    addChoices(c, "StartOption", 60, std::begin(kStartChoices), std::end(kStartChoices));
    addChoices(c, "LogOption", 80, std::begin(kLogChoices), std::end(kLogChoices));

    // Owner rows run from y 20 to 190, 17 apart, each entry as wide as its OwnerRow says.
    y = 20;
    for (const OwnerRow& o : kOwner) {
        c.push_back({.name = o.prompt, .kind = Kind::Prompt, .text = o.prompt, .x = 8, .y = y + 1, .w = 60, .h = 10,
                     .parent = "PersonalTab"});
        c.push_back({.name = o.entry, .kind = Kind::Entry, .x = 72, .y = y, .w = o.width, .h = 12, .parent = "PersonalTab",
                     .picture = o.picture});
        y += 17;
    }

    // The three buttons stand at x 307, right of the sheet, which ends at 304, so they show
    // whichever tab is open.
    c.push_back({.name = "Save", .kind = Kind::Button, .text = "&Save", .x = 307, .y = 20, .w = 45, .h = 40,
                 .tip = "Save Changes", .flags = Default});
    c.push_back({.name = "Help", .kind = Kind::Button, .text = "&Help", .x = 307, .y = 70, .w = 45, .h = 40,
                 .flags = HelpButton});
    c.push_back({.name = "Cancel", .kind = Kind::Button, .text = "&Cancel", .x = 307, .y = 120, .w = 45, .h = 40,
                 .tip = "Cancel Changes", .closes = RequestCancelled});
    return d;
}

// Built on the first call and kept for the program's life; every ConfigureWnd shares this one
// definition.
const WindowDef& configureDef()
{
    static const WindowDef d = buildConfigureDef();
    return d;
}

// Whitespace alone counts as blank, for every setting this window checks.
bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// The configuration window.
class ConfigureWnd : public WindowController {
public:
    // Only the definition is given here; the working copies are filled in setUp and opened().
    ConfigureWnd() : WindowController(QStringLiteral("ConfigureWnd"), configureDef()) {}

protected:
    // Fills the working copies from the settings file and the globals before bindAll ties them to
    // controls. Wallpapers, logo, backup path and owner profile follow in opened(), at the
    // OpenWindow event.
    bool setUp() override
    {
        setStockIcon("Save", QStyle::SP_DialogOkButton);
        setStockIcon("Cancel", QStyle::SP_DialogCancelButton);
        const QString ini = ProgramIni();
        // Any stored number outside 0..3 is pulled to the nearest end; -2 becomes 0 and 7 becomes
        // 3.
        calendar_ = uint8_t(std::clamp(readIniInt(ini, "Main", "Calendar", 0), 0, 3));
        timeDisplay_ = readIniInt(ini, "Main", "TimeDisplay", 0) ? 1 : 0;
        // A blank sound shows its default file in the program folder. As the file still holds the
        // blank, writeSettings then saves the shown path.
        for (size_t i = 0; i < std::size(kSounds); ++i) {
            sound_[i] = *kSounds[i].global;
            if (blank(sound_[i]))
                sound_[i] = inProgram(kSounds[i].defaultFile);
        }
        // The start flags are read into the globals here. With both flags set, start_ becomes "T":
        // the tray wins over maximized.
        Start_In_Tray = uint8_t(readIniInt(ini, "Main", "Start_In_Tray", 0));
        Start_Maximized = uint8_t(readIniInt(ini, "Main", "Start_Maximized", 0));
        start_ = Start_In_Tray ? "T" : Start_Maximized ? "M" : "N";
        // A zero date or time shows as the first day of 2001 and time 1, the countdown time spin's
        // low end.
        date_ = readIniInt(ini, "Main", "Date", 0);
        if (date_ == 0)
            date_ = dayNumber(2001, 1, 1);
        time_ = readIniInt(ini, "Main", "Time", 0);
        if (time_ == 0)
            time_ = 1;
        // A blank daily-notes path shows as the program folder, which is also what notesFolder
        // saves for a blank one.
        dailyNotes_ = readIni(ini, "Paths", "Daily_Notes", {});
        if (blank(dailyNotes_))
            dailyNotes_ = Program_Path;
        // The chat path is bound straight to the global, with no working copy. Edits reach it
        // before Save, and applySaved then sets it to the saved value.
        ChatFileName = readIni(ini, "Paths", "ChatFileName", {});
        log_ = Log_Activity;
        // "?" differs from every option, so the first tick runs refreshLogName, which turns a
        // stored "0" into "N". A blank option equals its empty lastLog_ and is left as it is.
        lastLog_ = blank(log_) ? QString() : QStringLiteral("?");  // the first tick settles a "0"
        logName_ = ActivityLogName;
        defaultPrinter_ = DefaultPrinter;
        telefax_ = TelefaxDevice;
        for (size_t i = 0; i < std::size(kTabNames); ++i) {
            tabName_[i] = readIni(CurrentIni(), "ProgramsWnd", QStringLiteral("TabName%1").arg(i + 1), {});
            if (blank(tabName_[i]))
                tabName_[i] = kTabNames[i].defaultName;
        }
        // Bound only after every working copy above is set. The date field's picker is attached to
        // the bound countdown spin.
        bindAll();
        DateField::attach(*this, QStringLiteral("CountdownDate"), QStringLiteral("Select Date"));
        return true;
    }

    // The base class handles the event first, so opened() runs on a window already shown.
    void windowEvent(Event e) override
    {
        WindowController::windowEvent(e);
        if (e == Event::OpenWindow)
            opened();
        else if (e == Event::Timer)
            refreshLogName();
    }

    // The row loops test every sound and wallpaper control. Names they handle also fail every test
    // of the chain below and so reach WindowController::accepted as well.
    void accepted(const QString& name) override
    {
        for (size_t i = 0; i < std::size(kSounds); ++i) {
            const SoundRow& s = kSounds[i];
            // Accepting a bell entry moves Sound_Path to that file's folder, so the next sound
            // lookup opens there.
            if (name == QLatin1String(s.entry) && s.acceptSetsPath && !blank(sound_[i]))
                Sound_Path = SplitPath(PathFolder, 0, sound_[i]);
            else if (name == QLatin1String(s.lookup))
                lookUpSound(i);
            else if (name == QLatin1String(s.test))
                play(sound_[i]);
        }
        for (int i = 0; i < kWallpaperRows; ++i) {
            if (name == QLatin1String(kWallpapers[i].lookup))
                lookUpWallpaper(i);
            else if (name == QLatin1String(kWallpapers[i].test))
                testWallpaper(i);
        }
        if (name == u"BackUpLookup")
            lookUpBackup();
        else if (name == u"DefaultPrinterButton")
            choosePrinterInto(defaultPrinter_, "DefaultPrinter");
        else if (name == u"TelefaxButton")
            choosePrinterInto(telefax_, "TelefaxDevice");
        else if (name == u"LogoFile")
            showLogo();
        else if (name == u"LogoLookup")
            lookUpLogo();
        else if (name == u"DailyNotes" && !blank(dailyNotes_)) {
            // A folder needs no closing separator: only a typed file's
            // name is cut off, leaving its folder.
            if (QFileInfo(dailyNotes_.trimmed()).isFile())
                dailyNotes_ = SplitPath(PathFolder, 0, dailyNotes_);
            // The entry is redisplayed so that it shows the folder cut from a typed file name.
            window().display(QStringLiteral("DailyNotes"));
        } else if (name == u"DailyNotesLookup")
            lookUpFolder(dailyNotes_, "DailyNotes", "Lookup Daily Notes Path");
        else if (name == u"ChatLookup")
            lookUpFolder(ChatFileName, "ChatFileName", "Lookup Chat File Path");
        else if (name == u"Save")
            save();
        else
            WindowController::accepted(name);
    }

    // File and folder dialogs may leave another current folder. Each lookup, and finally tearDown,
    // sets it back to the program folder.
    void tearDown() override { restoreFolder(); }

private:
    // A file of the program folder, for the defaults shown in place of blank settings.
    static QString inProgram(const char* name) { return joinPath(Program_Path, QString::fromUtf8(name)); }
    static void restoreFolder() { QDir::setCurrent(Program_Path); }

    // Only a control that is a QPushButton gets the stock icon; anything else is left unchanged.
    void setStockIcon(const char* button, QStyle::StandardPixmap icon)
    {
        if (auto* b = control(button).as<QPushButton>())
            b->setIcon(QApplication::style()->standardIcon(icon));
    }

    // Ties each control to its working copy. The owner entries go through the member pointers into
    // owner_, so owner_ holds the edits until Save.
    void bindAll()
    {
        Window& w = window();
        for (size_t i = 0; i < std::size(kSounds); ++i)
            w.bind(kSounds[i].entry, bindTo(sound_[i]));
        for (size_t i = 0; i < std::size(kTabNames); ++i)
            w.bind(kTabNames[i].entry, bindTo(tabName_[i]));
        for (int i = 0; i < kWallpaperRows; ++i) {
            w.bind(kWallpapers[i].image, bindTo(image_[i]));
            w.bind(kWallpapers[i].style, bindTo(style_[i]));
        }
        for (const OwnerRow& o : kOwner)
            w.bind(o.entry, bindTo(owner_.*o.member));
        w.bind("BackUpPath", bindTo(backup_));
        w.bind("CountdownDate", bindTo(date_));
        w.bind("CountdownTime", bindTo(time_));
        w.bind("CalendarOption", bindTo(calendar_));
        w.bind("StartOption", bindTo(start_));
        w.bind("TimeDisplay", bindTo(timeDisplay_));
        w.bind("LogOption", bindTo(log_));
        w.bind("LogFileName", bindTo(logName_));
        w.bind("DefaultPrinter", bindTo(defaultPrinter_));
        w.bind("TelefaxDevice", bindTo(telefax_));
        w.bind("LogoFile", bindTo(logo_));
        w.bind("DailyNotes", bindTo(dailyNotes_));
        w.bind("ChatFileName", bindTo(ChatFileName));
    }

    // owner_ is edited; openedOwner_ keeps the profile as read, and Save hands it to
    // writeOwnerProfile next to the edited one.
    void opened()
    {
        owner_ = openedOwner_ = readOwnerProfile();
        const QString ini = ProgramIni();
        logo_ = readIni(ini, "Paths", "LogoFileName", {});
        // A blank image shows the row's default image together with its default style, even when a
        // style was stored for it.
        for (int i = 0; i < kWallpaperRows; ++i) {
            const WallpaperRow& r = kWallpapers[i];
            image_[i] = readIni(ini, "Main", r.key, {});
            style_[i] = readIni(ini, "Main", QString::fromUtf8(r.key) + "Style", {});
            if (blank(image_[i])) {
                image_[i] = inProgram(r.defaultImage);
                style_[i] = r.defaultStyle;
            }
        }
        // The window wears its own row's wallpaper, so the window row's choice is seen at once.
        applyOwnWallpaper(image_[kWindowRow], style_[kWindowRow]);
        backup_ = readIni(ini, "Paths", "BackUp_Path", {});
        // A saved path is kept, unless the backup would refuse it or its
        // sets are gone: then this is where the person is sent to mend it.
        if (!blank(backup_) && !backupPathRefused(backup_) && QFileInfo(backup_.trimmed() + QStringLiteral("#1")).isDir()) {
            // A kept path is frozen. readBackTyped skips disabled entries, and checksPass checks
            // only an enabled entry's path.
            control("BackUpPath").disable();
            control("BackUpLookup").hide();
        }
        // The preview stays hidden unless showLogo can load the logo file.
        control("Logo").hide();
        showLogo();
        window().display();
        // What the window shows now, and what the file held under it: a
        // setting the user leaves as shown is saved as it was stored.
        opening_ = settings();
        // stored_[i] is what the file held for opening_[i]. writeSettings compares both lists by
        // index to tell the user's edits from another copy's.
        stored_.clear();
        for (const Setting& x : opening_)
            stored_.push_back(readIni(ini, x.section, x.key, {}));
    }

    // A blank image leaves the current wallpaper, but the style flags are always set. The update
    // repaints at once.
    void applyOwnWallpaper(const QString& image, const QString& style)
    {
        if (!blank(image))
            window().setWallpaper(image.trimmed());
        const WallpaperStyle s = wallpaperStyle(style);
        window().setWallpaperFlags(s.tiled, s.centered, s.stretched);
        window().QWidget::update();
    }

    // Shows the log file name that a changed log option gives.
    void refreshLogName()
    {
        // Runs on every tick but does nothing until the log option differs from the one last
        // shown.
        if (log_ == lastLog_)
            return;
        // The stored "0" is shown as "N" (None): the option then marks the None radio, and
        // settings() saves "N".
        if (log_ == u"0")
            log_ = QStringLiteral("N");
        lastLog_ = log_;
        // The name follows from the option and today's date, so the same option can name another
        // file on another day.
        logName_ = activityLogName(log_, clock().today());
        window().display(QStringLiteral("LogOption"));
        window().display(QStringLiteral("LogFileName"));
    }

    // Plays the file through the process-wide shell fields, which are all set before ShellExecute
    // reads them. A missing file only leaves its code in ShellResult.
    void play(const QString& file)
    {
        ShellOperation = QStringLiteral("Play");
        ShellFile = file;
        ShellParameters.clear();
        ShellDirectory.clear();
        ShellShowCmd = 0;
        ShellWindow = &window();
        ShellExecute();  // a missing file fails quietly; the result stays in ShellResult
    }

    // Unlike accepting, choosing a file here moves Sound_Path for every row, the alert sound's
    // included. An empty choice means the dialog was cancelled.
    void lookUpSound(size_t i)
    {
        const QString file = chooseFile(window().outer(), QStringLiteral("Select Wav-File"), Sound_Path, kWavFilter);
        if (file.isEmpty())
            return;
        sound_[i] = QDir::toNativeSeparators(file);
        Sound_Path = SplitPath(PathFolder, 0, sound_[i]);
        window().display(QString::fromUtf8(kSounds[i].entry));
    }

    // The dialog starts at the row's current image. Only the image changes; the style radios keep
    // their choice.
    void lookUpWallpaper(int i)
    {
        const WallpaperRow& r = kWallpapers[i];
        const QString file = chooseFile(window().outer(), QString::fromUtf8(r.title), image_[i], kImageFilter);
        if (file.isEmpty())
            return;
        image_[i] = QDir::toNativeSeparators(file);
        window().display(QString::fromUtf8(r.image));
    }

    // The style option is read back first, so a radio chosen but not yet accepted is tested. Image
    // and style are copied, so later edits do not reach the open test.
    void testWallpaper(int i)
    {
        window().update(QString::fromUtf8(kWallpapers[i].style));
        const QString image = image_[i], style = style_[i];
        QPointer<ConfigureWnd> self = this;
        // The QPointer lets the callback run after this window has gone. Only the window row
        // re-applies its wallpaper, the one this window itself wears.
        run(makeWallpaperTestWd(image, style), [self, i, image, style](uint8_t) {
            if (self && i == kWindowRow)
                self->applyOwnWallpaper(image, style);
        });
    }

    // The chosen folder gets a VendBack folder. For example, "D:\Save" becomes "D:\Save\VendBack",
    // and "D:\Save\VendBack\Old" is cut back to "D:\Save\VendBack", the name found at index 8.
    void lookUpBackup()
    {
        const QString chosen = chooseFolder(window().outer(), QStringLiteral("Select Backup Path"), backup_);
        if (chosen.isEmpty())
            return;
        const QString folder = QDir::toNativeSeparators(chosen);
        // The search is done on an upper-case copy, so "vendback" or "VENDBACK" is found as well.
        // The kept part keeps its own case.
        const QString upper = folder.toUpper();
        if (const qsizetype p = upper.indexOf(QLatin1String("VENDBACK")); p >= 0)
            backup_ = folder.left(p) + QStringLiteral("VendBack");
        else
            backup_ = joinPath(folder, QStringLiteral("VendBack"));
        // The chosen folder and the path made from it are both checked. A refused one is told and
        // clears backup_.
        if (backupPathRefused(folder) || backupPathRefused(backup_))
            refuseBackupPath();
        window().display(QStringLiteral("BackUpPath"));
        // The dialog may have changed the current folder; it goes back to the program folder.
        restoreFolder();
    }

    // target is the field itself, dailyNotes_ or the global ChatFileName, so a choice takes effect
    // without any copy.
    void lookUpFolder(QString& target, const char* entry, const char* title)
    {
        const QString chosen = chooseFolder(window().outer(), QString::fromUtf8(title), target);
        if (!chosen.isEmpty()) {
            target = QDir::toNativeSeparators(chosen);
            window().display(QString::fromUtf8(entry));
        }
        restoreFolder();
    }

    // The dialog always starts at the program folder's Tarn-Vel.gif, whatever logo is set. The
    // preview is refreshed even after a cancel.
    void lookUpLogo()
    {
        const QString file = chooseFile(window().outer(), QStringLiteral("Select a Logo File"), inProgram("Tarn-Vel.gif"),
                                        QStringLiteral("Image Files (*.bmp *.jpg *.gif)"));
        if (!file.isEmpty()) {
            logo_ = QDir::toNativeSeparators(file);
            window().display(QStringLiteral("LogoFile"));
        }
        showLogo();
    }

    // The logo preview, centred in its 70 x 70 box, when the file exists.
    void showLogo()
    {
        // Nothing happens for a blank path, a missing file or an image that does not load; the
        // preview keeps what it showed.
        const QFileInfo info(logo_.trimmed());
        QPixmap pm;
        if (blank(logo_) || !info.isFile() || !pm.load(info.filePath()))
            return;
        auto* label = control("Logo").as<QLabel>();
        label->setScaledContents(false);
        label->setAlignment(Qt::AlignCenter);
        // Scaled to the label's size with its aspect kept, then centred, so a wide logo leaves
        // bands above and below.
        label->setPixmap(pm.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        control("Logo").show();
    }

    // A dialog that returns no printer leaves the field empty.
    void choosePrinterInto(QString& field, const char* entry)
    {
        field = choosePrinter(window().outer(), QStringLiteral("Choose Default Printer")).value_or(QString());
        window().display(QString::fromUtf8(entry));
    }

    // Reads back what is typed but not yet accepted.
    void readBackTyped()
    {
        // Only bound, enabled Entry and Spin controls are read back. A disabled backup path keeps
        // its saved value.
        for (const QString& name : window().controlNames()) {
            const ControlDef* d = window().controlDef(name);
            if (window().isBound(name) && (d->kind == Kind::Entry || d->kind == Kind::Spin) && control(name).isEnabled())
                window().update(name);
        }
    }

    void refuseBackupPath()
    {
        messageBox(kBackupInProgram, QStringLiteral("Error!"), Icon::Stop);
        backup_.clear();
    }

    // The checks run in order: backup path, mandatory owner fields, then the daily-notes folder.
    // The first failure is told, its control is selected and Save stops.
    bool checksPass()
    {
        // A typed backup path meets the lookup's rule too; one saved
        // before is kept as it is.
        const bool refused = !blank(backup_) && control("BackUpPath").isEnabled() && backupPathRefused(backup_);
        // refuseBackupPath tells the user and clears backup_, so the blank branch below runs too,
        // without a second message.
        if (refused) {
            refuseBackupPath();
            window().display(QStringLiteral("BackUpPath"));
        }
        if (blank(backup_)) {
            if (!refused)  // a refused path was told already
                messageBox(QStringLiteral("The \"Back Up Path:\" is blank.|Choose the folder for the backups with "
                                          "the button beside it."),
                           QStringLiteral("Error!"), Icon::Exclamation);
            // Index 0 of the sheet is the Sounds tab, which holds the backup path.
            control("Sheet").as<QTabWidget>()->setCurrentIndex(0);
            control("BackUpLookup").select();
            return false;
        }
        // Fields are checked in kMandatory's order, so the user is sent to the first blank one.
        for (const char* name : kMandatory) {
            const OwnerRow& row = *std::find_if(std::begin(kOwner), std::end(kOwner),
                                                [name](const OwnerRow& o) { return qstrcmp(o.entry, name) == 0; });
            QString& value = owner_.*row.member;
            if (!blank(value))
                continue;
            messageBox(QStringLiteral("You have to fill in the Personal Information fields!"), QStringLiteral("Error!"),
                       Icon::Stop);
            // A blank Country is filled with "Finland" and shown, but this Save still stops. The
            // next Save passes that field.
            if (row.member == &OwnerProfile::Country) {
                value = QStringLiteral("Finland");
                window().display(QString::fromUtf8(name));
            }
            window().chooseTab(QStringLiteral("Sheet"), 4);
            control(name).select();
            return false;
        }
        return notesFolderUsable();
    }

    // Every log line goes into the daily-notes folder: one that does not
    // exist or cannot be written is refused here, before it is saved,
    // rather than failing every line afterwards.
    bool notesFolderUsable()
    {
        // A blank path means the program folder, as in notesFolder.
        const QString folder = notesFolder(dailyNotes_.trimmed());
        const QFileInfo info(folder);
        QString fault;
        if (!info.isDir())
            fault = QStringLiteral("does not exist");
        else if (!info.isWritable())
            fault = QStringLiteral("cannot be written");
        else
            return true;
        messageBox(QStringLiteral("The \"Daily Notes Path:\" folder %1 %2.|The activity log is written there: "
                                  "choose a folder that exists with the button beside it, or create the folder first.")
                       .arg(QDir::toNativeSeparators(folder), fault),
                   QStringLiteral("Error!"), Icon::Stop);
        window().chooseTab(QStringLiteral("Sheet"), 3);
        control("DailyNotes").select();
        return false;
    }

    // Typed values are read back and the log name refreshed before the checks, so Save sees
    // exactly what the window shows. Nothing is written unless every check passes.
    void save()
    {
        readBackTyped();
        refreshLogName();  // an option chosen since the last tick names its file too
        if (!checksPass())
            return;

        // The window stays open with the edits when the settings cannot be written.
        std::map<QString, QString> saved;
        // A write failure leaves the window open with all edits, and the globals unchanged.
        if (!writeSettings(settings(), saved))
            return;
        // The globals take the values the file holds after the write, which may be another copy's.
        applySaved(saved);
        ConfigChanged = 1;  // the frame reads the settings again
        // A set folder that cannot be made now is told by the backup run.
        makeFolders(backup_ + QStringLiteral("#1"));
        // Folder failures are not checked here; the backup run tells them.
        makeFolders(backup_ + QStringLiteral("#2"));
        // The settings are already written, so a failed profile write is only told and the window
        // still closes.
        if (!writeOwnerProfile(owner_, &openedOwner_))
            messageBox(QStringLiteral("The personal information could not be saved to ") + ownerProfileFile(),
                       QStringLiteral("Error!"), Icon::Stop);
        // Runs after applySaved, so the saved log option and notes folder decide whether and where
        // the line is written.
        logChange();
        close(RequestCompleted);
    }

    // The globals mirror the settings as saved: this window's values, or
    // another copy's where it saved one that this window left as shown.
    void applySaved(const std::map<QString, QString>& saved)
    {
        // A key missing from the map gives an empty text.
        const auto value = [&](const QString& key) {
            const auto it = saved.find(key);
            return it == saved.end() ? QString() : it->second;
        };
        // Trimmed and read as a number; text that is not one counts as 0.
        const auto number = [&](const char* key) { return value(QString::fromLatin1(key)).trimmed().toInt(); };
        // Any nonzero flag becomes 1.
        Start_In_Tray = number("Start_In_Tray") ? 1 : 0;
        Start_Maximized = number("Start_Maximized") ? 1 : 0;
        // The Calendar value is clamped to 0..3, as in setUp.
        GOpenCalendar = uint8_t(std::clamp(number("Calendar"), 0, 3));
        for (const SoundRow& r : kSounds)
            *r.global = value(QString::fromUtf8(r.entry));
        // Only the browse, form and window rows have globals set here. The frame and toolbar rows
        // are saved to the file only.
        const struct {
            int row;
            QString *image, *style;
        } rowGlobals[] = {{kBrowseRow, &BrWallPaper, &BrWallPaperStyle},
                          {kFormRow, &FrWallPaper, &FrWallPaperStyle},
                          {kWindowRow, &WdWallPaper, &WdWallPaperStyle}};
        for (const auto& g : rowGlobals) {
            const QString key = QString::fromUtf8(kWallpapers[g.row].key);
            *g.image = value(key), *g.style = value(key + QStringLiteral("Style"));
        }
        TelefaxDevice = value(QStringLiteral("TelefaxDevice"));
        DefaultPrinter = value(QStringLiteral("DefaultPrinter"));
        Log_Activity = value(QStringLiteral("Log_Activity"));
        // When the saved option is this window's own, the name it showed is kept; otherwise
        // another copy's option names today's file.
        ActivityLogName = Log_Activity == log_ ? logName_ : activityLogName(Log_Activity, clock().today());
        Daily_Notes = notesFolder(value(QStringLiteral("Daily_Notes")));
        ChatFileName = value(QStringLiteral("ChatFileName"));
    }

    // The daily-notes folder as saved: without a closing separator (beyond
    // a root), the program folder for a blank one.
    static QString notesFolder(QString folder)
    {
        // For example, "C:\Notes\" becomes "C:\Notes". A single separator, size 1, is a root and
        // stays.
        if (folder.size() > 1 && endsInSeparator(folder))
            folder.chop(1);
        return blank(folder) ? Program_Path : folder;
    }

    // The saved map is keyed by key alone, so each key must differ across all sections.
    struct Setting {
        const char* section;
        QString key, value;
        bool withNext = false;  // this and the next entry are one choice (a wallpaper's image and style)
    };

    // The settings Save writes, in their order, from the working copies.
    std::vector<Setting> settings() const
    {
        const auto number = [](int v) { return QString::number(v); };
        // Sound_Path goes first, followed by the four sounds in kSounds's order.
        std::vector<Setting> e = {
            {"Paths", "Sound_Path", Sound_Path},
        };
        for (size_t i = 0; i < std::size(kSounds); ++i)
            e.push_back({"Paths", kSounds[i].entry, sound_[i]});
        const std::initializer_list<Setting> rest = {
            {"Paths", "Daily_Notes", notesFolder(dailyNotes_)},
            {"Paths", "ChatFileName", ChatFileName},
            {"Paths", "LogoFileName", logo_},
            {"Paths", "BackUp_Path", backup_},
            {"Main", "Date", number(date_)},
            {"Main", "Time", number(time_)},
            {"Main", "Calendar", number(calendar_)},
            {"Main", "TimeDisplay", number(timeDisplay_)},
            {"Main", "Start_In_Tray", number(start_ == u"T" ? 1 : 0)},
            {"Main", "Start_Maximized", number(start_ == u"M" ? 1 : 0)},
            {"Main", "Log_Activity", (log_ == u"0" ? QStringLiteral("N") : log_).left(1)},  // "0" is shown as "N"
        };
        // The rest follow the sounds, then the wallpaper pairs, the printers and the tab names.
        // writeSettings relies on this order matching opening_ and stored_ index by index.
        e.insert(e.end(), rest);
        for (int i = 0; i < kWallpaperRows; ++i) {
            // The image is flagged withNext, so it and the style that follows it count as changed
            // together.
            e.push_back({"Main", kWallpapers[i].key, image_[i], true});
            e.push_back({"Main", QString::fromUtf8(kWallpapers[i].key) + "Style", style_[i]});
        }
        e.push_back({"Main", "DefaultPrinter", defaultPrinter_});
        e.push_back({"Main", "TelefaxDevice", telefax_});
        for (size_t i = 0; i < std::size(kTabNames); ++i)
            e.push_back({"ProgramsWnd", kTabNames[i].entry, tabName_[i]});
        return e;
    }

    static size_t keyIndex(const std::vector<Setting>& e, const char* key)
    {
        return size_t(std::find_if(e.begin(), e.end(), [key](const Setting& x) { return x.key == QLatin1String(key); })
                      - e.begin());
    }

    // Whether the user changed the entry from what the window showed at
    // opening; a wallpaper's image and style change together.
    bool changedAt(const std::vector<Setting>& now, size_t i) const
    {
        const auto differs = [&](size_t j) { return j < now.size() && j < opening_.size() && now[j].value != opening_[j].value; };
        if (i >= now.size())
            return false;
        return differs(i) || (now[i].withNext && differs(i + 1)) || (i > 0 && now[i - 1].withNext && differs(i - 1));
    }

    // Writes what the user changed in this window, and what it showed in
    // place of what was stored (a default for a blank bell, tab name or
    // wallpaper): what the window shows is what it saves. An entry left as
    // shown that another copy has saved since the opening keeps that copy's
    // value. `saved` gets each entry's value as the file holds it after.
    bool writeSettings(const std::vector<Setting>& now, std::map<QString, QString>& saved)
    {
        const QString ini = ProgramIni();
        QStringList failed;
        QString why;
        for (size_t i = 0; i < now.size(); ++i) {
            const Setting& x = now[i];
            const QString inFile = readIni(ini, x.section, x.key, {});
            const bool known = qsizetype(i) < stored_.size();
            // The file now differs from what it held at opening: another copy saved this entry
            // since.
            const bool keptElsewhere = known && inFile != stored_[i];
            // An entry left as shown that another copy changed is not written, and saved records
            // that copy's value instead.
            const bool write = changedAt(now, i) || !known || (x.value != stored_[i] && !keptElsewhere);
            saved[x.key] = write ? x.value : inFile;
            // A value already in the file is not written again, though saved still records it.
            if (!write || x.value == inFile)
                continue;
            if (!writeIni(ini, x.section, x.key, x.value, &why))
                failed << x.key;
        }
        if (failed.isEmpty())
            return true;
        // Every failed key is named, but why holds only the last write's reason.
        messageBox(QStringLiteral("The settings could not be written to %1:|%2.||Not saved: %3")
                       .arg(QDir::toNativeSeparators(ini), why, failed.join(", ")),
                   QStringLiteral("Error!"), Icon::Stop);
        return false;
    }

    // One line in the activity log; written whenever a log option was
    // chosen, "None" included.
    void logChange()
    {
        // A blank option writes nothing. "N" (None) still writes the line, as the comment above
        // says.
        if (blank(Log_Activity))
            return;
        TellLineResult(ActivityLogLineIn(Daily_Notes, QStringLiteral("Configuration (") + Program_Path
                                                          + QStringLiteral(") Changed by ") + CurrentUser));
    }

    // One working copy per sound row and tab-name row, sized by the tables.
    std::array<QString, std::size(kSounds)> sound_;
    std::array<QString, std::size(kTabNames)> tabName_;
    std::array<QString, kWallpaperRows> image_, style_;
    // The working copies the controls are bound to. None reaches a global before Save, except
    // ChatFileName, which is bound directly.
    QString backup_, start_, log_, lastLog_, logName_, defaultPrinter_, telefax_, logo_, dailyNotes_;
    // The countdown's day number and time, each shown as 1 or more even when the file holds 0.
    int32_t date_ = 0, time_ = 0;
    // calendar_ holds 0..3 and timeDisplay_ 0 or 1, as setUp reads them.
    uint8_t calendar_ = 0, timeDisplay_ = 0;
    OwnerProfile owner_, openedOwner_;  // as edited, and as read at the opening
    std::vector<Setting> opening_;  // the settings as the window showed them at opening
    QStringList stored_;            // and as the file held them then
};

// "Test Wallpaper": the image in its style behind a prompt, so that the
// user can judge whether text stays readable.
const WindowDef kWallpaperTestDef{
    .title = "Test Wallpaper",
    .w = 200,
    .h = 120,
    .controls = {
        {.name = "Close", .kind = Kind::Button, .text = "&Close", .x = 4, .y = 4, .w = 40, .h = 14,
         .tip = "Check that the text \"Test Prompt:\" is readily visible", .closes = RequestCompleted},
        {.name = "TestPrompt", .kind = Kind::Prompt, .text = "Test Prompt:", .x = 30, .y = 50, .w = 50, .h = 10},
        {.name = "TestEntry", .kind = Kind::Entry, .x = 82, .y = 49, .w = 84, .h = 12, .picture = "s20"},
        {.name = "Help", .kind = Kind::Button, .text = "&Help", .x = 150, .y = 100, .w = 40, .h = 14, .flags = HelpButton},
    }};

// Wears the image and style copied at construction, so later edits in the configuration window do
// not change an open test.
class WallpaperTestWd : public WindowController {
public:
    WallpaperTestWd(const QString& image, const QString& style)
        : WindowController(QStringLiteral("WallpaperTestWd"), kWallpaperTestDef), image_(image), style_(style)
    {
    }

protected:
    // The same steps as applyOwnWallpaper, minus the repaint: the window is not shown yet.
    bool setUp() override
    {
        if (!blank(image_))
            window().setWallpaper(image_.trimmed());
        const WallpaperStyle s = wallpaperStyle(style_);
        window().setWallpaperFlags(s.tiled, s.centered, s.stretched);
        return true;
    }

private:
    QString image_, style_;
};

} // namespace

// The parameter is ignored; each call makes a fresh window that reads the settings anew.
std::unique_ptr<WindowController> makeConfigureWnd(const QString&)
{
    return std::make_unique<ConfigureWnd>();
}

// Used by testWallpaper, which passes copies of the row's image and style.
std::unique_ptr<WindowController> makeWallpaperTestWd(const QString& image, const QString& style)
{
    return std::make_unique<WallpaperTestWd>(image, style);
}



} // namespace ven
