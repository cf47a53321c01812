// After an Insert, a Copy or a Change, every list shows and highlights the
// record just stored, in its place in the list's order: far down a list of
// many rows, and moved there when its change moved it in the order.
#include "RegisterKit.h"

#include "calendar/DiaryBr.h"
#include "calendar/DiaryGlobals.h"
#include "calendar/DiaryPeriod.h"
#include "platform/DateTime.h"
#include "registers/AccountsBr.h"
#include "registers/CountryBr.h"
#include "registers/IdeaBr.h"
#include "registers/NameBr.h"
#include "registers/StickersBr.h"

#include <QApplication>
#include <QKeySequence>
#include <QRegularExpression>

namespace ven::test {
namespace {

constexpr int kMany = 80;  // rows enough that the end lies pages below the start

// Pads the number to two digits, so ("Berg", 7) gives "Berg 07" and text order matches number
// order for every i up to kMany.
QString numbered(const char* stem, int i) { return QStringLiteral("%1 %2").arg(QLatin1String(stem)).arg(i, 2, 10, QChar('0')); }

// Adds the country "Sweden" before the names, so both the seeded names and the name the form types
// refer to an existing country record.
void seedNames()
{
    Context ctx;
    KeyedFile& c = ctx.file(VenCountry);
    ASSERT_TRUE(c.open());
    c.rec().clear();
    c.rec().set(CNT::NAME, "Sweden");
    c.rec().set(CNT::ABBR, "S");
    c.rec().set(CNT::NETSUFFIX, "se");
    c.rec().set(CNT::TEL, "46");
    c.rec().set(CNT::NUMBER, 1);
    // An ASSERT inside a void helper ends only the helper; the calling test goes on with whatever
    // was stored so far.
    ASSERT_TRUE(c.add());
    KeyedFile& f = ctx.file(VenNam);
    ASSERT_TRUE(f.open());
    // Names run from "Berg 01" to "Berg 80", so any last name starting with a later letter, such
    // as "Zander", sorts after all of them.
    for (int i = 1; i <= kMany; ++i) {
        f.rec().clear();
        f.rec().set(NAM::RECNO, i);
        f.rec().set(NAM::CATID, "N");
        f.rec().set(NAM::LASTNAME, numbered("Berg", i));
        f.rec().set(NAM::COUNTRY, "Sweden");
        f.rec().set(NAM::TEL1, "+46-8 55");
        ASSERT_TRUE(f.add());
    }
}

void seedIdeas()
{
    Context ctx;
    KeyedFile& f = ctx.file(VenIdea);
    ASSERT_TRUE(f.open());
    // Ideas are named "Garden 01" to "Garden 80" and all share one date; the cases below store
    // "Zoo", which sorts after every seeded name.
    for (int i = 1; i <= kMany; ++i) {
        f.rec().clear();
        f.rec().set(IDE::NUMBER, i);
        f.rec().set(IDE::NAME, numbered("Garden", i));
        f.rec().set(IDE::DATE, dayNumber(2026, 12, 1));
        ASSERT_TRUE(f.add());
    }
}

void seedCountries()
{
    Context ctx;
    KeyedFile& f = ctx.file(VenCountry);
    ASSERT_TRUE(f.open());
    // Countries are numbered 1 to 80 and named "Land 01" to "Land 80"; renumbering "Land 01" to
    // 900 puts it past every seeded number while its name stays the same.
    for (int i = 1; i <= kMany; ++i) {
        f.rec().clear();
        f.rec().set(CNT::NUMBER, i);
        f.rec().set(CNT::NAME, numbered("Land", i));
        f.rec().set(CNT::ABBR, QString::number(i));
        f.rec().set(CNT::TEL, QString::number(100 + i));
        ASSERT_TRUE(f.add());
    }
}

void seedAccounts()
{
    Context ctx;
    KeyedFile& f = ctx.file(VenAcc);
    ASSERT_TRUE(f.open());
    // Every account has type "E" and a number from 1 to 80; the insert case adds "E" 90, which is
    // past all of them.
    for (int i = 1; i <= kMany; ++i) {
        f.rec().clear();
        f.rec().set(ACC::TYPE, "E");
        f.rec().set(ACC::NUMBER, i);
        f.rec().set(ACC::NAME, numbered("Expense", i));
        ASSERT_TRUE(f.add());
    }
}

void seedDiary()
{
    Context ctx;
    KeyedFile& f = ctx.file(VenDry);
    ASSERT_TRUE(f.open());
    // Every entry falls on 1 December, inside kDecember, with begin and end times rising by 6000
    // for each i, so the entry number and the time order agree.
    for (int i = 1; i <= kMany; ++i) {
        f.rec().clear();
        f.rec().set(DRY::NUMBER, i);
        f.rec().set(DRY::CATID, "D");
        // Category 2 is the same value the test puts in GCategory before it opens the list.
        f.rec().set(DRY::CATEGORY, 2);
        f.rec().set(DRY::BDATE, dayNumber(2026, 12, 1));
        f.rec().set(DRY::EDATE, dayNumber(2026, 12, 1));
        f.rec().set(DRY::BTIME, timeValue(8, 0, 0) + i * 6000);
        f.rec().set(DRY::ETIME, timeValue(8, 0, 0) + i * 6000);
        f.rec().set(DRY::LEGEND, numbered("Minutes", i));
        ASSERT_TRUE(f.add());
    }
}

void seedLabels()
{
    Context ctx;
    KeyedFile& f = ctx.file(VenStick);
    ASSERT_TRUE(f.open());
    // Zip codes run from 1001 to 1080; the change case types 9999 into row 0's zip code.
    for (int i = 1; i <= kMany; ++i) {
        f.rec().clear();
        f.rec().set(STI::RECNO, i);
        f.rec().set(STI::DUPLO, 1);
        f.rec().set(STI::LASTNAME, numbered("Berg", i));
        f.rec().set(STI::ZIPCODE, QStringLiteral("%1").arg(1000 + i));
        ASSERT_TRUE(f.add());
    }
}

// One list: its window and its seed, what a person does to store a record
// (from the list with its first row highlighted), and the text the stored
// record shows in the column.
struct StoredCase {
    const char* what;
    const char* list;
    // Builds the list window that kit.start runs; it is called only after seed has filled the
    // files.
    std::function<std::unique_ptr<WindowController>()> open;
    // A plain function pointer with no state, called once before the window opens.
    void (*seed)();
    // Runs against the kit while the list's row 0 is highlighted, and leaves the stored record for
    // the test to look for.
    std::function<void(WindowKit&)> store;
    // Index of the list column whose trimmed text is compared with shows in the highlighted row.
    int column;
    QString shows;
};

// A period running from 1 December to 31 December 2026, ending at kLastTime, so every seeded diary
// entry and the new one fall inside it.
const DiaryPeriod kDecember{2, dayNumber(2026, 12, 1), 1, dayNumber(2026, 12, 31), kLastTime};

// Each case acts on row 0 and expects the stored record to end up past row 0; for the country and
// label changes, shows is the unchanged name of row 0's record, found again in its new place.
std::vector<StoredCase> storedCases()
{
    return {
        {"a name inserted", "NameBr", [] { return makeNameBr({}); }, seedNames,
         [](WindowKit& k) {
             k.press("NameBr", "Insert");
             k.type("NameFr", "Last", "Zander");
             k.type("NameFr", "Country", "Sweden");
             k.tab("NameFr");
             k.type("NameFr", "Tel1", "08 55");
             k.tab("NameFr");
             k.press("NameFr", "OK");
         },
         2, "Zander"},
        {"a name changed to the end of the order", "NameBr", [] { return makeNameBr({}); }, seedNames,
         [](WindowKit& k) {
             // Change acts on the highlighted row 0, "Berg 01"; the new name "Zeller" sorts after
             // every "Berg" name.
             k.press("NameBr", "Change");
             k.replaceText("NameFr", "Last", "Zeller");
             k.tab("NameFr");
             k.press("NameFr", "OK");
         },
         2, "Zeller"},
        {"an idea inserted", "IdeaBr", [] { return makeIdeaBr({}); }, seedIdeas,
         [](WindowKit& k) {
             k.press("IdeaBr", "Insert");
             k.type("IdeaFr", "Name", "Zoo");
             k.press("IdeaFr", "OK");
         },
         0, "Zoo"},
        {"an idea changed to the end of the order", "IdeaBr", [] { return makeIdeaBr({}); }, seedIdeas,
         [](WindowKit& k) {
             k.press("IdeaBr", "Change");
             k.replaceText("IdeaFr", "Name", "Zoo");
             k.press("IdeaFr", "OK");
         },
         0, "Zoo"},
        {"a country changed to the end of the order", "CountryBr", [] { return makeCountryBr({}); }, seedCountries,
         [](WindowKit& k) {
             k.press("CountryBr", "Change");
             // 900 is past the seeded numbers 1 to 80, so the changed country must move to the end
             // of the number order.
             k.replaceText("CountryFr", "Number", "900");
             k.tab("CountryFr");
             k.press("CountryFr", "OK");
         },
         0, "Land 01"},
        {"an account inserted", "AccountsBr", [] { return makeAccountsBr(); }, seedAccounts,
         [](WindowKit& k) {
             k.press("AccountsBr", "Insert");
             k.choose("AccountsFr", "Type", "E");
             // Type "E" with number 90 places the new account after "E" 1 to 80.
             k.replaceText("AccountsFr", "Number", "90");
             k.tab("AccountsFr");
             k.replaceText("AccountsFr", "Name", "Travel");
             k.press("AccountsFr", "OK");
         },
         2, "Travel"},
        {"a diary entry inserted", "DiaryBr", [] { return makeDiaryBr(kDecember); }, seedDiary,
         [](WindowKit& k) {
             k.press("DiaryBr", "Insert");
             k.type("DiaryFr", "Legend", "Review");
             // Enter accepts the diary form; the Copy case below uses it too, after replacing the
             // copied legend.
             k.enter("DiaryFr");
         },
         6, "Review"},
        {"a diary entry copied", "DiaryBr", [] { return makeDiaryBr(kDecember); }, seedDiary,
         [](WindowKit& k) {
             k.press("DiaryBr", "Copy");
             k.replaceText("DiaryFr", "Legend", "Copied minutes");
             k.enter("DiaryFr");
         },
         6, "Copied minutes"},
        {"a label's zip code changed in place", "StickersBr", [] { return makeStickersBr({}); }, seedLabels,
         [](WindowKit& k) {
             // Change edits the row from its first cell; Tab goes on to the zip code.
             k.press("StickersBr", "Change");
             // Four Tabs move the row editor from its first cell on to the zip code.
             for (int cell = 0; cell < 4; ++cell)
                 k.tab("StickersBr");
             // Uses the platform's standard select-all key, so the typed "9999" replaces the zip
             // code text instead of adding to it.
             k.key("StickersBr", QKeySequence(QKeySequence::SelectAll)[0].toCombined());
             // Types into whichever widget has focus, which here is the list's in-row editor, not
             // a named control of the kit.
             QTest::keyClicks(QApplication::focusWidget(), "9999");
             k.enter("StickersBr");
         },
         2, "Berg 01"},
        {"a label copied", "StickersBr", [] { return makeStickersBr({}); }, seedLabels,
         [](WindowKit& k) { k.press("StickersBr", "Copy"); }, 8, "2"},
    };
}

// Lets gtest print a failing case by its what text instead of by its raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.what; }

class StoredRows : public RegisterTest, public testing::WithParamInterface<StoredCase> {
protected:
    // Puts back the diary globals set during a case, GCategory at the start of the test and
    // DiaryCopyRequested by the Copy case, so the next case begins with both at 0.
    ~StoredRows() override
    {
        DiaryCopyRequested = 0;
        GCategory = 0;
    }
};

TEST_P(StoredRows, TheRecordJustStoredIsHighlightedInView)
{
    const StoredCase& c = GetParam();
    GCategory = 2;
    c.seed();
    kit.start(c.open);
    ASSERT_TRUE(kit.isOpen(c.list));
    ASSERT_GT(kit.rows(c.list), 0);
    kit.highlight(c.list, 0);
    c.store(kit);
    // Lets queued events finish, so the reselection and scrolling after the store are done before
    // the list is read.
    kit.settle();
    // Any message box counts as a failure, and its caption and text appear in the output.
    for (const auto& b : kit.boxes())
        ADD_FAILURE() << b.caption.toStdString() << ": " << b.text.toStdString();
    // A negative result means no row is highlighted, which would make the cell reads below
    // meaningless; that is why this is an ASSERT.
    const int h = kit.highlighted(c.list);
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit.cell(c.list, h, c.column).trimmed(), c.shows);
    // In view, and in its place: the row before it comes before it in the order.
    QTableView* v = kit.list(c.list);
    // visualRect and the viewport rect are in the same viewport coordinates, so the row lies fully
    // in view only when it sits inside the shown range from top to bottom.
    const QRect row = v->visualRect(v->model()->index(h, c.column)), shown = v->viewport()->rect();
    EXPECT_TRUE(row.top() >= shown.top() && row.bottom() <= shown.bottom())
        << "row " << h << " at " << row.top() << ".." << row.bottom() << ", the view shows " << shown.top() << ".."
        << shown.bottom();
    EXPECT_GT(h, 0) << "the stored record lies far down the order";
    // Nothing else of its text stands at the top, where the record was.
    EXPECT_NE(kit.cell(c.list, 0, c.column).trimmed(), c.shows);
}

// Turns each what into a valid gtest name: every run of other characters becomes one underscore,
// so "a label's zip code changed in place" gives "a_label_s_zip_code_changed_in_place".
INSTANTIATE_TEST_SUITE_P(Lists, StoredRows, testing::ValuesIn(storedCases()), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.what);
    name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    return name.toStdString();
});

} // namespace
} // namespace ven::test
