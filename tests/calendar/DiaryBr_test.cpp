// The diary browse through its window: the filter per category and date
// window, the computed columns, both orders, the form requests with Copy,
// Send Fax, the clipboard text, the reports and the list format.
#include "DiaryKit.h"
#include "LockHolder.h"

#include "calendar/DiaryBr.h"
#include "calendar/DiaryExtRp.h"
#include "calendar/DiaryFr.h"
#include "calendar/DiaryGlobals.h"
#include "core/Procedures.h"
#include "data/Dictionary.h"
#include "platform/DateTime.h"
#include "platform/Ini.h"
#include "platform/JoinedHeader.h"
#include "platform/ListFormat.h"
#include "platform/Numbering.h"
#include "platform/Picture.h"
#include "platform/RecordForm.h"
#include "platform/ReportPages.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QScrollBar>

namespace ven::test {
namespace {

// Stores one name record in VenNam under the given record number, which diary entries use to name
// their caller and client. The record is cleared first, so no field from an earlier add carries
// over. An ASSERT here only returns from this helper; the test goes on, and its later checks show
// the missing name.
void addName(int recno, const QString& last, const QString& first, const QString& org)
{
    Context ctx;
    KeyedFile& f = ctx.file(VenNam);
    ASSERT_TRUE(f.open());
    f.rec().clear();
    f.rec().set(NAM::RECNO, recno);
    f.rec().set(NAM::LASTNAME, last);
    f.rec().set(NAM::FIRSTNAME, first);
    f.rec().set(NAM::ORG, org);
    ASSERT_TRUE(f.add());
}

// The stored entry with that legend; a cleared record when none.
Record storedEntry(const QString& legend)
{
    // Scans every diary entry in NUMBER_KEY order and returns the first whose legend matches. With
    // duplicate legends, the entry with the lowest number wins.
    Context ctx;
    KeyedFile& f = ctx.file(VenDry);
    f.open();
    f.set(DRY::NUMBER_KEY);
    while (f.next())
        if (f.rec().str(DRY::LEGEND) == legend)
            return f.rec();
    // When nothing matches, the record is cleared, so the caller gets blank fields rather than the
    // last entry the scan read.
    f.rec().clear();
    return f.rec();
}

// Counts the stored diary entries. The tests use it to prove that a cancelled form or a refused
// action stored nothing.
int64_t entryCount()
{
    Context ctx;
    KeyedFile& f = ctx.file(VenDry);
    f.open();
    return f.records();
}

// What the diary form was handed as it opened.
struct FormSeen {
    // The REQUEST value when the form set up: InsertRecord for Insert and Copy, ChangeRecord for
    // Change and for Send Fax on an entry that lacks its memorandum, DeleteRecord for Delete.
    uint8_t request;
    // The global DiaryCopyRequested as the form set up. It is 1 only when the browse's Copy opened
    // the form.
    uint8_t diaryCopy;
    // The flag the form's primeFields received. It is true only for a copy.
    bool copy;
    // The legend of the primary record after the base setUp loaded it: the highlighted entry's for
    // Change, Delete and Copy, and empty for a plain Insert.
    QString legend;
    // The begin date of that same record. A copy keeps the copied entry's date.
    int64_t bdate;
};

const WindowDef kStandInDef{
    .title = "Diary",
    .w = 200,
    .h = 60,
    .controls = {
        {.name = "Legend", .kind = Kind::Entry, .x = 4, .y = 4, .w = 180, .h = 12, .picture = "s255", .use = "DRY:LEGEND"},
        {.name = "OK", .kind = Kind::Button, .text = "&OK", .x = 100, .y = 40, .w = 40, .h = 14, .flags = Default},
        {.name = "Cancel", .kind = Kind::Button, .text = "Cancel", .x = 150, .y = 40, .w = 40, .h = 14,
         .closes = RequestCancelled},
    }};

// A small diary form in place of the real one: it records what it was
// handed and, like the real one, clears DiaryCopyRequested as it closes.
class StandInDiaryFr : public RecordForm {
public:
    // Registered under the name "DiaryFr" on VenDry, so the browse's requests reach it as they
    // would reach the real form. seen_ refers to the fixture's vector, which outlives every form
    // opened in a test.
    explicit StandInDiaryFr(std::vector<FormSeen>& seen) : RecordForm("DiaryFr", kStandInDef, VenDry), seen_(seen) {}

protected:
    // Notes the copy flag without calling the base, so the test can check whether the browse asked
    // for a copy.
    void primeFields(bool copy) override { copy_ = copy; }
    bool setUp() override
    {
        // The base setUp runs first so that the primary record is loaded. Reading the legend and
        // date before it would record the wrong record.
        const bool ok = RecordForm::setUp();
        const Record& r = primary().rec();
        seen_.push_back({REQUEST, DiaryCopyRequested, copy_, r.str(DRY::LEGEND), r.num(DRY::BDATE)});
        return ok;
    }
    bool closeRequested() override
    {
        // Resets the copy request whichever button closes the form. The tests check that
        // DiaryCopyRequested is 0 after both OK and Cancel.
        DiaryCopyRequested = 0;
        // Returning true lets every close go ahead.
        return true;
    }

private:
    std::vector<FormSeen>& seen_;
    bool copy_ = false;
};

// A report or fax page that only notes its parameter and opens nothing,
// as if it had printed.
class NotingStub : public WindowController {
public:
    NotingStub() : WindowController("Stub", kDef, ProcedureTraits{}) {}

protected:
    bool setUp() override
    {
        // Reports the run as completed and returns false, so no window opens. The run is noted by
        // the factory that built this stub, not here.
        RESPONSE = RequestCompleted;
        return false;
    }

private:
    // An empty window definition, since the stub is never shown.
    static inline const WindowDef kDef{.title = "Stub", .controls = {}};
};

class DiaryBrTest : public testing::Test {
protected:
    DiaryBrTest()
    {
        InitDataFiles();
        defineProcedure("DiaryFr", [this](const QString&) { return std::make_unique<StandInDiaryFr>(seen); });
        // Every report and the fax page leave "name(parameter)" in runs. A test compares runs with
        // the exact parameter the browse built, e.g. "FaximileRp(1)" for entry number 1.
        for (const char* name : {"FaximileRp", "DiaryPhoRp", "DiaryProRp", "DiaryNotRp", "DiaryMemRp", "DiaryExtRp"})
            defineProcedure(name, [this, name](const QString& p) {
                runs << QString::fromUtf8(name) + "(" + p + ")";
                return std::make_unique<NotingStub>();
            });
    }
    ~DiaryBrTest() override
    {
        // Procedures and the two globals live beyond the fixture. Without this reset, a copy
        // request or category would leak into the next test.
        clearProcedures();
        DiaryCopyRequested = 0;
        GCategory = 0;
    }

    void open(const DiaryPeriod& p)
    {
        // The period is captured by value, because the factory runs when the kit starts the
        // window.
        kit.start([p] { return makeDiaryBr(p); });
        ASSERT_TRUE(kit.isOpen("DiaryBr"));
    }
    void closeBrowse()
    {
        kit.press("DiaryBr", "Close");
        ASSERT_FALSE(kit.isOpen("DiaryBr"));
    }
    QStringList column(int col)
    {
        // Reads each visible row's text in column col, top to bottom, so order checks see the
        // browse's current sort.
        QStringList out;
        for (int r = 0; r < kit.rows("DiaryBr"); ++r)
            out << kit.cell("DiaryBr", r, col);
        return out;
    }
    QStringList legends() { return column(kLegend); }
    void highlightLegend(const QString& legend)
    {
        // Uses the first row showing that legend. If it is absent, the ASSERT returns from this
        // helper only, and the missing highlight shows in the caller's checks.
        const int row = legends().indexOf(legend);
        ASSERT_GE(row, 0) << legend.toStdString();
        kit.highlight("DiaryBr", row);
    }
    QString highlightedLegend() { return kit.cell("DiaryBr", kit.highlighted("DiaryBr"), kLegend); }

    // The legend is the seventh column, after Beg, in, Time, End, Time and Dur, counted from 0.
    static constexpr int kLegend = 6;
    WindowKit kit;
    std::vector<FormSeen> seen;
    QStringList runs;
};

// A whole month of every category.
const DiaryPeriod kDecember{kAllCategories, dec(1), 1, dec(31), kLastTime};

TEST_F(DiaryBrTest, ListsTheEntriesOfTheCategoryInsideTheWindow)
{
    // Legends start with a letter so the alphabetical order differs from the chronological one.
    // Entries sit just either side of the window edges, such as 09:59 against 10:00 and 12:00
    // against 12:00:01.
    addEntries({
        {3, dec(5), at(0, 0), 0, 0, "j 5th midnight"},
        {3, dec(5), at(9, 59), 0, 0, "a 5th 09:59"},
        {3, dec(5), at(10, 0), 0, 0, "b 5th 10:00"},
        {3, dec(6), at(0, 0), 0, 0, "c 6th midnight"},
        {0, dec(6), at(12, 0), 0, 0, "i phone 6th"},
        {3, dec(7), at(9, 59), 0, 0, "d 7th 09:59"},
        {3, dec(7), at(12, 0), 0, 0, "e 7th 12:00"},
        {3, dec(7), at(12, 0, 1), 0, 0, "f 7th 12:00:01"},
        {3, dec(8), at(0, 0), 0, 0, "h 8th midnight"},
        {3, dec(9), at(9, 0), 0, 0, "l 9th 09:00"},
        {3, dec(9), at(11, 0), 0, 0, "k 9th 11:00"},
    });
    struct Case {
        const char* what;
        DiaryPeriod period;
        QStringList chronological;
        const char* title;
    };
    // In the first case, both ends are inclusive. b at 10:00 and e at 12:00 are listed, while a at
    // 09:59 and f at 12:00:01 are not. With all categories, the phone entry at 12:00 on the 6th
    // falls between c and d.
    const Case cases[] = {
        {"10:00 on the 5th to 12:00 on the 7th", {3, dec(5), at(10, 0), dec(7), at(12, 0)},
         {"b 5th 10:00", "c 6th midnight", "d 7th 09:59", "e 7th 12:00"}, "Meetings"},
        {"telephone entries only", {0, dec(5), at(10, 0), dec(7), at(12, 0)}, {"i phone 6th"}, "Telephone Messages & Faxes"},
        {"all categories", {kAllCategories, dec(5), at(10, 0), dec(7), at(12, 0)},
         {"b 5th 10:00", "c 6th midnight", "i phone 6th", "d 7th 09:59", "e 7th 12:00"}, "All Events"},
        // Midnight is stored as no time; it still begins the whole day.
        {"the whole 5th", {3, dec(5), 1, dec(5), kLastTime}, {"j 5th midnight", "a 5th 09:59", "b 5th 10:00"}, "Meetings"},
        {"nothing given: from now to the end of tomorrow", {3, 0, 0, 0, 0}, {"k 9th 11:00"}, "Meetings"},
        {"an end before the begin: to the end time on the next day", {3, dec(7), at(12, 0), dec(5), at(10, 0)},
         {"e 7th 12:00", "f 7th 12:00:01", "h 8th midnight"}, "Meetings"},
        {"a category without entries", {1, dec(1), 1, dec(31), kLastTime}, {}, "Projects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.period);
        EXPECT_EQ(legends(), c.chronological);
        EXPECT_EQ(kit.window("DiaryBr").window().title(), c.title);
        // Print is offered only for a single category, never for All Events.
        EXPECT_EQ(kit.control("DiaryBr", "Print").isVisible(), c.period.LCategory != kAllCategories);
        // The other order lists the same entries by legend.
        kit.choose("DiaryBr", "Sheet", "2");
        QStringList sorted = c.chronological;
        sorted.sort(Qt::CaseInsensitive);
        EXPECT_EQ(legends(), sorted);
        closeBrowse();
    }
}

TEST_F(DiaryBrTest, AlphabeticalOrderLocatesByLegendAndTheChronologicalOrderComesBack)
{
    // "apples" is lower case, so its place after sorting shows the legend order ignores case.
    addEntries({{3, dec(7), at(9, 0), 0, 0, "Zoo"},
                {3, dec(8), at(9, 0), 0, 0, "Dentist"},
                {3, dec(9), at(9, 0), 0, 0, "apples"}});
    open(kDecember);
    EXPECT_EQ(legends(), QStringList({"Zoo", "Dentist", "apples"}));
    kit.choose("DiaryBr", "Sheet", "2");
    EXPECT_EQ(legends(), QStringList({"apples", "Dentist", "Zoo"}));
    // Typing in the alphabetical list locates by legend prefix: "de" lands on Dentist.
    kit.typeInList("DiaryBr", "de");
    EXPECT_EQ(highlightedLegend(), "Dentist");
    kit.choose("DiaryBr", "Sheet", "1");
    EXPECT_EQ(legends(), QStringList({"Zoo", "Dentist", "apples"}));
    // Going back to the chronological order keeps the highlight on the same entry.
    EXPECT_EQ(highlightedLegend(), "Dentist");
}

TEST_F(DiaryBrTest, ComputedColumns)
{
    addName(7, "Doe", "John", "Acme");
    addName(8, "", "", "Zeta Ltd");
    // Fields in order: category, begin date and time, end date and time, legend, memorandum,
    // caller, client, and then the C and T values.
    addEntries({
        {3, dec(5), at(23, 0), dec(6), at(1, 0), "Overnight", "line one\r\nline two", 7, 8, "5", "12"},
        {4, dec(7), at(10, 0), dec(7), at(10, 0, 30), "Short"},
        {2, dec(8), at(9, 15), 0, 0, "Note"},
        {0, dec(8), at(0, 0), 0, 0, "Midnight call", "", 99},
        {1, dec(9), at(8, 0), dec(10), at(9, 0), "Two days"},
    });
    open(kDecember);
    // Beg, in, Time, End, Time, Dur, Legend, C, T, Cat, Caller, Client, Number, Caller#, Memorandum
    const QStringList expected[] = {
        {"Sat", "05.12", "23.00", "06.12", "01.00", " 2.00", "Overnight", "5", "012", "3", "Doe, John, Acme", "Zeta Ltd",
         "000001", "000007", "line one line two"},
        {"Mon", "07.12", "10.00", "", "10.00", " 0.01", "Short", "", "", "4", "", "", "000002", "", ""},
        {"Tue", "08.12", "00.00", "", "", "", "Midnight call", "", "", "", "", "", "000004", "000099", ""},
        {"Tue", "08.12", "09.15", "", "", "", "Note", "", "", "2", "", "", "000003", "", ""},
        {"Wed", "09.12", "08.00", "10.12", "09.00", "25.00", "Two days", "", "", "1", "", "", "000005", "", ""},
    };
    ASSERT_EQ(kit.rows("DiaryBr"), 5);
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        QStringList row;
        for (int c = 0; c < expected[r].size(); ++c)
            row << kit.cell("DiaryBr", r, c);
        EXPECT_EQ(row, expected[r]);
    }
    QStringList headers;
    QAbstractItemModel* m = kit.list("DiaryBr")->model();
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"Beg", "in", "Time", "End", "Time", "Dur", "Legend", "C", "T", "Cat", "Caller", "Client",
                                    "Number", "Caller#", "Memorandum"}));
    // "Beg" and "in" are drawn as one "Begin", in the list and in its
    // frozen columns; the other captions stand alone.
    for (QTableView* v : {kit.list("DiaryBr"), kit.list("DiaryBr")->findChild<QTableView*>("FrozenColumns")}) {
        // Both the list and its frozen-columns view must carry the joined header, or the Begin
        // caption would split once the list scrolls.
        ASSERT_NE(v, nullptr);
        auto* h = dynamic_cast<JoinedHeader*>(v->horizontalHeader());
        ASSERT_NE(h, nullptr);
        // joinedWith gives the first and last column of a caption's span: columns 0 and 1 share
        // one span, while 2 and 13 stand alone.
        EXPECT_EQ(h->joinedWith(0), std::make_pair(0, 1));
        EXPECT_EQ(h->joinedWith(1), std::make_pair(0, 1));
        EXPECT_EQ(h->joinedWith(2), std::make_pair(2, 2));
        EXPECT_EQ(h->joinedWith(13), std::make_pair(13, 13));
    }
}

TEST_F(DiaryBrTest, CopyOpensTheFormOnACopyOfTheHighlightedEntry)
{
    addEntries({{3, dec(6), at(12, 0), dec(6), at(13, 0), "Lunch"}, {3, dec(7), at(14, 0), dec(7), at(15, 0), "Board"}});
    open({3, dec(1), 1, dec(31), kLastTime});
    highlightLegend("Board");
    kit.press("DiaryBr", "Copy");
    ASSERT_TRUE(kit.isOpen("DiaryFr"));
    ASSERT_EQ(seen.size(), 1u);
    // A copy is an insert, primed from the highlighted entry and marked only through
    // DiaryCopyRequested.
    EXPECT_EQ(seen[0].request, InsertRecord);
    EXPECT_EQ(seen[0].diaryCopy, 1);
    EXPECT_TRUE(seen[0].copy);
    EXPECT_EQ(seen[0].legend, "Board");
    EXPECT_EQ(seen[0].bdate, dec(7));
    // The general CopyRequested flag stays 0, so the copy goes through the diary's own request
    // alone.
    EXPECT_EQ(CopyRequested, 0);
    kit.replaceText("DiaryFr", "Legend", "Board again");
    // Tab leaves the edited Legend field so that its text is taken before OK.
    kit.tab("DiaryFr");
    kit.press("DiaryFr", "OK");
    EXPECT_FALSE(kit.isOpen("DiaryFr"));
    EXPECT_EQ(DiaryCopyRequested, 0);
    const Record copy = storedEntry("Board again");
    // Entries 1 and 2 exist, so the copy gets number 3 rather than Board's 2.
    EXPECT_EQ(copy.num(DRY::NUMBER), 3);  // numbered anew
    EXPECT_EQ(copy.num(DRY::BDATE), dec(7));
    EXPECT_EQ(copy.num(DRY::ETIME), at(15, 0));
    EXPECT_EQ(highlightedLegend(), "Board again");  // the stored entry is highlighted
    // The copy has the same begin as Board and is listed after it.
    EXPECT_EQ(legends(), QStringList({"Lunch", "Board", "Board again"}));

    // The popup menu offers Copy too; a cancelled copy stores nothing.
    highlightLegend("Lunch");
    QMenu* menu = kit.popup("DiaryBr");
    ASSERT_NE(menu, nullptr);
    QAction* copyItem = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "C&opy")
            copyItem = a;
    ASSERT_NE(copyItem, nullptr);
    copyItem->trigger();
    // The form opens through the event loop, so the kit settles before seen is read.
    kit.settle();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].legend, "Lunch");
    EXPECT_EQ(seen[1].diaryCopy, 1);
    kit.press("DiaryFr", "Cancel");
    // Three entries remain after the cancelled copy: Lunch, Board and the earlier copy.
    EXPECT_EQ(entryCount(), 3);
    EXPECT_EQ(DiaryCopyRequested, 0);

    // A plain insert starts from a new record and is no copy.
    kit.press("DiaryBr", "Insert");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].request, InsertRecord);
    EXPECT_EQ(seen[2].diaryCopy, 0);
    EXPECT_FALSE(seen[2].copy);
    EXPECT_EQ(seen[2].legend, "");
    kit.press("DiaryFr", "Cancel");
}

TEST_F(DiaryBrTest, CopyWithTheRealDiaryFormKeepsTheCopiedMeetingTimes)
{
    defineProcedure("DiaryFr", makeDiaryFr);
    // The real form reads the current category from GCategory.
    GCategory = 3;  // as the selection leaves it for the meetings browse
    addEntries({{3, dec(7), at(14, 0), dec(7), at(15, 30), "Board"}});
    open({3, dec(1), 1, dec(31), kLastTime});
    kit.press("DiaryBr", "Copy");
    ASSERT_TRUE(kit.isOpen("DiaryFr"));
    // The request is still set while the form is open and is cleared only as it closes.
    EXPECT_EQ(DiaryCopyRequested, 1);
    EXPECT_EQ(kit.text("DiaryFr", "BeginDate"), formatDate(dec(7), u"D06-B"));
    EXPECT_EQ(kit.text("DiaryFr", "EndTime"), formatTime(at(15, 30), u"T01.B"));
    kit.press("DiaryFr", "OK");
    EXPECT_FALSE(kit.isOpen("DiaryFr"));
    EXPECT_EQ(DiaryCopyRequested, 0);
    EXPECT_EQ(entryCount(), 2);
    EXPECT_EQ(legends(), QStringList({"Board", "Board"}));
    // The copy: a number of its own, the copied times.
    Context ctx;
    KeyedFile& f = ctx.file(VenDry);
    ASSERT_TRUE(f.open());
    f.set(DRY::NUMBER_KEY);
    // In number order, the original comes first with number 1, and the copy follows with a higher
    // number.
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.rec().num(DRY::NUMBER), 1);
    ASSERT_TRUE(f.next());
    EXPECT_GT(f.rec().num(DRY::NUMBER), 1);
    EXPECT_EQ(f.rec().num(DRY::BDATE), dec(7));
    EXPECT_EQ(f.rec().num(DRY::BTIME), at(14, 0));
    EXPECT_EQ(f.rec().num(DRY::ETIME), at(15, 30));
}

TEST_F(DiaryBrTest, CopyWithoutADiaryFormLeavesNoCopyRequestBehind)
{
    // With no DiaryFr defined, Copy must show the message and leave both copy flags at 0, so no
    // later form opens as a copy.
    clearProcedures();
    addEntries({{3, dec(7), at(14, 0), dec(7), at(15, 0), "Board"}});
    open({3, dec(1), 1, dec(31), kLastTime});
    kit.press("DiaryBr", "Copy");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "The Procedure DiaryFr has not been defined.");
    EXPECT_EQ(DiaryCopyRequested, 0);
    EXPECT_EQ(CopyRequested, 0);
    EXPECT_EQ(entryCount(), 1);
}

TEST_F(DiaryBrTest, ChangeAndDeleteGoThroughTheForm)
{
    addEntries({{3, dec(6), at(12, 0), dec(6), at(13, 0), "Lunch"}, {3, dec(7), at(14, 0), dec(7), at(15, 0), "Board"}});
    open({3, dec(1), 1, dec(31), kLastTime});
    highlightLegend("Lunch");
    kit.press("DiaryBr", "Change");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].request, ChangeRecord);
    EXPECT_EQ(seen[0].legend, "Lunch");
    kit.replaceText("DiaryFr", "Legend", "Long lunch");
    kit.tab("DiaryFr");
    kit.press("DiaryFr", "OK");
    EXPECT_EQ(legends(), QStringList({"Long lunch", "Board"}));
    // Change rewrites the entry in place: it keeps number 1.
    EXPECT_EQ(storedEntry("Long lunch").num(DRY::NUMBER), 1);

    highlightLegend("Board");
    kit.press("DiaryBr", "Delete");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].request, DeleteRecord);
    EXPECT_EQ(seen[1].legend, "Board");
    kit.press("DiaryFr", "OK");
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(legends(), QStringList({"Long lunch"}));

    highlightLegend("Long lunch");
    kit.press("DiaryBr", "Delete");
    kit.press("DiaryFr", "OK");
    // With the list empty, each action that needs a highlighted entry is disabled.
    EXPECT_EQ(kit.rows("DiaryBr"), 0);
    for (const char* b : {"Change", "Delete", "Copy"})
        EXPECT_FALSE(kit.control("DiaryBr", b).isEnabled()) << b;
}

// Whichever way the form ends, the list has the keyboard focus again, so
// that Home and the arrows move in it at once.
TEST_F(DiaryBrTest, TheListHasTheFocusAgainAfterTheForm)
{
    addEntries({{3, dec(6), at(12, 0), dec(6), at(13, 0), "Lunch"}, {3, dec(7), at(14, 0), dec(7), at(15, 0), "Board"},
                {3, dec(8), at(9, 0), dec(8), at(10, 0), "Review"}});
    open({3, dec(1), 1, dec(31), kLastTime});
    const struct {
        const char* button;
        const char* ends;
        // A mouse click moves the focus to the button, so this case proves that the browse gives
        // the focus back itself.
        bool clicked;  // with the mouse, which takes the focus to the button
    } cases[] = {{"Change", "Cancel", false}, {"Change", "OK", false}, {"Insert", "OK", false}, {"Copy", "OK", false},
                 {"Delete", "Cancel", false}, {"Change", "Cancel", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << ", then " << c.ends << (c.clicked ? ", clicked" : ""));
        // Each case starts with the focus in the list, as a user's would be.
        kit.focus("DiaryBr", "List");
        highlightLegend("Review");
        if (c.clicked)
            QTest::mouseClick(kit.control("DiaryBr", c.button).widget(), Qt::LeftButton);
        else
            kit.press("DiaryBr", c.button);
        kit.settle();
        ASSERT_TRUE(kit.isOpen("DiaryFr"));
        kit.press("DiaryFr", c.ends);
        ASSERT_FALSE(kit.isOpen("DiaryFr"));
        EXPECT_EQ(kit.window("DiaryBr").window().focusedControl(), "List");
        // Home to row 0 and then Down to row 1 prove the keys reach the list, not just that it
        // reports the focus.
        kit.key("DiaryBr", Qt::Key_Home);
        EXPECT_EQ(kit.highlighted("DiaryBr"), 0);
        kit.key("DiaryBr", Qt::Key_Down);
        EXPECT_EQ(kit.highlighted("DiaryBr"), 1);
    }
}

TEST_F(DiaryBrTest, SendFaxAndClipboardFollowTheHighlightedCategory)
{
    // The Film entry has padding in its legend, memorandum and C value, to show how the clipboard
    // text trims them.
    addEntries({
        {0, dec(7), at(9, 0), 0, 0, "Call complete", "Please send the offer.", 7},
        {0, dec(7), at(10, 0), 0, 0, "Call without memo", "", 7},
        {4, dec(7), at(20, 15), dec(7), at(22, 0), " Film", " Great movie \r\n", 0, 0, " 5", "3"},
    });
    open(kDecember);
    struct Case {
        const char* legend;
        bool fax, clipboard;
    };
    // Send Fax is offered only for the telephone category (0) and Clipboard only for category 4,
    // following the highlighted row.
    for (const Case& c : {Case{"Call complete", true, false}, Case{"Call without memo", true, false}, Case{" Film", false, true}}) {
        SCOPED_TRACE(c.legend);
        highlightLegend(c.legend);
        EXPECT_EQ(kit.control("DiaryBr", "SendFax").isVisible(), c.fax);
        EXPECT_EQ(kit.control("DiaryBr", "Clipbrd").isVisible(), c.clipboard);
    }

    kit.press("DiaryBr", "Clipbrd");
    // Worked text: C " 5" becomes "TV5", the times are 20.15-22.00, and " Film" and " Great movie
    // \r\n" lose their spaces and line break. A line of 60 tildes and CR LF follows.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "TV5: 20.15-22.00 Film\r\nGreat movie\r\n" + QString(60, '~') + "\r\n");

    // An entry that lacks its memorandum opens to be completed.
    highlightLegend("Call without memo");
    // With no memorandum to send, the browse opens the entry to be completed as a change, and no
    // fax page runs.
    kit.press("DiaryBr", "SendFax");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].request, ChangeRecord);
    EXPECT_EQ(seen[0].legend, "Call without memo");
    kit.press("DiaryFr", "Cancel");
    EXPECT_TRUE(runs.isEmpty());

    highlightLegend("Call complete");
    kit.press("DiaryBr", "SendFax");
    // A complete telephone entry runs the fax page with its entry number, 1, and opens no form.
    EXPECT_EQ(runs, QStringList({"FaximileRp(1)"}));
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DiaryBrTest, PrintRunsTheCategoryReportOverTheWindow)
{
    // An extra browse over several days prints one report per programme day
    // from 06:00 to 06:00, the first from the window's begin, the last to its
    // end; a day without programmes is left out.
    addEntries({{4, dec(1), at(4, 0), dec(1), at(5, 0), "Early"}, {4, dec(4), at(22, 0), dec(4), at(23, 0), "Last"},
                {3, dec(2), at(9, 0), dec(2), at(10, 0), "Meeting"}});
    // The window runs from the start of the 1st to the end of the 4th. Meeting is category 3, so
    // it does not count for this category-4 browse.
    open({4, dec(1), 1, dec(4), kLastTime});
    kit.press("DiaryBr", "Print");
    // Parameters: order 1, category 4, then begin date, begin time, end date and end time. The
    // first report ends at time 2160000 and the next begins at 2160001, so no moment falls in two
    // reports.
    EXPECT_EQ(runs, QStringList({QString("DiaryExtRp(1,4,%1,1,%2,2160000)").arg(dec(1)).arg(dec(2)),
                                 QString("DiaryExtRp(1,4,%1,2160001,%2,%3)").arg(dec(3)).arg(dec(4)).arg(kLastTime)}));
    closeBrowse();
    // With none at all, one report over the window says there is nothing.
    runs.clear();
    open({4, dec(10), 1, dec(14), kLastTime});
    kit.press("DiaryBr", "Print");
    EXPECT_EQ(runs, QStringList({QString("DiaryExtRp(1,4,%1,1,%2,%3)").arg(dec(10)).arg(dec(14)).arg(kLastTime)}));
    closeBrowse();

    // The alphabetical tab passes order 2.
    runs.clear();
    open({3, dec(1), at(8, 0), dec(4), at(18, 0)});
    kit.choose("DiaryBr", "Sheet", "2");
    kit.press("DiaryBr", "Print");
    // Category 3 runs DiaryMemRp over the window's exact begin and end, after the order.
    EXPECT_EQ(runs, QStringList({QString("DiaryMemRp(2,3,%1,%2,%3,%4)").arg(dec(1)).arg(at(8, 0)).arg(dec(4)).arg(at(18, 0))}));
    closeBrowse();

    // A report that is not there yet says so.
    clearProcedures();
    // Category 0 uses DiaryPhoRp, which is now undefined, so a single message box names it.
    open({0, dec(1), 1, dec(2), kLastTime});
    kit.press("DiaryBr", "Print");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "The Procedure DiaryPhoRp has not been defined.");
}

// A programme day's preview closed unprinted leaves out that day only: the
// next days' reports still follow.
TEST_F(DiaryBrTest, APreviewClosedUnprintedLeavesOutItsDayOnly)
{
    // The real extra report runs here, so each programme day opens a real preview.
    defineProcedure("DiaryExtRp", [](const QString& p) { return makeDiaryExtRp(p); });
    ReportDestination d = reportDestination();
    d.output = ReportOutput::Preview;
    setReportDestination(d);
    addEntries({{4, dec(1), at(20, 0), dec(1), at(21, 0), "First"}, {4, dec(2), at(20, 0), dec(2), at(21, 0), "Second"},
                {4, dec(3), at(20, 0), dec(3), at(21, 0), "Third"}});
    open({4, dec(1), 1, dec(4), kLastTime});
    kit.press("DiaryBr", "Print");
    // Waits up to two minutes for each of the three expected previews, and three seconds for a
    // fourth that should not come. Escape closes each one unprinted.
    int previews = 0;
    for (;;) {
        QPrintPreviewDialog* preview = nullptr;
        const bool shown = kit.waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QPrintPreviewDialog*>(w); p && p->isVisible())
                    preview = p;
            return preview != nullptr;
        }, previews < 3 ? 120000 : 3000, 50);
        if (!shown)
            break;
        ++previews;
        QTest::keyClick(preview, Qt::Key_Escape);
        // Settling after the preview hides lets the browse go on to the next day's report before
        // the next wait.
        kit.waitUntil([&] { return !preview->isVisible(); }, 10000, 20);
        kit.settle();
    }
    // One preview for each of the three evenings, and no message box: closing one unprinted did
    // not stop the rest.
    EXPECT_EQ(previews, 3);
    EXPECT_TRUE(kit.boxes().empty());
    closeBrowse();
}

TEST_F(DiaryBrTest, ColumnFormatComesFromTheSettingsFileAndGoesBackAtClose)
{
    addEntries({{3, dec(7), at(9, 0), 0, 0, "Dentist"}});
    // The format lists 1-based column numbers in display order, each with a width: "7" puts the
    // legend (column 6) first, and "1" puts column 0 second.
    writeIni(kit.ini(), "DiaryBr", "?Browse:1Format", "7:100,1:16,2:22");
    open(kDecember);
    QTableView* v = kit.list("DiaryBr");
    QHeaderView* h = v->horizontalHeader();
    EXPECT_EQ(h->logicalIndex(0), kLegend);
    EXPECT_EQ(h->logicalIndex(1), 0);

    // The first two columns stay in place when the list scrolls sideways.
    auto* frozen = v->findChild<QTableView*>("FrozenColumns");
    ASSERT_NE(frozen, nullptr);
    // The list is scrolled fully right, so the main view's left edge shows a later column while
    // the frozen view keeps the first two.
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
    kit.settle();
    ASSERT_GT(v->horizontalScrollBar()->value(), 0);
    const QPoint nearLeft(3, 3);
    EXPECT_EQ(frozen->indexAt(nearLeft).column(), kLegend);
    EXPECT_NE(v->indexAt(nearLeft).column(), kLegend);
    // The frozen view's second column begins just past the legend's width and is column 0.
    EXPECT_EQ(frozen->indexAt(QPoint(h->sectionSize(kLegend) + 3, 3)).column(), 0);

    // Widening the legend must change the saved width. Closing writes back what listFormat reads,
    // with pixels converted through the window's units.
    h->resizeSection(kLegend, h->sectionSize(kLegend) + 60);
    const QString shown = listFormat(v, kit.window("DiaryBr").window().units());
    closeBrowse();
    EXPECT_EQ(readIni(kit.ini(), "DiaryBr", "?Browse:1Format", ""), shown);
    EXPECT_TRUE(shown.startsWith("7:1")) << shown.toStdString();  // the legend wider than 100
    EXPECT_NE(shown.left(5), "7:100");
}

} // namespace
} // namespace ven::test

namespace ven::test {
namespace {

// The parameter chooses how another copy holds the diary file: true for Exclusive, false for
// Shared.
struct DiaryBrLockTest : DiaryBrTest, testing::WithParamInterface<bool> {};

TEST_P(DiaryBrLockTest, ALockHeldByAnotherCopyIsAskedAboutAndNoLeavesNumberingSound)
{
    defineProcedure("DiaryFr", makeDiaryFr);
    GCategory = 2;
    addEntries({{2, dec(7), at(9, 0), dec(7), at(9, 0), "First"}});
    open(kDecember);
    {
        // The holder's scope ends before the second Insert, releasing the lock.
        FileLockHolder other(VenDry, GetParam() ? KeyedFile::Mode::Exclusive : KeyedFile::Mode::Shared);
        ASSERT_TRUE(other.held());
        QElapsedTimer t;
        t.start();
        // The coming question about the held lock is answered with 2, No, so the Insert gives up.
        kit.answer(2);  // No
        kit.press("DiaryBr", "Insert");
        // The GUI thread must not wait long on the held lock before asking.
        EXPECT_LT(t.elapsed(), 4000) << "the GUI thread waited too long";
        ASSERT_FALSE(kit.boxes().empty());
        EXPECT_EQ(kit.boxes().back().caption, "Auto Increment Error");
        EXPECT_FALSE(kit.isOpen("DiaryFr"));
    }
    kit.clearBoxes();
    kit.press("DiaryBr", "Insert");
    ASSERT_TRUE(kit.isOpen("DiaryFr"));
    kit.type("DiaryFr", "Legend", "Second");
    kit.press("DiaryFr", "OK");
    // Once the lock is gone, numbering and saving must raise no message box at all.
    for (const auto& b : kit.boxes())
        ADD_FAILURE() << b.caption.toStdString() << ": " << b.text.toStdString();
    EXPECT_FALSE(kit.isOpen("DiaryFr"));
    EXPECT_EQ(entryCount(), 2);
}

TEST_F(DiaryBrTest, YesToTheLockQuestionTriesAgainOnceTheLockIsGone)
{
    defineProcedure("DiaryFr", makeDiaryFr);
    open(kDecember);
    FileLockHolder other(VenDry);
    ASSERT_TRUE(other.held());
    int asked = 0;
    // Yes tries again each time. The lock is released at the second question, so the third try
    // succeeds and exactly two questions are asked.
    setMessageBoxHandler([&](const MessageBoxRequest& r) {
        EXPECT_EQ(r.caption, "Auto Increment Error");
        if (++asked == 2)
            other.release();
        return 1;  // Yes
    });
    kit.press("DiaryBr", "Insert");
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(kit.isOpen("DiaryFr"));
}

TEST_F(DiaryBrTest, ANumberIsNeverGivenWhileTheFileCannotBeRead)
{
    addEntries({{2, dec(7), at(9, 0), dec(7), at(9, 0), "First"}});
    // freeNumber searches the number key from 1. With entry 1 stored, it gives 2.
    EXPECT_EQ(freeNumber(VenDry, DRY::NUMBER, DRY::NUMBER_KEY, 1), 2);
    {
        FileLockHolder other(VenDry, KeyedFile::Mode::Exclusive);  // another copy keeps the file to itself
        ASSERT_TRUE(other.held());
        // While the file cannot be read, 0 is given rather than a number that may already be
        // taken.
        EXPECT_EQ(freeNumber(VenDry, DRY::NUMBER, DRY::NUMBER_KEY, 1), 0) << "1 is taken: it must not be given";
    }
    EXPECT_EQ(freeNumber(VenDry, DRY::NUMBER, DRY::NUMBER_KEY, 1), 2);
}

// Runs the lock test once with a shared lock and once with an exclusive one.
INSTANTIATE_TEST_SUITE_P(WriteOrExclusive, DiaryBrLockTest, testing::Bool());

} // namespace
} // namespace ven::test
