// The feasts and memorial days: the lists edited in place (the key a
// feast could be lost from, Copy, the day-and-month column), the readings
// forms, the renumbering in one transaction, and the reminder program's
// import files byte for byte.
#include "WindowKit.h"

#include "calendar/FeastDays.h"
#include "calendar/FeastReadingsBr.h"
#include "calendar/FeastReadingsFr.h"
#include "calendar/FeastsBr.h"
#include "calendar/MakeLitImportPr.h"
#include "calendar/MemorialBr.h"
#include "calendar/MindreelMemorials.h"
#include "calendar/SaintReadingsBr.h"
#include "calendar/SaintReadingsFr.h"
#include "calendar/SortFeastsWnd.h"
#include "calendar/SortMemorialsWnd.h"
#include "core/DateHelpers.h"
#include "data/Dictionary.h"
#include "platform/DateTime.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace ven::test {
namespace {

// One VenLit record. readings defaults to empty, so most initialisers give only feast, language
// and name.
struct Feast {
    int64_t feast, language;
    QString name, readings = {};
};
// One VenSaint record: a day number in the year, from 1 to 366 in these tests, its level, its
// names and its readings.
struct Memorial {
    int64_t day, level;
    QString names, readings = {};
};

// Each record is added through a fresh Context. A failing open or add marks the test failed and
// stops adding.
void addFeasts(const std::vector<Feast>& feasts)
{
    Context ctx;
    KeyedFile& f = ctx.file(VenLit);
    ASSERT_TRUE(f.open());
    for (const Feast& x : feasts) {
        // The record is cleared before each set, so no field carries over from the previous feast.
        f.rec().clear();
        f.rec().set(LIT::FEAST, x.feast);
        f.rec().set(LIT::LANGUAGE, x.language);
        f.rec().set(LIT::NAME, x.name);
        f.rec().set(LIT::READINGS, x.readings);
        ASSERT_TRUE(f.add());
    }
}

void addMemorials(const std::vector<Memorial>& days)
{
    Context ctx;
    KeyedFile& f = ctx.file(VenSaint);
    ASSERT_TRUE(f.open());
    for (const Memorial& x : days) {
        f.rec().clear();
        f.rec().set(AST::DAYNO, x.day);
        f.rec().set(AST::LEVEL, x.level);
        f.rec().set(AST::NAMES, x.names);
        f.rec().set(AST::READINGS, x.readings);
        ASSERT_TRUE(f.add());
    }
}

// (feast, language, name, readings) of every feast, in stored order.
std::vector<std::tuple<int64_t, int64_t, QString, QString>> feasts()
{
    std::vector<std::tuple<int64_t, int64_t, QString, QString>> out;
    // The name is trimmed because stored names can keep trailing spaces, as in "Easter Sunday   "
    // below; the readings are compared exactly as stored.
    for (const Record& r : WindowKit::records(VenLit))
        out.emplace_back(r.num(LIT::FEAST), r.num(LIT::LANGUAGE), r.str(LIT::NAME).trimmed(), r.str(LIT::READINGS));
    return out;
}

QByteArray fileBytes(const WindowKit& kit, const QString& name)
{
    QFile f(kit.folder(name));
    // An unreadable or absent file gives "<missing>", so a byte comparison with an expected file
    // fails visibly instead of matching empty contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A line as the reminder program reads it: 0xFE between the fields, CR LF at the end.
QByteArray line(const char* yy, const char* mm, const char* dd, const QByteArray& text)
{
    const QByteArray sep("\xFE", 1);
    // For example, line("24", "03", "31", "Easter Sunday") gives U, 24, 03, 31, 00, 00 and the
    // text, separated by 0xFE and ended by CR LF.
    return "U" + sep + yy + sep + mm + sep + dd + sep + "00" + sep + "00" + sep + text + "\r\n";
}

// While a cell is being edited, the focus widget is that cell's editor.
QWidget* editor() { return QApplication::focusWidget(); }

void typeInCell(WindowKit& kit, const QString& text)
{
    // The cell's editor must be a QLineEdit. Selecting all before typing replaces its content, and
    // settle lets the list act on the edit.
    auto* e = qobject_cast<QLineEdit*>(editor());
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, text);
    kit.settle();
}

// Opens the feasts list on the one feast "Advent" with its name's cell open.
void editAdventsName(WindowKit& kit)
{
    addFeasts({{20, 1, "Advent"}});
    kit.start([] { return makeFeastsBr({}); });
    kit.highlight("FeastsBr", 0);
    // Change opens the first editable cell, and two Tabs reach the name, the same count the
    // concurrency table gives FeastsBr.
    kit.press("FeastsBr", "Change");
    kit.tab("FeastsBr");
    kit.tab("FeastsBr");
}

// Another copy of the program reads the file's first record and acts on it.
void otherCopyOnFirst(const FileDef& def, const std::function<Status(KeyedFile&)>& act)
{
    // A separate Context stands for the other copy, with its own handle on the file, so its change
    // is unseen by the list's copy.
    Context other;
    KeyedFile& f = other.file(def);
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.set());
    ASSERT_TRUE(f.next());
    ASSERT_TRUE(act(f));
}

// ------------------------------------------------------------- lists --

TEST(FeastsBr, SortsByFeastThenLanguageAndLocatesByCode)
{
    WindowKit kit;
    // The feasts are added out of order. The list shows the language in column 0, the feast padded
    // to three digits in column 1 and the name in column 2, sorted by feast and then language:
    // (3,0), (12,0), (12,1), (40,2).
    addFeasts({{12, 1, "Epiphanie"}, {3, 0, "Third"}, {12, 0, "Epiphany"}, {40, 2, "Fortieth"}});
    kit.start([] { return makeFeastsBr({}); });
    ASSERT_EQ(kit.rows("FeastsBr"), 4);
    const QStringList expected[] = {{"0", "003", "Third"}, {"0", "012", "Epiphany"}, {"1", "012", "Epiphanie"},
                                    {"2", "040", "Fortieth"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(kit.cell("FeastsBr", r, c).trimmed(), expected[r][c]) << r << "," << c;
    // Typing "40" looks up the feast code and highlights row 3.
    kit.typeInList("FeastsBr", "40");
    EXPECT_EQ(kit.highlighted("FeastsBr"), 3);
}

TEST(FeastsBr, InsertInPlaceRefusesTheFeastTheKeyWouldLose)
{
    WindowKit kit;
    addFeasts({{5, 0, "Fifth"}});
    kit.start([] { return makeFeastsBr({}); });
    // The new row's cells run language (column 0), feast (column 1) and name (column 2), which is
    // the order the typing below follows.
    kit.press("FeastsBr", "Insert");
    // Moving between the cells stores nothing and says nothing.
    typeInCell(kit, "0");
    kit.tab("FeastsBr");
    typeInCell(kit, "0");
    kit.tab("FeastsBr");
    EXPECT_TRUE(kit.boxes().empty());
    EXPECT_EQ(feasts().size(), 1u);
    // Enter on the row with feast 0 in language 0 is refused; the row stays as typed.
    typeInCell(kit, "Nothing");
    // Feast 0 with language 0 is refused with "Invalid Feast", and afterwards the cursor is back
    // on column 0, so one Tab reaches the feast cell.
    kit.enter("FeastsBr");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Invalid Feast");
    EXPECT_EQ(feasts().size(), 1u);
    ASSERT_EQ(kit.rows("FeastsBr"), 2);
    EXPECT_EQ(kit.cell("FeastsBr", kit.highlighted("FeastsBr"), 2).trimmed(), "Nothing");
    // A code makes the row storable.
    EXPECT_EQ(kit.list("FeastsBr")->currentIndex().column(), 0);
    kit.tab("FeastsBr");
    typeInCell(kit, "7");
    kit.enter("FeastsBr");
    // The count stays at one, so storing feast 7 adds no box. It is stored as (7, 0, "Nothing",
    // ""), after feast 5.
    EXPECT_EQ(kit.boxes().size(), 1u);
    const auto all = feasts();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], std::make_tuple(int64_t(7), int64_t(0), QString("Nothing"), QString()));
}

// An unfinished new row is never stored: Esc discards it, and a key that is
// taken keeps the typed row until it is corrected or discarded.
TEST(FeastsBr, AnInsertedRowIsStoredOnlyWhenCompleted)
{
    WindowKit kit;
    addFeasts({{5, 0, "Fifth"}});
    kit.start([] { return makeFeastsBr({}); });
    kit.press("FeastsBr", "Insert");
    typeInCell(kit, "1");
    kit.tab("FeastsBr");
    // A language followed by Tab and then Esc discards the new row, and neither the file nor the
    // list keeps it.
    kit.escape("FeastsBr");
    EXPECT_EQ(feasts().size(), 1u);
    EXPECT_EQ(kit.rows("FeastsBr"), 1);

    kit.press("FeastsBr", "Insert");
    typeInCell(kit, "0");
    kit.tab("FeastsBr");
    // Feast 5 in language 0 repeats the stored key, so Enter shows one box, stores nothing and
    // leaves the row with its editor open. Esc then drops the row and keeps "Fifth".
    typeInCell(kit, "5");
    kit.tab("FeastsBr");
    typeInCell(kit, "Twice");
    kit.enter("FeastsBr");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(feasts().size(), 1u);
    EXPECT_EQ(kit.rows("FeastsBr"), 2);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor()));
    kit.escape("FeastsBr");
    EXPECT_EQ(kit.rows("FeastsBr"), 1);
    ASSERT_EQ(feasts().size(), 1u);
    EXPECT_EQ(std::get<2>(feasts()[0]), "Fifth");
}

// A stored row whose name is emptied in place is refused as a new row
// without one is: told, the cell open again, the stored name kept.
TEST(FeastsBr, AChangedRowEmptiedOfItsNameIsRefused)
{
    WindowKit kit;
    editAdventsName(kit);
    auto* e = qobject_cast<QLineEdit*>(editor());
    ASSERT_TRUE(e);
    ASSERT_EQ(e->text().trimmed(), "Advent");
    e->selectAll();
    // Backspace on the selected text empties the name before Enter tries to store it.
    kit.key("FeastsBr", Qt::Key_Backspace);
    kit.enter("FeastsBr");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Incomplete Row");
    ASSERT_EQ(feasts().size(), 1u);
    EXPECT_EQ(std::get<2>(feasts()[0]), "Advent");
    EXPECT_TRUE(qobject_cast<QLineEdit*>(editor())) << "the cell is open again to be mended";
}

// A row changed in place after another copy of the program changed the
// same record since the list read it: the change is not stored over the
// other copy's; the row shows theirs, the cell opens again with the typed
// text, and Enter then stores it on purpose.
TEST(InPlaceLists, ARowChangedByAnotherCopyIsToldAndKept)
{
    // Each entry names a list, its file and name field, how many Tabs reach the name, how the edit
    // is left, how the file is seeded and how the list is made. The name sits two Tabs from the
    // first editable cell in FeastsBr and one Tab from it in MemorialBr.
    const struct {
        const char* procedure;
        const FileDef* file;
        uint16_t field;  // the name, changed by both
        int tabs;        // from the first editable cell to the name's
        bool leaveByTab;  // the typed name is left with Tab, else with Enter
        std::function<void()> seed;
        std::function<std::unique_ptr<WindowController>()> make;
    } lists[] = {
        {"FeastsBr", &VenLit, LIT::NAME, 2, false, [] { addFeasts({{20, 1, "Advent"}}); }, [] { return makeFeastsBr({}); }},
        {"MemorialBr", &VenSaint, AST::NAMES, 1, true, [] { addMemorials({{45, 0, "Cyril"}}); },
         [] { return makeMemorialBr({}); }},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.procedure);
        WindowKit kit;
        l.seed();
        // Reads the trimmed name of the first record straight from the file, not from the list.
        const auto stored = [&] { return WindowKit::records(*l.file).at(0).str(l.field).trimmed(); };
        kit.start(l.make);
        kit.highlight(l.procedure, 0);
        kit.press(l.procedure, "Change");
        for (int i = 0; i < l.tabs; ++i)
            kit.tab(l.procedure);
        // The other copy writes "Theirs" after the list has read the record and before "Mine" is
        // typed, so the list's view of the record is out of date.
        otherCopyOnFirst(*l.file, [&](KeyedFile& f) {
            f.rec().set(l.field, "Theirs");
            return f.put();
        });
        typeInCell(kit, "Mine");
        // MemorialBr's name is left with Tab and FeastsBr's with Enter; either way must trigger
        // the attempt to store and the conflict box.
        if (l.leaveByTab)
            kit.tab(l.procedure);
        else
            kit.enter(l.procedure);
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(kit.boxes()[0].caption, "Record Was Not Updated");
        EXPECT_EQ(kit.boxes()[0].text, "This record was changed by another station.");
        EXPECT_EQ(stored(), "Theirs");
        auto* e = qobject_cast<QLineEdit*>(editor());
        ASSERT_TRUE(e) << "the cell is open again";
        EXPECT_EQ(e->text(), "Mine");
        EXPECT_EQ(kit.list(l.procedure)->currentIndex().column(), 2) << "on the name's cell";
        EXPECT_EQ(kit.cell(l.procedure, kit.highlighted(l.procedure), 2).trimmed(), "Theirs") << "the row shows theirs";
        // The second Enter stores "Mine" over "Theirs" without a further box, so the count stays
        // at one.
        kit.enter(l.procedure);
        EXPECT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(stored(), "Mine");
        EXPECT_EQ(kit.cell(l.procedure, kit.highlighted(l.procedure), 2).trimmed(), "Mine");
    }
}

// A row changed in place after another copy deleted its record: Yes stores
// the row as a new record, No lets it go from the list; nothing in silence.
TEST(InPlaceLists, ARowDeletedByAnotherCopyIsToldAndStoredAnewOnYes)
{
    // The answer is set before Enter. Answer 1 is taken as Yes, which stores the row anew; answer
    // 2 is taken as No, which drops it from the list.
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        WindowKit kit;
        editAdventsName(kit);
        otherCopyOnFirst(VenLit, [](KeyedFile& f) { return f.remove(); });
        typeInCell(kit, "Mine");
        kit.answer(answer);
        kit.enter("FeastsBr");
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(kit.boxes()[0].caption, "Record Was Not Updated");
        if (answer == 1) {
            // On Yes the record comes back with feast 20, language 1, the typed name and empty
            // readings.
            EXPECT_EQ(feasts(), (std::vector{std::make_tuple(int64_t(20), int64_t(1), QString("Mine"), QString())}));
            ASSERT_EQ(kit.rows("FeastsBr"), 1);
            EXPECT_EQ(kit.cell("FeastsBr", 0, 2).trimmed(), "Mine");
        } else {
            EXPECT_TRUE(feasts().empty());
            EXPECT_EQ(kit.rows("FeastsBr"), 0);
        }
    }
}

TEST(FeastsBr, CopyKeepsTheRowOnceAndAPlainInsertStartsEmpty)
{
    WindowKit kit;
    addFeasts({{9, 0, "Ninth"}});
    kit.start([] { return makeFeastsBr({}); });
    // Copy adds the highlighted row's values as row 1, with the cursor on its language cell, where
    // "1" is typed.
    kit.press("FeastsBr", "Copy");
    ASSERT_EQ(kit.rows("FeastsBr"), 2);
    EXPECT_EQ(kit.cell("FeastsBr", 1, 2).trimmed(), "Ninth");
    typeInCell(kit, "1");  // the translation's language
    kit.enter("FeastsBr");
    const auto all = feasts();
    ASSERT_EQ(all.size(), 2u);
    // The copy keeps feast 9 and the name and takes language 1, so the key differs from the
    // original's.
    EXPECT_EQ(all[1], std::make_tuple(int64_t(9), int64_t(1), QString("Ninth"), QString()));
    kit.press("FeastsBr", "Insert");
    const int row = kit.highlighted("FeastsBr");
    EXPECT_EQ(kit.cell("FeastsBr", row, 2).trimmed(), "");
    // A plain Insert starts with an empty name and feast "000", zero padded to three digits.
    EXPECT_EQ(kit.cell("FeastsBr", row, 1), "000");
}

TEST(MemorialBr, DateColumnAndDayNumberRange)
{
    WindowKit kit;
    // Column 0 shows the day and month as DDMM, and column 3 shows the day number padded to three
    // digits. Day 59 shows 2802, day 60 shows 0103, and day 366 shows 0101 like day 1. The rows
    // are sorted by day number: 1, 59, 60, 366.
    addMemorials({{366, 0, "Leap"}, {59, 0, "Feb 28"}, {60, 1, "Mar 1"}, {1, 0, "New Year"}});
    kit.start([] { return makeMemorialBr({}); });
    ASSERT_EQ(kit.rows("MemorialBr"), 4);
    const char* dates[] = {"0101", "2802", "0103", "0101"};
    const char* days[] = {"001", "059", "060", "366"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(kit.cell("MemorialBr", r, 0), dates[r]);
        EXPECT_EQ(kit.cell("MemorialBr", r, 3), days[r]);
    }
}

// Typing finds a day number; the digits typed after a pause or after a move
// by other means start a new number rather than lengthening the old one.
TEST(MemorialBr, TheLocatorStartsANewNumberAfterAPauseOrAMove)
{
    WindowKit kit;
    addMemorials({{1, 0, "New Year"}, {12, 0, "Twelfth"}, {45, 0, "Cyril"}, {59, 0, "Feb 28"}, {125, 0, "May"}});
    kit.start([] { return makeMemorialBr({}); });
    auto day = [&] { return kit.cell("MemorialBr", kit.highlighted("MemorialBr"), 3); };
    // "12" finds 012, and "5" typed at once lengthens the number to 125.
    kit.typeInList("MemorialBr", "12");
    EXPECT_EQ(day(), "012");
    kit.typeInList("MemorialBr", "5");  // typed on at once: 125
    EXPECT_EQ(day(), "125");
    // After 2000 ms on the kit's clock, "45" starts a new number and finds 045 instead of
    // lengthening 125.
    kit.clock().advance(2000);
    kit.typeInList("MemorialBr", "45");
    EXPECT_EQ(day(), "045");
    // Moving with the arrow key ends the number, so "1" then finds 001.
    kit.keyInList("MemorialBr", Qt::Key_Down);
    EXPECT_EQ(day(), "059");
    kit.typeInList("MemorialBr", "1");
    EXPECT_EQ(day(), "001");
}

// On an empty file Insert opens the first editable cell; a day number out of
// range keeps the typed row with the cursor on it; stored rows take their
// place in the order and Change and Delete come to life.
TEST(MemorialBr, InsertIntoAnEmptyListKeepsARefusedRow)
{
    WindowKit kit;
    kit.start([] { return makeMemorialBr({}); });
    // With no rows there is nothing to change, so Change is disabled.
    EXPECT_FALSE(kit.window("MemorialBr").control("Change").isEnabled());
    kit.press("MemorialBr", "Insert");
    QTableView* v = kit.list("MemorialBr");
    // Insert starts on column 1, which takes the level "2"; column 2 takes the name and column 3
    // the day number.
    EXPECT_EQ(v->currentIndex().column(), 1);
    typeInCell(kit, "2");
    kit.tab("MemorialBr");
    typeInCell(kit, "Someone");
    kit.tab("MemorialBr");
    EXPECT_TRUE(kit.boxes().empty());
    // 367 is past the last day number, 366, so the row is refused with "Range Error", nothing is
    // stored, and the cursor stays on column 3.
    typeInCell(kit, "367");
    kit.enter("MemorialBr");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Range Error");
    EXPECT_TRUE(WindowKit::records(VenSaint).empty());
    ASSERT_EQ(kit.rows("MemorialBr"), 1);
    EXPECT_EQ(kit.cell("MemorialBr", 0, 2).trimmed(), "Someone");
    EXPECT_EQ(v->currentIndex().column(), 3);
    typeInCell(kit, "40");
    kit.enter("MemorialBr");
    EXPECT_EQ(kit.boxes().size(), 1u);
    ASSERT_EQ(WindowKit::records(VenSaint).size(), 1u);
    // Once a record is stored, Change and Delete are enabled.
    EXPECT_TRUE(kit.window("MemorialBr").control("Change").isEnabled());
    EXPECT_TRUE(kit.window("MemorialBr").control("Delete").isEnabled());
    // A later day inserted after it, an earlier one before it.
    for (const char* day : {"30", "50"}) {
        kit.press("MemorialBr", "Insert");
        kit.tab("MemorialBr");
        typeInCell(kit, QString("Day ") + day);
        kit.tab("MemorialBr");
        typeInCell(kit, day);
        kit.enter("MemorialBr");
    }
    ASSERT_EQ(kit.rows("MemorialBr"), 3);
    const char* days[] = {"030", "040", "050"};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(kit.cell("MemorialBr", r, 3), days[r]);
    // The highlight follows the last stored row, day 50, which sorts to row 2.
    EXPECT_EQ(kit.highlighted("MemorialBr"), 2);
    EXPECT_EQ(WindowKit::records(VenSaint).size(), 3u);
}


// ----------------------------------------------------------- readings --

TEST(ReadingsForms, ServeOnlyChangeAndEditTheMemo)
{
    WindowKit kit;
    // The seeded readings "Acts 2" are what the form appends to below.
    addFeasts({{20, 0, "Pentecost", "Acts 2"}});
    struct Refusal {
        uint8_t request;
        const char* text;
    };
    // Each readings form is called directly with an Insert or a Delete request. It must refuse
    // with "Invalid Request", respond RequestCancelled and stay closed.
    for (const Refusal& r : {Refusal{InsertRecord, "This form cannot be used to insert a record"},
                             Refusal{DeleteRecord, "This form cannot be used to delete a record"}}) {
        // The unary + turns each captureless lambda into a function pointer, so both fit one
        // initializer list of a single type.
        for (auto make : {+[] { return makeFeastReadingsFr({}); }, +[] { return makeSaintReadingsFr({}); }}) {
            kit.clearBoxes();
            uint8_t response = 0;
            kit.call(make(), r.request, &response);
            ASSERT_EQ(kit.boxes().size(), 1u);
            EXPECT_EQ(kit.boxes()[0].caption, "Invalid Request");
            EXPECT_EQ(kit.boxes()[0].text, r.text);
            EXPECT_EQ(response, RequestCancelled);
            EXPECT_FALSE(kit.isOpen("FeastReadingsFr") || kit.isOpen("SaintReadingsFr"));
        }
    }
    kit.clearBoxes();
    kit.start([] { return makeFeastReadingsBr({}); });
    kit.enter("FeastReadingsBr");  // Change is the default
    ASSERT_TRUE(kit.isOpen("FeastReadingsFr"));
    // The full 80 characters of the name, padding included, before ")".
    EXPECT_EQ(kit.window("FeastReadingsFr").window().title(), "Readings  (" + QString("Pentecost").leftJustified(80) + ")");
    EXPECT_EQ(kit.text("FeastReadingsFr", "Name"), "Pentecost");
    // type() adds to the existing readings, so the test checks only for the added "; Jn 20"; the
    // memorial test uses replaceText to replace them instead.
    kit.type("FeastReadingsFr", "ReadingsText", "; Jn 20");
    kit.press("FeastReadingsFr", "OK");
    EXPECT_FALSE(kit.isOpen("FeastReadingsFr"));
    ASSERT_EQ(feasts().size(), 1u);
    EXPECT_TRUE(std::get<3>(feasts()[0]).contains("; Jn 20"));
    EXPECT_TRUE(kit.boxes().empty());
}

TEST(ReadingsForms, MemorialReadingsTitleAndChange)
{
    WindowKit kit;
    // The leading spaces of the names are kept and must show in the window title.
    addMemorials({{45, 1, "  Cyril and Methodius", "Old"}});
    kit.start([] { return makeSaintReadingsBr({}); });
    // Unlike MemorialBr, this list shows the day number in column 0 and the DDMM date in column 3,
    // so day 45 is 1402.
    EXPECT_EQ(kit.cell("SaintReadingsBr", 0, 0), "045");
    EXPECT_EQ(kit.cell("SaintReadingsBr", 0, 3), "1402");
    kit.press("SaintReadingsBr", "Change");
    ASSERT_TRUE(kit.isOpen("SaintReadingsFr"));
    EXPECT_EQ(kit.window("SaintReadingsFr").window().title(),
              "Change  (" + QString("  Cyril and Methodius").leftJustified(128) + ")");
    kit.replaceText("SaintReadingsFr", "ReadingsText", "Acts 13");
    kit.press("SaintReadingsFr", "OK");
    EXPECT_FALSE(kit.isOpen("SaintReadingsFr"));
    const auto all = WindowKit::records(VenSaint);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].str(AST::READINGS), "Acts 13");
    // Editing the readings leaves the level as it was.
    EXPECT_EQ(all[0].num(AST::LEVEL), 1);
}

// --------------------------------------------------------- renumbering --

void setNumbers(WindowKit& kit, const QString& window, const std::vector<int>& numbers)
{
    // New0 to New9 take the new number for each old number 0 to 9, so numbers must hold ten
    // values.
    for (int k = 0; k < 10; ++k)
        kit.replaceText(window, QString("New%1").arg(k), QString::number(numbers[size_t(k)]));
}

// Lets the passes' timers run to their ends.
void runPasses(WindowKit& kit)
{
    // Waits until none of the four pass windows is open any more.
    kit.waitUntil([&] {
        for (const char* pass : {"SortFeastsProc1", "SortFeastsProc2", "SortMemorialsProc1", "SortMemorialsProc2"})
            if (kit.isOpen(pass))
                return false;
        return true;
    }, 120000, 20);
}

TEST(Renumbering, FeastLanguagesAsATableOfBeforeAndAfter)
{
    // numbers gives the new value for each old number 0 to 9. after lists the expected (feast,
    // language) pairs in the same order as before.
    struct Case {
        const char* what;
        std::vector<int> numbers;
        std::vector<Feast> before;
        std::vector<std::pair<int64_t, int64_t>> after;  // (feast, language) in stored order
    } cases[] = {
        {"swap 0 and 1", {1, 0, 2, 3, 4, 5, 6, 7, 8, 9},
         {{1, 0, "A", "Gen 1"}, {1, 1, "A1"}, {2, 0, "B"}, {3, 1, "C1"}},
         {{1, 1}, {1, 0}, {2, 1}, {3, 0}}},
        {"no change", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {{1, 0, "A"}, {1, 4, "A4"}}, {{1, 0}, {1, 4}}},
        {"10..19 as 0..9, 20 and above untouched", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         {{1, 12, "A12"}, {2, 25, "B25"}, {3, 0, "C"}},
         {{1, 7}, {2, 25}, {3, 9}}},
    };
    for (const Case& c : cases) {
        WindowKit kit;
        addFeasts(c.before);
        kit.start([] { return makeSortFeastsWnd({}); });
        setNumbers(kit, "SortFeastsWnd", c.numbers);
        kit.press("SortFeastsWnd", "OK");
        // Busy["Renumbering"] is 1 while the passes run and 0 once they end.
        EXPECT_EQ(Busy["Renumbering"], 1) << c.what;
        ASSERT_TRUE(kit.isOpen("SortFeastsProc1")) << c.what;
        EXPECT_EQ(kit.window("SortFeastsProc1").window().title(), "Processing Records");
        EXPECT_EQ(kit.text("SortFeastsProc1", "Line1"), "Sorting - First Pass");
        runPasses(kit);
        EXPECT_FALSE(kit.isOpen("SortFeastsWnd")) << c.what;
        EXPECT_EQ(Busy["Renumbering"], 0) << c.what;
        EXPECT_TRUE(kit.boxes().empty()) << c.what;
        const auto all = feasts();
        ASSERT_EQ(all.size(), c.after.size()) << c.what;
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(std::get<0>(all[i]), c.after[i].first) << c.what << " " << i;
            EXPECT_EQ(std::get<1>(all[i]), c.after[i].second) << c.what << " " << i;
            // Names and readings are compared with before[i], so the passes may change only the
            // language.
            EXPECT_EQ(std::get<2>(all[i]), c.before[i].name) << c.what;
            EXPECT_EQ(std::get<3>(all[i]), c.before[i].readings) << c.what;  // the readings survive
        }
    }
}

TEST(Renumbering, DuplicateNumbersAreRefusedBeforeAnyChange)
{
    WindowKit kit;
    addFeasts({{1, 0, "A"}});
    kit.start([] { return makeSortFeastsWnd({}); });
    // The number 5 is given twice, in New2 and in New5; the focus goes to New2 and no pass starts.
    setNumbers(kit, "SortFeastsWnd", {0, 1, 5, 3, 4, 5, 6, 7, 8, 9});
    kit.press("SortFeastsWnd", "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "Number Already in Use!");
    EXPECT_EQ(kit.boxes()[0].caption, "Error");
    EXPECT_EQ(kit.window("SortFeastsWnd").window().focusedControl(), "New2");
    EXPECT_FALSE(kit.isOpen("SortFeastsProc1"));
    EXPECT_EQ(Busy["Renumbering"], 0);
    // Language 0 is unchanged, so nothing was written before the refusal.
    EXPECT_EQ(std::get<1>(feasts()[0]), 0);
}

TEST(Renumbering, ACancelOrACollisionChangesNothing)
{
    // Day 11 has levels 0 and 1, which the swap of 0 and 1 exchanges.
    const std::vector<Memorial> days = {{10, 0, "A", "R1"}, {11, 0, "B"}, {11, 1, "C"}, {12, 0, "D"}, {13, 2, "E"}};
    {
        // Cancelled part-way through the first pass.
        WindowKit kit;
        addMemorials(days);
        kit.start([] { return makeSortMemorialsWnd({}); });
        setNumbers(kit, "SortMemorialsWnd", {1, 0, 2, 3, 4, 5, 6, 7, 8, 9});
        kit.press("SortMemorialsWnd", "OK");
        ASSERT_TRUE(kit.isOpen("SortMemorialsProc1"));
        kit.wait(10);  // a tick: the first record is raised
        // The window system's close is ignored: only Cancel stops the pass.
        kit.window("SortMemorialsProc1").window().close();
        kit.settle();
        // Closing through the window system leaves the pass window open.
        ASSERT_TRUE(kit.isOpen("SortMemorialsProc1"));
        kit.press("SortMemorialsProc1", "Cancel");
        EXPECT_FALSE(kit.isOpen("SortMemorialsProc2"));
        EXPECT_FALSE(kit.isOpen("SortMemorialsWnd"));
        // After Cancel no second pass opens, and every level equals the seeded one, although the
        // first pass had already changed a record.
        EXPECT_EQ(Busy["Renumbering"], 0);
        const auto all = WindowKit::records(VenSaint);
        ASSERT_EQ(all.size(), days.size());
        for (size_t i = 0; i < days.size(); ++i)
            EXPECT_EQ(all[i].num(AST::LEVEL), days[i].level) << i;
    }
    {
        // Cancelled in the second pass, after the first has raised every record.
        WindowKit kit;
        addMemorials(days);
        kit.start([] { return makeSortMemorialsWnd({}); });
        setNumbers(kit, "SortMemorialsWnd", {1, 0, 2, 3, 4, 5, 6, 7, 8, 9});
        kit.press("SortMemorialsWnd", "OK");
        kit.waitUntil([&] { return kit.isOpen("SortMemorialsProc2"); }, 120000, 20);
        ASSERT_TRUE(kit.isOpen("SortMemorialsProc2"));
        EXPECT_EQ(kit.text("SortMemorialsProc2", "Line1"), "Sorting - Second Pass");
        kit.press("SortMemorialsProc2", "Cancel");
        EXPECT_EQ(Busy["Renumbering"], 0);
        const auto all = WindowKit::records(VenSaint);
        // Cancelling the second pass also restores every level to its seeded value.
        for (size_t i = 0; i < days.size(); ++i)
            EXPECT_EQ(all[i].num(AST::LEVEL), days[i].level) << i;
    }
    {
        // A level 10 already there collides with level 0 of the same day in the first pass.
        WindowKit kit;
        // Day 10 holds levels 1, 0 and 10. The expected box names "Process:View", and all three
        // levels stay as seeded.
        addMemorials({{10, 1, "A"}, {10, 0, "B"}, {10, 10, "C"}});
        kit.start([] { return makeSortMemorialsWnd({}); });
        setNumbers(kit, "SortMemorialsWnd", {1, 0, 2, 3, 4, 5, 6, 7, 8, 9});
        kit.press("SortMemorialsWnd", "OK");
        runPasses(kit);
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(kit.boxes()[0].caption, "Record was not updated");
        EXPECT_TRUE(kit.boxes()[0].text.contains("Process:View"));
        EXPECT_FALSE(kit.isOpen("SortMemorialsWnd"));
        EXPECT_EQ(Busy["Renumbering"], 0);
        const auto all = WindowKit::records(VenSaint);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].num(AST::LEVEL), 1);
        EXPECT_EQ(all[1].num(AST::LEVEL), 0);
        EXPECT_EQ(all[2].num(AST::LEVEL), 10);
    }
}

// ------------------------------------------------------- import files --

// The church-year day code of a date.
int64_t codeOf(int y, int m, int d) { return ChurchDayNumber(dayNumber(y, m, d)); }

TEST(ImportFiles, FeastFilesByteForByteForEasterInMarchAndInApril)
{
    // Easter falls in March in 2024 and in April in 2025, and each year's expected Lit0 and Lit3
    // contents are built from these lines.
    struct Year {
        int year;
        int easterMonth, easterDay;
        QByteArray easterLine, christmasLine;
    } years[] = {
        {2024, 3, 31, line("24", "03", "31", "Easter Sunday"), line("24", "12", "25", "No\xEBl")},
        {2025, 4, 20, line("25", "04", "20", "Easter Sunday"), line("25", "12", "25", "No\xEBl")},
    };
    for (const Year& y : years) {
        // The kit's clock is set to June of the year, and the files are named after that year.
        WindowKit kit(QDateTime(QDate(y.year, 6, 1), QTime(9, 0)));
        const int64_t easter = codeOf(y.year, y.easterMonth, y.easterDay);
        const int64_t christmas = codeOf(y.year, 12, 25);
        // A zero code would mean a day without a feast (see the next test), so Easter must get a
        // nonzero code.
        ASSERT_NE(easter, 0);
        // Easter's trailing spaces do not reach the file, and "Noël" is written with the single
        // byte 0xEB. Lit0 holds only Easter and Christmas, so feast 250 gives no line in these
        // years.
        addFeasts({{easter, 0, "Easter Sunday   "}, {christmas, 0, QString::fromUtf8("Noël")},
                   {christmas, 3, QString::fromUtf8("Noël")}, {250, 0, "Never"}, {easter, 12, "Not handled"}});
        const QString year = QString::number(y.year);
        for (int run = 0; run < 2; ++run) {  // a second run writes the same files, not twice the lines
            kit.clearBoxes();
            kit.start([] { return makeMakeLitImportPr({}); });
            ASSERT_EQ(kit.boxes().size(), 1u);
            EXPECT_EQ(kit.boxes()[0].text, "Done!");
            EXPECT_EQ(fileBytes(kit, year + "Lit0.inp"), y.easterLine + y.christmasLine) << y.year;
            EXPECT_EQ(fileBytes(kit, year + "Lit3.inp"), y.christmasLine) << y.year;
            for (int language : {1, 2, 4, 9})
                EXPECT_FALSE(QFile::exists(kit.folder(year + QString("Lit%1.inp").arg(language))));
        }
        // No file matching "*.part*" may be left in the folder after the runs.
        EXPECT_EQ(QDir(kit.folder()).entryList({"*.part*"}, QDir::Files).size(), 0);
    }
}

TEST(ImportFiles, FeastCodeZeroIsWrittenForEveryDayWithoutAFeast)
{
    WindowKit kit(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    addFeasts({{0, 2, "Weekday"}});
    kit.start([] { return makeMakeLitImportPr({}); });
    int expected = 0;
    // Counts the days of 2026 whose church-day code is 0; each of them must give one CR LF line in
    // 2026Lit2.inp.
    for (int32_t d = dayNumber(2026, 1, 1); d <= dayNumber(2026, 12, 31); ++d)
        expected += ChurchDayNumber(d) == 0;
    const QByteArray bytes = fileBytes(kit, "2026Lit2.inp");
    // The lower bound keeps the comparison from passing on a trivially small count.
    EXPECT_GT(expected, 200);
    EXPECT_EQ(bytes.count("\r\n"), expected);
    // The file starts on 1 or 2 January, whichever is the first day in 2026 with code 0.
    EXPECT_TRUE(bytes.startsWith(line("26", "01", "02", "Weekday")) || bytes.startsWith(line("26", "01", "01", "Weekday")));
}

TEST(ImportFiles, AFileThatCannotBeWrittenIsReportedNotDone)
{
    WindowKit kit(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    addFeasts({{codeOf(2025, 4, 20), 0, "Easter Sunday"}});
    ASSERT_TRUE(QDir(kit.folder()).mkdir("2025Lit0.inp"));  // a folder stands where the file goes
    kit.start([] { return makeMakeLitImportPr({}); });
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_NE(kit.boxes()[0].text, "Done!");
    EXPECT_TRUE(kit.boxes()[0].text.contains("2025Lit0.inp"));
    EXPECT_TRUE(kit.boxes()[0].text.contains("Write Error"));
    // The folder in the file's place is left as it was.
    EXPECT_TRUE(QFileInfo(kit.folder("2025Lit0.inp")).isDir());
}

// A name with letters the files' code page lacks is written with "?" for
// them, and the run says which names and letters, once each.
TEST(ImportFiles, LettersTheCodePageLacksAreNamed)
{
    WindowKit kit(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    // "Ł" and "ź" are missing from the code page but "ó" is present. "Dzień", with code 0, is
    // written on many days, and "Noël" can be written in full.
    addFeasts({{codeOf(2025, 4, 20), 1, QString::fromUtf8("Wielkanoc Łódź")}, {0, 1, QString::fromUtf8("Dzień")},
               {codeOf(2025, 12, 25), 0, QString::fromUtf8("Noël")}});
    kit.start([] { return makeMakeLitImportPr({}); });
    ASSERT_EQ(kit.boxes().size(), 2u);
    EXPECT_EQ(kit.boxes()[0].caption, "Characters Not Written");
    // The box text is split at "|" and at line breaks, so each name is looked up as one entry.
    const QStringList lines = kit.boxes()[0].text.split(QRegularExpression("[|\n]"));
    EXPECT_TRUE(lines.contains(QString::fromUtf8("2025Lit1.inp: \"Wielkanoc Łódź\" (Łź)"))) << qPrintable(kit.boxes()[0].text);
    EXPECT_EQ(lines.filter("Dzie").size(), 1);  // the feast of every day without a code, named once
    EXPECT_FALSE(kit.boxes()[0].text.contains(QString::fromUtf8("Noël")));
    EXPECT_EQ(kit.boxes()[1].text, "Done!");
    // "?\xF3" "d?" is split into two literals because a hex escape takes in every following hex
    // digit, and "d" is one.
    EXPECT_TRUE(fileBytes(kit, "2025Lit1.inp").contains(line("25", "04", "20", "Wielkanoc ?\xF3" "d?")));
    EXPECT_TRUE(fileBytes(kit, "2025Lit0.inp").contains(line("25", "12", "25", "No\xEBl")));
}

TEST(ImportFiles, MemorialFilesInALeapAndACommonYear)
{
    // Day 366 is given a day only in the leap year, and the level 3 name keeps its leading spaces
    // and "é", which is written as the single byte 0xE9.
    const std::vector<Memorial> days = {{55, 0, "Day 55"}, {60, 0, "Day 60"}, {365, 0, "Day 365"}, {366, 0, "Day 366"},
                                        {1, 12, "Level twelve"}, {2, 3, QString::fromUtf8("  Blank first é")}};
    struct Year {
        int year;
        QByteArray level0, level3, level12;
    } years[] = {
        {2024,
         line("24", "02", "25", "Day 55") + line("24", "03", "01", "Day 60") + line("24", "12", "31", "Day 365") +
             line("24", "02", "24", "Day 366"),
         line("24", "01", "02", "  Blank first \xE9"), line("24", "01", "01", "Level twelve")},
        {2025,  // day 366 has no day in a common year
         line("25", "02", "24", "Day 55") + line("25", "03", "01", "Day 60") + line("25", "12", "31", "Day 365"),
         line("25", "01", "02", "  Blank first \xE9"), line("25", "01", "01", "Level twelve")},
    };
    for (const Year& y : years) {
        WindowKit kit(QDateTime(QDate(y.year, 6, 1), QTime(9, 0)));
        addMemorials(days);
        const QString year = QString::number(y.year);
        // The second run must give the same bytes, so each file is written anew and not appended
        // to.
        for (int run = 0; run < 2; ++run) {
            kit.start([] { return makeMindreelMemorials({}); });
            ASSERT_TRUE(kit.isOpen("MindreelMemorials"));
            EXPECT_EQ(kit.window("MindreelMemorials").window().title(), "Processing Records");
            EXPECT_EQ(kit.text("MindreelMemorials", "Line2"), "0% Completed");
            kit.waitUntil([&] { return !kit.isOpen("MindreelMemorials"); }, 120000, 20);
            EXPECT_FALSE(kit.isOpen("MindreelMemorials"));
            EXPECT_TRUE(kit.boxes().empty());
            EXPECT_EQ(fileBytes(kit, year + "Mem0.inp"), y.level0) << y.year;
            EXPECT_EQ(fileBytes(kit, year + "Mem3.inp"), y.level3) << y.year;
            EXPECT_EQ(fileBytes(kit, year + "Mem12.inp"), y.level12) << y.year;
            // No memorial has level 1, so no Mem1 file is written.
            EXPECT_FALSE(QFile::exists(kit.folder(year + "Mem1.inp")));
        }
    }
}

TEST(ImportFiles, ACancelledOrEmptyMemorialRunKeepsTheLastFiles)
{
    WindowKit kit(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    // On an empty file the run shows "No Records" instead of a progress window.
    kit.start([] { return makeMindreelMemorials({}); });
    kit.wait(20);
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "No Records");
    kit.clearBoxes();

    addMemorials({{1, 0, "First"}});
    kit.start([] { return makeMindreelMemorials({}); });
    kit.waitUntil([&] { return !kit.isOpen("MindreelMemorials"); }, 120000, 20);
    const QByteArray first = fileBytes(kit, "2025Mem0.inp");
    EXPECT_EQ(first, line("25", "01", "01", "First"));
    addMemorials({{2, 0, "Second"}});
    kit.start([] { return makeMindreelMemorials({}); });
    // Cancel comes right after the start, so the file keeps the previous run's bytes and has no
    // line for "Second".
    kit.press("MindreelMemorials", "Cancel");
    EXPECT_EQ(fileBytes(kit, "2025Mem0.inp"), first);
}

} // namespace
} // namespace ven::test
