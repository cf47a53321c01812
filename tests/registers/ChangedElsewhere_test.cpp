// Every form that changes a record, opened on it while another copy of the
// program (another process on the same folder) changes the same field and
// saves: OK then says "Record Was Not Updated", shows the other copy's
// value and stores nothing over it; the history key brings the typed value
// back for a second OK.
#include "RegisterKit.h"

#include "platform/DateTime.h"

#include <QVariant>

#include <sys/wait.h>
#include <unistd.h>

namespace ven::test {
namespace {

using Fields = std::vector<std::pair<const char*, QVariant>>;

// One row of the table below. The defaults fit a text field: "Mine" is typed, the other copy
// stores "Theirs", and the form then shows "Theirs". Only the DLS_Fr row differs: it types
// "02:00", while the other copy stores timeValue(4, 0, 0) and the form shows "04:00".
struct ChangingForm {
    const char* procedure;
    const FileDef* file;
    Fields seed;             // the stored record (and whatever the form needs beside it)
    const char* control;     // the entry typed into
    const char* field;       // its field, changed by the other copy too
    QString typed = QStringLiteral("Mine");
    QVariant theirs = QStringLiteral("Theirs");
    QString shownTheirs = QStringLiteral("Theirs");
    // Runs before the seed record is added, so the records the form looks up already exist when it
    // opens. NameFr needs a country, and UpdateVenDoc needs a keyword.
    std::function<void()> before = {};  // other records and globals the form reads
    Fields also = {};                    // other entries typed before OK (control, text)
    // Left invalid when the typed text is itself what gets stored. The DLS_Fr row sets
    // timeValue(2, 0, 0) for the typed "02:00", and the final check compares it through
    // toString().
    QVariant typedStored = {};           // what the typed text stores, when it is not the text
};

// Looks each name up in the definition before writing. ASSERT_GE stops this function at the first
// unknown name and reports that name, so the fields after it stay unset.
void setFields(Record& r, const FileDef& def, const Fields& fields)
{
    for (const auto& [name, v] : fields) {
        const int f = def.findField(QString::fromUtf8(name));
        ASSERT_GE(f, 0) << name;
        r.setVariant(uint16_t(f), v);
    }
}

// The record's engine identity, 0 when it could not be added.
int64_t addRecord(const FileDef& def, const Fields& fields)
{
    // Uses a Context of its own rather than the frame thread's, so adding the record leaves the
    // handle that the form later reads untouched.
    Context ctx;
    KeyedFile& f = ctx.file(def);
    if (!f.open())
        return 0;
    // Starts from an empty record, so every field not in the list is blank.
    f.rec().clear();
    setFields(f.rec(), def, fields);
    // Reads currentId() only after a successful add. The 0 returned on failure is what the
    // caller's ASSERT_NE rejects.
    return f.add() ? f.currentId() : 0;
}

// Reads through a fresh Context, so it returns what is on file rather than what a form holds. The
// trim keeps field padding out of the comparisons, and "(no record)" makes a failed read show up
// as a readable mismatch.
QString storedText(const FileDef& def, int64_t id, uint16_t field)
{
    Context ctx;
    KeyedFile& f = ctx.file(def);
    if (!f.open() || !f.getById(id))
        return QStringLiteral("(no record)");
    return f.rec().get(field).toString().trimmed();
}

// Another copy of the program, in a process of its own, reads the record,
// sets the fields and rewrites it; false when it could not.
bool otherCopyChanges(const FileDef& def, int64_t id, const Fields& fields)
{
    // A forked process gives a real second program on the same folder. A negative pid means no
    // child could be started.
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    // The child reports through its exit code: 2 when it cannot open or find the record, 3 when
    // put() fails, 0 when the rewrite succeeds. _exit ends it without running atexit handlers or
    // static destructors, so the parent's test state is not torn down in the child.
    if (pid == 0) {
        Store::instance().closeIdle();
        Context ctx;
        KeyedFile& f = ctx.file(def);
        if (!f.open() || !f.getById(id))
            _exit(2);
        for (const auto& [name, v] : fields)
            f.rec().setVariant(uint16_t(def.findField(QString::fromUtf8(name))), v);
        _exit(f.put() ? 0 : 3);
    }
    // waitpid blocks until the child ends, so the change is on file before the caller goes on.
    // Only a normal exit with status 0 counts as success; a killed child or codes 2 and 3 return
    // false.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ChangedElsewhereTest : public RegisterTest {};

TEST_F(ChangedElsewhereTest, EveryFormTellsAChangeByAnotherCopyAndKeepsIt)
{
    // One date shared by every record in the table that needs one.
    const int32_t day = dayNumber(2026, 12, 15);
    const std::vector<ChangingForm> forms = {
        {"AccountsFr", &VenAcc, {{"ACC:TYPE", "B"}, {"ACC:NUMBER", 1}, {"ACC:NAME", "Cash"}}, "Name", "ACC:NAME"},
        {"BirthFr", &VenBirth, {{"BTH:DAYNO", 350}, {"BTH:LINE", 1}, {"BTH:NAME", "Ann"}, {"BTH:DATE", dayNumber(1990, 12, 16)}},
         "Name", "BTH:NAME"},
        {"CountryFr", &VenCountry, {{"CNT:NUMBER", 2}, {"CNT:NAME", "Sweden"}, {"CNT:ABBR", "S"}, {"CNT:TEL", "46"}},
         "Name", "CNT:NAME"},
        {"DiaryFr", &VenDry, {{"DRY:NUMBER", 1}, {"DRY:CATID", "D"}, {"DRY:CATEGORY", 2}, {"DRY:LEGEND", "Budget"},
                              {"DRY:BDATE", day}, {"DRY:EDATE", day}},
         "Legend", "DRY:LEGEND"},
        {"DocCatFr", &VenDCat, {{"CAT:CATID", "C"}, {"CAT:CATNUM", 1}, {"CAT:CATNAME", "Letters"}}, "Category", "CAT:CATNAME"},
        {"IdeaFr", &VenIdea, {{"IDE:NUMBER", 1}, {"IDE:NAME", "Garden"}}, "Name", "IDE:NAME"},
        {"KeywordFr", &VenKWrd, {{"WRD:DOCNUM", 1}, {"WRD:KEYWORD", "alpha"}}, "Keyword", "WRD:KEYWORD"},
        {"NameFr", &VenNam, {{"NAM:RECNO", 1}, {"NAM:CATID", "N"}, {"NAM:FIRSTNAME", "Ann"}, {"NAM:COUNTRY", "Finland"},
                             {"NAM:TEL1", "+358-1"}},
         "First", "NAM:FIRSTNAME", QStringLiteral("Mine"), QStringLiteral("Theirs"), QStringLiteral("Theirs"),
         [] { addRecord(VenCountry, {{"CNT:NUMBER", 1}, {"CNT:NAME", "Finland"}, {"CNT:TEL", "358"}}); }},
        {"NotesFr", &VenNote, {{"ANT:DATE", day}, {"ANT:NOTE", "Dentist"}}, "Note", "ANT:NOTE"},
        {"ProgramsFr", &VenPrg, {{"PRG:NAME", "Editor"}, {"PRG:PROGPATH", "/bin/true"}, {"PRG:BUTTONNUMBER", 1},
                                 {"PRG:DESCRIPTION", "Text"}},
         "Description", "PRG:DESCRIPTION"},
        {"ProjectFr", &VenPro, {{"PRO:CATEGORY", 1}, {"PRO:NUMBER", 1}, {"PRO:NAME", "Roof"}}, "Name", "PRO:NAME"},
        {"SoundsFrm", &VenWav, {{"WAV:FILENAME", "Bell.wav"}, {"WAV:FILEPATH", "/snd/"}}, "Path", "WAV:FILEPATH",
         QStringLiteral("/mine/"), QStringLiteral("/theirs/"), QStringLiteral("/theirs/")},
        {"SpecialDaysFr", &VenDays, {{"DAY:DATE", day}, {"DAY:SHOW", 1}, {"DAY:NAME", "Party"}}, "Name", "DAY:NAME"},
        {"UpdateVenAlarm", &VenAlarm, {{"ALA:NBR", 1}, {"ALA:DATE", day}, {"ALA:TIME", timeValue(9, 0, 0)},
                                       {"ALA:ACTION", "Call"}, {"ALA:MESSAGE", "M"}},
         "Action", "ALA:ACTION"},
        {"UpdateVenDoc", &VenDoc, {{"DOC:DOCNUM", 1}, {"DOC:CATID", "N"}, {"DOC:CATNUM", 1}, {"DOC:DOCPATH", "/d/"},
                                   {"DOC:DOCNAME", "a.txt"}, {"DOC:DESCRIPTION", "Letter"}},
         "Description", "DOC:DESCRIPTION", QStringLiteral("Mine"), QStringLiteral("Theirs"), QStringLiteral("Theirs"),
         [] { addRecord(VenKWrd, {{"WRD:DOCNUM", 1}, {"WRD:KEYWORD", "Letter"}}); }},
        {"UpdateVenISub", &VenISub, {{"SUB:IDENUM", 1}, {"SUB:SIDENUM", 1}, {"SUB:CATID", "I"}, {"SUB:SUBHEAD", "Soil"}},
         "Header", "SUB:SUBHEAD"},
        {"MemoriesFr", &VenCalc, {{"CAL:CM", "M"}, {"CAL:MEMNUM", 1}, {"CAL:MEMORYNAME", "Rent"}}, "Name", "CAL:MEMORYNAME"},
        {"ForexFr", &VenCalc, {{"CAL:CM", "E"}, {"CAL:MEMNUM", 1}, {"CAL:MEMORYNAME", "Euro"}, {"CAL:MEMORYVALUE", 1.0}},
         "Name", "CAL:MEMORYNAME"},
        {"FeastReadingsFr", &VenLit, {{"LIT:FEAST", 1}, {"LIT:LANGUAGE", 1}, {"LIT:NAME", "Easter"}, {"LIT:READINGS", "Old"}},
         "ReadingsText", "LIT:READINGS"},
        {"UserFr", &VenUsr, {{"USR:NAME", "Ann"}}, "Name", "USR:NAME", QStringLiteral("Mine"), QStringLiteral("Theirs"),
         QStringLiteral("Theirs"), {}, {{"Pwd", "secret"}, {"Again", "secret"}}},
        {"DLS_Fr", &Ven_DLS, {{"DLS:DATE", dayNumber(2027, 3, 28)}, {"DLS:TIME", timeValue(3, 0, 0)},
                              {"DLS:CHANGE", timeValue(1, 0, 0)}, {"DLS:PLUSMINUS", "+"}},
         "Time", "DLS:TIME", QStringLiteral("02:00"), timeValue(4, 0, 0), QStringLiteral("04:00"), {}, {}, timeValue(2, 0, 0)},
        {"SaintReadingsFr", &VenSaint, {{"AST:DAYNO", 1}, {"AST:LEVEL", 1}, {"AST:NAMES", "Basil"}, {"AST:READINGS", "Old"}},
         "ReadingsText", "AST:READINGS"},
    };
    // Every row follows the same sequence: seed, open the form, type, let the other copy write,
    // press OK and expect the refusal, recall the typed value, then press OK again and expect it
    // stored.
    for (const ChangingForm& c : forms) {
        SCOPED_TRACE(c.procedure);
        const FileDef& def = *c.file;
        if (c.before)
            c.before();
        const int64_t id = addRecord(def, c.seed);
        ASSERT_NE(id, 0);
        // Positions the frame thread's handle on the seeded record before the form is called with
        // ChangeRecord, so the form edits this record.
        KeyedFile& f = threadContext(kFrameThread).file(def);
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.getById(id));
        // Clearing the boxes makes the count after OK cover only this row's messages.
        kit.clearBoxes();
        kit.call(makeProcedure(QString::fromUtf8(c.procedure)), ChangeRecord);
        ASSERT_TRUE(kit.isOpen(c.procedure));
        // Each entry is followed by a tab, so the form takes its value before the other copy
        // writes.
        kit.replaceText(c.procedure, c.control, c.typed);
        kit.tab(c.procedure);
        for (const auto& [control, text] : c.also) {
            kit.replaceText(c.procedure, QString::fromUtf8(control), text.toString());
            kit.tab(c.procedure);
        }
        // The other copy writes only the field under test, after the typing and before OK. The
        // form therefore still holds the record as it was read.
        ASSERT_TRUE(otherCopyChanges(def, id, {{c.field, c.theirs}}));

        kit.press(c.procedure, "OK");
        const uint16_t field = uint16_t(def.findField(QString::fromUtf8(c.field)));
        EXPECT_TRUE(kit.isOpen(c.procedure)) << "saved over the other copy's change";
        // Collects every box as "caption: text", so a wrong count prints all of them.
        QStringList told;
        for (const MessageBoxRequest& b : kit.boxes())
            told << b.caption + ": " + b.text;
        ASSERT_EQ(kit.boxes().size(), 1u) << told.join('\n').toStdString();
        EXPECT_EQ(kit.boxes()[0].caption, "Record Was Not Updated");
        // The other copy's value must still be the one on file.
        EXPECT_EQ(storedText(def, id, field), c.theirs.toString());
        // If the form closed anyway, the recall steps below cannot run. The failures are already
        // recorded, so the loop moves on to the next row.
        if (!kit.isOpen(c.procedure))
            continue;
        // Compared with shownTheirs rather than theirs, because a stored time shows as text; for
        // DLS_Fr, timeValue(4, 0, 0) shows as "04:00".
        EXPECT_EQ(kit.text(c.procedure, c.control).trimmed(), c.shownTheirs);
        // The history key recalls the typed value; the second OK stores it.
        kit.control(c.procedure, c.control).select();
        kit.key(c.procedure, (Qt::CTRL | Qt::Key_Apostrophe).toCombined(), c.control);
        EXPECT_EQ(kit.text(c.procedure, c.control).trimmed(), c.typed);
        kit.press(c.procedure, "OK");
        EXPECT_FALSE(kit.isOpen(c.procedure));
        // For DLS_Fr this expects the stored form of the typed "02:00"; every other row expects
        // the typed text itself.
        EXPECT_EQ(storedText(def, id, field), c.typedStored.isValid() ? c.typedStored.toString() : c.typed);
        // Ends this row's use of the frame thread's handle before the next row opens it again.
        f.close();
    }
}

// Fields a form never writes and others move while it is open (an
// account's total by postings, a project's totals by the totals run) take
// their stored values as the form saves: no message, nothing lost.
TEST_F(ChangedElsewhereTest, TotalsMovedElsewhereAreKeptAndTheFormSavesWithoutAMessage)
{
    const struct {
        const char* procedure;
        const FileDef* file;
        Fields seed;
        const char* control;
        const char* field;
        // Only fields the form itself never writes. The field typed into is left to the form.
        Fields moved;  // what the other copy changes
    } forms[] = {
        {"AccountsFr", &VenAcc, {{"ACC:TYPE", "B"}, {"ACC:NUMBER", 1}, {"ACC:NAME", "Cash"}}, "Name", "ACC:NAME",
         {{"ACC:AMOUNT", -12.5}}},
        {"ProjectFr", &VenPro, {{"PRO:CATEGORY", 1}, {"PRO:NUMBER", 1}, {"PRO:NAME", "Roof"}}, "Name", "PRO:NAME",
         {{"PRO:TTIME", 360000}, {"PRO:YTIME", 360000}, {"PRO:MTIME", 6000}, {"PRO:WTIME", 6000}}},
    };
    for (const auto& c : forms) {
        SCOPED_TRACE(c.procedure);
        const FileDef& def = *c.file;
        const int64_t id = addRecord(def, c.seed);
        ASSERT_NE(id, 0);
        KeyedFile& f = threadContext(kFrameThread).file(def);
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.getById(id));
        kit.call(makeProcedure(QString::fromUtf8(c.procedure)), ChangeRecord);
        ASSERT_TRUE(kit.isOpen(c.procedure));
        kit.replaceText(c.procedure, c.control, "Mine");
        kit.tab(c.procedure);
        ASSERT_TRUE(otherCopyChanges(def, id, c.moved));
        kit.press(c.procedure, "OK");
        // The form must close with no message box at all, unlike the test above, where the typed
        // field was the one changed elsewhere.
        EXPECT_FALSE(kit.isOpen(c.procedure));
        EXPECT_TRUE(kit.boxes().empty());
        EXPECT_EQ(storedText(def, id, uint16_t(def.findField(QString::fromUtf8(c.field)))), "Mine");
        // Every moved value must survive the form's save, compared as text, for example -12.5 for
        // the account.
        for (const auto& [name, v] : c.moved)
            EXPECT_EQ(storedText(def, id, uint16_t(def.findField(QString::fromUtf8(name)))), v.toString()) << name;
        f.close();
    }
}

} // namespace
} // namespace ven::test
