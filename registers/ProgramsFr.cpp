// The program form: the start folder taken from the program's folder, the
// start folder cut after its last separator, the icon a launcher button
// from 2 to 28 takes from the program, the dialogs, Start, and OK's checks
// of the button number.
#include "registers/ProgramsFr.h"

#include "core/DateHelpers.h"
#include "data/Dictionary.h"
#include "platform/ErrorReporter.h"
#include "platform/FileDialogs.h"
#include "platform/Paths.h"
#include "platform/RecordForm.h"
#include "registers/RunProgram.h"

#include <QAbstractSpinBox>
#include <QDir>
#include <QFileInfo>

namespace ven {
namespace {

// The layout in dialog units: one tab holds the program's fields, each entry bound to its PRG
// field through .use, with Start, OK, Cancel and Help below the sheet; Cancel closes the form with
// RequestCancelled.
const WindowDef kProgramsFrDef{
    .title = "Update Programs",
    .w = 280,
    .h = 150,
    .icon = "Programs.ico",
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 272, .h = 122},
        {.name = "ProgramTab", .kind = Kind::Tab, .text = "Program", .parent = "Sheet"},
        {.name = "NamePrompt", .kind = Kind::Prompt, .text = "Name:", .x = 10, .y = 23, .w = 50, .h = 10, .parent = "ProgramTab"},
        {.name = "Name", .kind = Kind::Entry, .x = 64, .y = 22, .w = 100, .h = 11, .parent = "ProgramTab", .picture = "s32",
         .use = "PRG:NAME"},
        {.name = "ButtonPrompt", .kind = Kind::Prompt, .text = "Button Number:", .x = 172, .y = 23, .w = 54, .h = 10,
         .parent = "ProgramTab"},
        {.name = "ButtonNumber", .kind = Kind::Spin, .x = 228, .y = 22, .w = 40, .h = 11, .parent = "ProgramTab", .picture = "n03B",
         .tip = "Place on Button?\n(001 - 100)", .use = "PRG:BUTTONNUMBER", .low = 1, .high = 100},
        {.name = "DescriptionPrompt", .kind = Kind::Prompt, .text = "Description:", .x = 10, .y = 38, .w = 50, .h = 10,
         .parent = "ProgramTab"},
        {.name = "Description", .kind = Kind::Entry, .x = 64, .y = 37, .w = 204, .h = 11, .parent = "ProgramTab",
         .picture = "s127", .use = "PRG:DESCRIPTION"},
        {.name = "ProgPathPrompt", .kind = Kind::Prompt, .text = "ProgramPath:", .x = 10, .y = 53, .w = 50, .h = 10,
         .parent = "ProgramTab"},
        {.name = "ProgPath", .kind = Kind::Entry, .x = 64, .y = 52, .w = 186, .h = 11, .parent = "ProgramTab", .picture = "s127",
         .use = "PRG:PROGPATH"},
        {.name = "ProgLookup", .kind = Kind::Button, .text = "...", .x = 252, .y = 52, .w = 16, .h = 11, .parent = "ProgramTab",
         .tip = "Select Program"},
        {.name = "StartPathPrompt", .kind = Kind::Prompt, .text = "StartPath:", .x = 10, .y = 68, .w = 50, .h = 10,
         .parent = "ProgramTab"},
        {.name = "StartPath", .kind = Kind::Entry, .x = 64, .y = 67, .w = 186, .h = 11, .parent = "ProgramTab",
         .picture = "s127", .use = "PRG:STARTPATH"},
        {.name = "StartLookup", .kind = Kind::Button, .text = "...", .x = 252, .y = 67, .w = 16, .h = 11, .parent = "ProgramTab",
         .tip = "Lookup Start Path"},
        {.name = "ParametersPrompt", .kind = Kind::Prompt, .text = "Parameters:", .x = 10, .y = 83, .w = 50, .h = 10,
         .parent = "ProgramTab"},
        {.name = "Parameters", .kind = Kind::Entry, .x = 64, .y = 82, .w = 204, .h = 11, .parent = "ProgramTab",
         .picture = "s127", .use = "PRG:PARAMETERS"},
        {.name = "IconPrompt", .kind = Kind::Prompt, .text = "Icon:", .x = 10, .y = 98, .w = 50, .h = 10, .parent = "ProgramTab"},
        {.name = "Icon", .kind = Kind::Entry, .x = 64, .y = 97, .w = 186, .h = 11, .parent = "ProgramTab", .picture = "s127",
         .use = "PRG:ICON"},
        {.name = "IconLookup", .kind = Kind::Button, .text = "...", .x = 252, .y = 97, .w = 16, .h = 11, .parent = "ProgramTab",
         .tip = "Select Icon"},
        {.name = "Start", .kind = Kind::Button, .text = "Start", .x = 4, .y = 131, .w = 50, .h = 14},
        {.name = "OK", .kind = Kind::Button, .text = "OK", .x = 120, .y = 131, .w = 50, .h = 14, .flags = Default},
        {.name = "Cancel", .kind = Kind::Button, .text = "Cancel", .x = 173, .y = 131, .w = 50, .h = 14, .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 226, .y = 131, .w = 50, .h = 14, .flags = HelpButton},
    }};

// Window titles for the three requests, handed to setTitles in the constructor.
const std::pair<uint8_t, const char*> kTitles[] = {
    {InsertRecord, "Adding a Program"}, {ChangeRecord, "Changing Program Data"}, {DeleteRecord, "Deleting this Program"}};

class ProgramsFr : public RecordForm {
public:
    // Bound to the program register's file VenPrg; the cursor starts in the Name entry.
    ProgramsFr() : RecordForm(QStringLiteral("ProgramsFr"), kProgramsFrDef, VenPrg)
    {
        FIRSTFIELD = QStringLiteral("Name");
        setTitles(kTitles);
    }

protected:
    // Controls not named below, Cancel and Help among them, go on to RecordForm::accepted.
    void accepted(const QString& c) override
    {
        Record& r = primary().rec();
        if (c == u"ProgPath") {
            // A new program path fills a blank start folder and, for buttons 2 to 28, a blank
            // icon, before the form is shown again.
            takeStartPath();
            iconDefault();
            window().display();
        } else if (c == u"ProgLookup") {
            window().update(QStringLiteral("StartPath"));  // a start folder typed stays
            // The working folder is put back after the dialog, whatever the dialog changed it to.
            const QString saved = QDir::currentPath();
            r.set(PRG::PROGPATH, chooseFile(window().outer(), QStringLiteral("Select Program"), lastFolder_,
                                                              QStringLiteral("Program Files (*.exe *.com *.bat *.lnk);;All Files (*)")));
            QDir::setCurrent(saved);
            // Unlike a typed path, a chosen one sets no default icon here; ok() sets it later,
            // once the checks pass.
            takeStartPath();
            window().display();
        } else if (c == u"StartLookup") {
            const QString folder = chooseFolder(window().outer(), QStringLiteral("Select Start Path"), lastFolder_);
            // An empty result leaves the start folder as it was; a chosen folder is stored through
            // joinPath with an empty name.
            if (!folder.isEmpty())
                r.set(PRG::STARTPATH, joinPath(folder, {}));
            window().display();
        } else if (c == u"IconLookup") {
            const QString saved = QDir::currentPath();
            r.set(PRG::ICON, chooseFile(window().outer(), QStringLiteral("Select Image for Button Icon"),
                                                          lastFolder_,
                                                          QStringLiteral("Icon Images (*.ico *.gif *.jpg *.bmp *.png *.svg);;All Files (*)")));
            QDir::setCurrent(saved);
            // Choosing an icon also cuts the start folder, so a file's path left in it becomes
            // that file's folder.
            trim();
            window().display();
        } else if (c == u"ButtonNumber") {
            // A button number that fails the field's own check is reported, and its entry is
            // selected again so the value is corrected there.
            if (Status st = primary().validateField(PRG::BUTTONNUMBER); !st) {
                errors().show(st);
                control("ButtonNumber").select();
            }
        } else if (c == u"Start") {
            // Start takes the typed entries and runs the program as the record now stands, then
            // goes through ok(); the program runs even if ok() then refuses the button number and
            // the form stays open.
            takeEntries();
            trim();
            startRegisteredProgram(r, &window());
            ok();
        } else if (c == OKCONTROL) {
            takeEntries();
            ok();
        } else {
            RecordForm::accepted(c);
        }
    }

private:
    void takeEntries()
    {
        // The button number as typed, with its range check.
        if (auto* spin = control("ButtonNumber").as<QAbstractSpinBox>())
            emit spin->editingFinished();
        // Each entry's text is copied into the record, including the entry that still has the
        // focus.
        for (const char* e : {"Name", "ButtonNumber", "Description", "ProgPath", "StartPath", "Parameters", "Icon"})
            window().update(QString::fromUtf8(e));
        // The program's own rule, also when the focus never left its entry
        // (or left it only as a refusal took the cursor elsewhere).
        takeStartPath();
    }

    // A blank start folder takes the program's folder.
    void takeStartPath()
    {
        Record& r = primary().rec();
        // The folder is also remembered as the last folder, so a later program path with no
        // separator falls back to it.
        const QString folder = startPathFromProgram(r.str(PRG::PROGPATH), lastFolder_);
        lastFolder_ = folder;
        // Only a blank start folder is replaced; one that was typed or chosen earlier stays.
        if (r.str(PRG::STARTPATH).trimmed().isEmpty())
            r.set(PRG::STARTPATH, folder);
    }

    void trim()
    {
        Record& r = primary().rec();
        // The cut start folder becomes the last folder, used by the dialogs and by a later program
        // path with no separator.
        r.set(PRG::STARTPATH, trimStartPath(r.str(PRG::STARTPATH)));
        lastFolder_ = r.str(PRG::STARTPATH);
    }

    // Buttons 2 to 28 show the program's own icon when none is named.
    void iconDefault()
    {
        Record& r = primary().rec();
        const int64_t b = r.num(PRG::BUTTONNUMBER);
        // Example: button 5 with a blank icon gets the program path as its icon; button 1 or 29
        // keeps a blank icon.
        if (b >= 2 && b <= 28 && r.str(PRG::ICON).trimmed().isEmpty())
            r.set(PRG::ICON, r.str(PRG::PROGPATH));
    }

    // Another program that holds the button number, through an instance of its own.
    bool buttonTaken(int64_t number)
    {
        Context ctx;
        KeyedFile& f = ctx.file(VenPrg);
        // A file that does not open counts the number as free.
        if (!f.open())
            return false;
        // While changing, the record being edited is left out of the search; while adding, the id
        // compared against is 0.
        const int64_t own = REQUEST == ChangeRecord ? primary().currentId() : 0;
        f.rec().clear();
        f.rec().set(PRG::BUTTONNUMBER, number);
        // The scan starts at the first key entry for this number and ends at the first record with
        // another number; any other record in that run makes the number taken.
        f.setFromBuffer(PRG::BUTTON_KEY);
        while (f.next() && f.rec().num(PRG::BUTTONNUMBER) == number)
            if (f.currentId() != own)
                return true;
        return false;
    }

    void ok()
    {
        // Deleting skips every check and default and completes at once.
        if (REQUEST != DeleteRecord) {
            const int64_t b = primary().rec().num(PRG::BUTTONNUMBER);
            QString text;
            // Numbers above 100 are refused here as well as by the spin box's range; 0 or less is
            // never looked up, so any number of programs may hold it.
            if (b > 100)
                text = QStringLiteral("Button Number may not be greater than 100");
            else if (b > 0 && buttonTaken(b))
                text = "Button Number " + QString::number(b) + " exists already!";
            if (!text.isEmpty()) {
                messageBox(text, QStringLiteral("Error"), Icon::Stop);
                control("ButtonNumber").select();
                // A refusal keeps the form open with the button number selected.
                return;
            }
            // The icon default and the cut start folder are stored and shown only after the checks
            // pass.
            iconDefault();
            trim();
            window().display();
        }
        complete();
    }

    QString lastFolder_;  // the folder found last in this run of the form
};

} // namespace

// When lastPathSeparator gives a negative index, the last folder found is returned; otherwise the
// result is the text up to and including that index: given 8 for "C:\Tools\app.exe", the result is
// "C:\Tools\".
QString startPathFromProgram(const QString& program, const QString& lastFolder)
{
    const qsizetype at = lastPathSeparator(program);
    return at < 0 ? lastFolder : program.left(at + 1);
}

// Example: an existing folder "C:\Tools" is kept whole; "C:\Tools\app.exe", which is no folder, is
// cut after its last separator to "C:\Tools\"; a text with no separator comes back unchanged.
QString trimStartPath(const QString& startPath)
{
    // A folder that exists is kept whole (ending in its separator): only a
    // file's path, such as the program itself, is cut to its folder.
    if (!startPath.trimmed().isEmpty() && QFileInfo(startPath.trimmed()).isDir())
        return joinPath(startPath.trimmed(), {});
    const qsizetype at = lastPathSeparator(startPath);
    return at < 0 ? startPath : startPath.left(at + 1);
}

// Each call gives a new ProgramsFr.
std::unique_ptr<WindowController> makeProgramsFr(const QString&)
{
    return std::make_unique<ProgramsFr>();
}

} // namespace ven
