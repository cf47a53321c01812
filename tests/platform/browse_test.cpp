// The browse list and the record form: orders, locator, ranges and filter,
// select mode, Copy, insert/change/delete with their messages, in-place
// editing, list formats with F12, and a file of 100,000 records.
#include "Samples.h"

#include "platform/Ini.h"
#include "platform/ListFormat.h"

#include <QElapsedTimer>
#include <QHeaderView>

namespace ven::test {
namespace {

// Four records, numbered 1 to 4 in this order, with names in mixed case. In the second order the
// list gives alpha, bravo, Charlie, Delta, so the name order ignores case.
const std::vector<std::pair<QString, int>> kFour = {{"Delta", 10}, {"alpha", 20}, {"Charlie", 30}, {"bravo", 40}};

// Collects the trimmed text of one column from each row the kit reports for the procedure's list,
// top to bottom, so whole orders can be compared as lists of strings.
QStringList column(WindowKit& kit, const QString& proc, int col)
{
    QStringList out;
    for (int r = 0; r < kit.rows(proc); ++r)
        out << kit.cell(proc, r, col).trimmed();
    return out;
}

// The highlighted row is selected and lies whole within the list's view.
::testing::AssertionResult shownHighlighted(WindowKit& kit, const QString& proc)
{
    // Three checks, in order: a current index exists, its row is selected, and its cell lies
    // wholly within the viewport. The first failure is reported with the row and pixel range.
    QTableView* v = kit.list(proc);
    const QModelIndex cur = v->currentIndex();
    if (!cur.isValid())
        return ::testing::AssertionFailure() << "no row highlighted";
    if (!v->selectionModel()->isRowSelected(cur.row(), {}))
        return ::testing::AssertionFailure() << "row " << cur.row() << " is current but not highlighted";
    // The whole rectangle must be contained, so a row cut off at the bottom edge after a jump or
    // page still fails.
    const QRect r = v->visualRect(cur);
    if (!v->viewport()->rect().contains(r))
        return ::testing::AssertionFailure() << "row " << cur.row() << " drawn at y " << r.top() << ".." << r.bottom()
                                             << ", the view shows 0.." << v->viewport()->height() - 1;
    return ::testing::AssertionSuccess();
}

TEST(Browse, OrdersByTabLocatesAndKeepsTheHighlightedRecord)
{
    WindowKit kit;
    addSamples(kFour);
    kit.start([] { return std::make_unique<SampleBr>(); });
    EXPECT_EQ(column(kit, "SampleBr", 1), QStringList({"Delta", "alpha", "Charlie", "bravo"}));
    // Row 2 holds Charlie, whose amount is 30; the computed column shows 60 for it.
    EXPECT_EQ(kit.cell("SampleBr", 2, 3).trimmed(), "60");  // computed column
    EXPECT_EQ(kit.highlighted("SampleBr"), 0);

    // Choosing the sheet's second tab switches to the name order. The highlight stays on Delta,
    // which was row 0 and is now row 3.
    kit.choose("SampleBr", "Sheet", "2");
    EXPECT_EQ(column(kit, "SampleBr", 1), QStringList({"alpha", "bravo", "Charlie", "Delta"}));
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Delta");

    // The locator matches typed letters without regard to case, so "ch" lands on Charlie.
    kit.typeInList("SampleBr", "ch");
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Charlie");
    // The highlighted row is the record buffer of the procedure's file.
    EXPECT_EQ(kit.window("SampleBr").file(sampleFile()).rec().str(TST::NAME), "Charlie");
    // "zz" sorts after every name, so the locator stops on the last row rather than leaving no
    // highlight.
    kit.typeInList("SampleBr", "zz");
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Delta");  // past the last: the last
}

TEST(Browse, EmptyListDisablesChangeAndDeleteAndThePopupFollowsTheButtons)
{
    WindowKit kit;
    kit.start([] { return std::make_unique<SampleBr>(); });
    EXPECT_EQ(kit.rows("SampleBr"), 0);
    EXPECT_FALSE(kit.control("SampleBr", "Change").isEnabled());
    EXPECT_FALSE(kit.control("SampleBr", "Delete").isEnabled());
    // Select appears only when the list is called with SelectRecord; a list started from the menu
    // keeps it hidden.
    EXPECT_FALSE(kit.control("SampleBr", "Select").isVisible());
    QMenu* menu = kit.popup("SampleBr");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Browse Actions");
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text() + (a->isEnabled() ? "" : " (off)");
    // Each popup item mirrors its button: with no rows, Change and Delete are disabled in both
    // places.
    EXPECT_EQ(items, QStringList({"&Insert", "&Change (off)", "&Delete (off)"}));
    menu->actions()[0]->trigger();
    kit.settle();
    EXPECT_TRUE(kit.isOpen("SampleFr"));
    EXPECT_EQ(kit.window("SampleFr").REQUEST, InsertRecord);
}

TEST(Browse, SelectModeReturnsTheHighlightedRecord)
{
    WindowKit kit;
    addSamples(kFour);
    uint8_t response = 0;
    // The call writes the outcome into response when the list closes; the test reads it
    // afterwards.
    kit.call(std::make_unique<SampleBr>(), SelectRecord, &response);
    ASSERT_TRUE(kit.control("SampleBr", "Select").isVisible());
    kit.highlight("SampleBr", 2);
    kit.press("SampleBr", "Select");
    EXPECT_FALSE(kit.isOpen("SampleBr"));
    EXPECT_EQ(response, RequestCompleted);
    // The selected record is handed back through the frame thread's buffer of the sample file, not
    // through response.
    KeyedFile& f = threadContext(kFrameThread).file(sampleFile());
    EXPECT_EQ(f.rec().str(TST::NAME), "Charlie");

    // Closing a select-mode list without pressing Select answers RequestCancelled.
    kit.call(std::make_unique<SampleBr>(), SelectRecord, &response);
    kit.press("SampleBr", "Close");
    EXPECT_EQ(response, RequestCancelled);
}

TEST(Form, InsertWithRangeErrorThenSavedAndHighlighted)
{
    WindowKit kit;
    addSamples(kFour);
    kit.start([] { return std::make_unique<SampleBr>(); });
    kit.press("SampleBr", "Insert");
    auto& form = static_cast<SampleFr&>(kit.window("SampleFr"));
    EXPECT_EQ(form.REQUEST, InsertRecord);
    // A plain Insert leaves primedCopy false; only Copy sets it (see the Copy test).
    EXPECT_FALSE(form.primedCopy);
    // With records 1 to 4 on file, the form is given number 5 before anything is typed.
    EXPECT_EQ(kit.text("SampleFr", "Number").trimmed(), "5");
    EXPECT_EQ(kit.text("SampleFr", "Amount").trimmed(), "7");  // the file's initial value
    // The list's window is disabled while its form is open and enabled again once the form closes.
    EXPECT_FALSE(kit.window("SampleBr").window().outer()->isEnabled());

    kit.replaceText("SampleFr", "Name", "Echo");
    kit.tab("SampleFr");
    kit.replaceText("SampleFr", "Amount", "5000");
    kit.tab("SampleFr");
    kit.press("SampleFr", "OK");
    // Amount 5000 lies outside 0..1000, so OK raises exactly one Range Error box and the form
    // stays open with the record unsaved.
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Range Error");
    EXPECT_EQ(kit.boxes()[0].text, "The value of Amount must be between 0 and 1000.");
    EXPECT_TRUE(kit.isOpen("SampleFr"));

    kit.replaceText("SampleFr", "Amount", "50");
    kit.tab("SampleFr");
    kit.press("SampleFr", "OK");
    EXPECT_FALSE(kit.isOpen("SampleFr"));
    EXPECT_EQ(sampleCount(), 5);
    EXPECT_EQ(sampleRecord(5).str(TST::NAME), "Echo");
    // The note was never typed: the form filled it in when the record was inserted.
    EXPECT_EQ(sampleRecord(5).str(TST::NOTE), "new");  // the form's own initial value
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Echo");
    EXPECT_TRUE(kit.window("SampleBr").window().outer()->isEnabled());
}

TEST(Form, CancelAndTheCloseBoxDropChangesSilentlyAndReleaseTheNumber)
{
    WindowKit kit;
    addSamples(kFour);
    kit.start([] { return std::make_unique<SampleBr>(); });
    kit.press("SampleBr", "Insert");
    kit.replaceText("SampleFr", "Name", "Dropped");
    kit.tab("SampleFr");
    kit.press("SampleFr", "Cancel");
    EXPECT_EQ(sampleCount(), 4);
    kit.press("SampleBr", "Insert");
    // The cancelled insert gave number 5 back, so the next insert is offered 5 again rather than
    // 6.
    EXPECT_EQ(kit.text("SampleFr", "Number").trimmed(), "5");  // the number was released
    // Closing through the window's close box behaves like Cancel: nothing is stored and no
    // question is asked.
    kit.window("SampleFr").window().outer()->close();
    kit.settle();
    EXPECT_FALSE(kit.isOpen("SampleFr"));
    EXPECT_EQ(sampleCount(), 4);

    kit.highlight("SampleBr", 1);
    kit.press("SampleBr", "Change");
    EXPECT_EQ(kit.text("SampleFr", "Name"), "alpha");
    kit.replaceText("SampleFr", "Name", "changed");
    kit.tab("SampleFr");
    kit.window("SampleFr").window().outer()->close();
    kit.settle();
    EXPECT_EQ(sampleRecord(2).str(TST::NAME), "alpha");
    EXPECT_TRUE(kit.boxes().empty());
}

TEST(Form, ChangeAndDeleteFromTheirForms)
{
    WindowKit kit;
    addSamples(kFour);
    kit.start([] { return std::make_unique<SampleBr>(); });
    kit.highlight("SampleBr", 2);
    kit.press("SampleBr", "Change");
    kit.replaceText("SampleFr", "Amount", "33");
    kit.tab("SampleFr");
    kit.press("SampleFr", "OK");
    EXPECT_EQ(sampleRecord(3).num(TST::AMOUNT), 33);
    // The list shows the stored amount at once, in the row of the changed record.
    EXPECT_EQ(kit.cell("SampleBr", 2, 2).trimmed(), "33");

    // DELETEACTION 3: the form shows the record and OK deletes it, no question.
    kit.press("SampleBr", "Delete");
    // The delete form opens on the highlighted record, Charlie, so the user sees what OK will
    // remove.
    EXPECT_EQ(kit.text("SampleFr", "Name"), "Charlie");
    kit.press("SampleFr", "OK");
    EXPECT_EQ(sampleCount(), 3);
    EXPECT_EQ(column(kit, "SampleBr", 1), QStringList({"Delta", "alpha", "bravo"}));
    // After Charlie's row is removed, the highlight moves to the record that followed it, bravo.
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "bravo");
    EXPECT_TRUE(kit.boxes().empty());
}

TEST(Form, DeleteActionFourDeletesAtOnceWithoutAWindow)
{
    WindowKit kit;
    addSamples(kFour);
    // The fourth constructor argument sets the delete action; with 4, Delete removes the record
    // without opening a form or asking.
    kit.start([] { return std::make_unique<SampleBr>("SampleBr", ProcedureTraits{}, nullptr, 4); });
    kit.highlight("SampleBr", 0);
    kit.press("SampleBr", "Delete");
    EXPECT_FALSE(kit.isOpen("SampleFr"));
    EXPECT_EQ(sampleCount(), 3);
    EXPECT_EQ(kit.rows("SampleBr"), 3);
    EXPECT_TRUE(kit.boxes().empty());
}

TEST(Form, ChangedByAnotherStationShowsTheirsAndTheHistoryKeyRecallsMine)
{
    WindowKit kit;
    addSamples(kFour);
    kit.start([] { return std::make_unique<SampleBr>(); });
    kit.highlight("SampleBr", 0);
    kit.press("SampleBr", "Change");
    kit.replaceText("SampleFr", "Name", "Mine");
    kit.tab("SampleFr");
    {
        Context other;
        KeyedFile& f = other.file(sampleFile());
        ASSERT_TRUE(f.open());
        f.rec().set(TST::NUMBER, 1);
        ASSERT_TRUE(f.get(TST::NUMBERKEY));
        f.rec().set(TST::NAME, "Theirs");
        // A separate Context stores a change to record 1 while this form still holds the record it
        // read before.
        ASSERT_TRUE(f.put());
    }
    kit.press("SampleFr", "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);
    // The conflict is reported, the form stays open and shows the other station's value in place
    // of the typed one.
    EXPECT_EQ(kit.boxes()[0].caption, "Record Was Not Updated");
    EXPECT_TRUE(kit.isOpen("SampleFr"));
    EXPECT_EQ(kit.text("SampleFr", "Name"), "Theirs");
    kit.control("SampleFr", "Name").select();
    // Ctrl+' in the Name field brings back the value typed before the conflict, and OK then stores
    // it over "Theirs".
    kit.key("SampleFr", (Qt::CTRL | Qt::Key_Apostrophe).toCombined(), "Name");
    EXPECT_EQ(kit.text("SampleFr", "Name"), "Mine");
    kit.press("SampleFr", "OK");
    EXPECT_EQ(sampleRecord(1).str(TST::NAME), "Mine");
}

TEST(Form, CopyOpensTheFormOnACopyWithANewNumber)
{
    WindowKit kit;
    addSamples(kFour);
    kit.start([] { return std::make_unique<SampleBr>(); });
    kit.highlight("SampleBr", 2);
    kit.press("SampleBr", "Copy");
    auto& form = static_cast<SampleFr&>(kit.window("SampleFr"));
    // CopyRequested reads 0 once the form has opened on the copy.
    EXPECT_EQ(CopyRequested, 0);
    EXPECT_TRUE(form.primedCopy);
    EXPECT_EQ(form.REQUEST, InsertRecord);
    EXPECT_EQ(kit.text("SampleFr", "Name"), "Charlie");
    // Every field is copied except the number, which is the next free one, 5, as for a plain
    // insert.
    EXPECT_EQ(kit.text("SampleFr", "Number").trimmed(), "5");
    kit.press("SampleFr", "OK");
    EXPECT_EQ(sampleRecord(5).str(TST::NAME), "Charlie");
    EXPECT_EQ(sampleRecord(5).num(TST::AMOUNT), 30);
}

TEST(Form, FormsServingSomeRequestsRefuseTheOthers)
{
    WindowKit kit;
    addSamples(kFour);
    const struct {
        std::initializer_list<uint8_t> serves;
        uint8_t request;
        const char* text;
    } cases[] = {
        {{InsertRecord}, ChangeRecord, "This form cannot be used to update a record"},
        {{InsertRecord}, DeleteRecord, "This form cannot be used to delete a record"},
        {{ChangeRecord}, InsertRecord, "This form cannot be used to insert a record"},
    };
    for (const auto& c : cases) {
        kit.clearBoxes();
        auto form = std::make_unique<SampleFr>();
        // setServes limits the requests the form accepts; each case asks for one outside that set.
        form->setServes(c.serves);
        uint8_t response = 0;
        // A refused request cancels the call, never shows the form, and raises one Invalid Request
        // box naming the refused action.
        kit.call(std::move(form), c.request, &response);
        EXPECT_EQ(response, RequestCancelled);
        EXPECT_FALSE(kit.isOpen("SampleFr"));
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(kit.boxes()[0].caption, "Invalid Request");
        EXPECT_EQ(kit.boxes()[0].text, c.text);
    }
    // None of the refused requests touched the file.
    EXPECT_EQ(sampleCount(), 4);
}

TEST(Browse, RangeLimitsAndFiltersAreBoundValues)
{
    WindowKit kit;
    addSamples(kFour);
    int least = 15;
    // least is captured by reference, so the filter reads its current value each time the list is
    // filled.
    kit.start([&least] {
        return std::make_unique<SampleBr>("SampleBr", ProcedureTraits{}, [&least](BrowseList& b) {
            b.setRange(TST::NUMBER, int64_t(2), int64_t(4));
            b.setFilter([&least](const Record& r) { return r.num(TST::AMOUNT) > least; });
        });
    });
    // The range 2..4 drops Delta (number 1). The filter keeps amounts above 15: alpha 20, Charlie
    // 30, bravo 40.
    EXPECT_EQ(column(kit, "SampleBr", 1), QStringList({"alpha", "Charlie", "bravo"}));
    // Raising the threshold to 25 takes effect only at the refill that the GainFocus event brings
    // about.
    least = 25;
    postEvent(Event::GainFocus, kit.window("SampleBr").thread());
    kit.settle();
    // alpha, with an amount of 20, now fails the filter; Charlie and bravo remain.
    EXPECT_EQ(column(kit, "SampleBr", 1), QStringList({"Charlie", "bravo"}));
    kit.keyInList("SampleBr", Qt::Key_End);
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "bravo");
}

TEST(Browse, RefillsWhenTheDataChangeElsewhere)
{
    WindowKit kit;
    addSamples(kFour);
    kit.start([] { return std::make_unique<SampleBr>(); });
    kit.highlight("SampleBr", 1);
    // A record is added outside the list while the list shows row 1.
    addSamples({{"Foxtrot", 1}}, 10);
    postEvent(Event::GainFocus, kit.window("SampleBr").thread());
    kit.settle();
    EXPECT_EQ(kit.rows("SampleBr"), 5);
    // The refill brings in the fifth row and keeps the highlight on the same record, alpha.
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "alpha");
}

TEST(Browse, EditsInPlace)
{
    WindowKit kit;
    addSamples(kFour);
    kit.start([] {
        return std::make_unique<SampleBr>("SampleBr", ProcedureTraits{}, [](BrowseList& b) { b.setEditInPlace(true); });
    });
    QTableView* v = kit.list("SampleBr");
    kit.highlight("SampleBr", 3);
    kit.press("SampleBr", "Insert");
    // In-place Insert adds an empty row to the list and opens an editor on it instead of opening a
    // form.
    ASSERT_EQ(kit.rows("SampleBr"), 5);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    QTest::keyClicks(editor, "Zulu");
    // Return stores the edited row; fields that were not typed keep the file's initial values.
    QTest::keyClick(editor, Qt::Key_Return);
    kit.settle();
    EXPECT_EQ(sampleCount(), 5);
    EXPECT_EQ(sampleRecord(5).str(TST::NAME), "Zulu");
    EXPECT_EQ(sampleRecord(5).num(TST::AMOUNT), 7);  // the file's initial value

    kit.highlight("SampleBr", 1);
    kit.press("SampleBr", "Change");
    editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    // The editor opens on the current text, so it is selected first and the typing replaces it.
    qobject_cast<QLineEdit*>(editor)->selectAll();
    QTest::keyClicks(editor, "Alpha");
    QTest::keyClick(editor, Qt::Key_Return);
    kit.settle();
    EXPECT_EQ(sampleRecord(2).str(TST::NAME), "Alpha");
    EXPECT_EQ(kit.cell("SampleBr", 1, 1), "Alpha");
    (void)v;

    // Answers the confirmation box that in-place Delete raises with its first button, which
    // deletes.
    kit.answer(1);
    kit.highlight("SampleBr", 0);
    kit.press("SampleBr", "Delete");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Confirm Delete");
    EXPECT_EQ(sampleCount(), 4);
    // Deletion happened from the list itself, with no form opened.
    EXPECT_FALSE(kit.isOpen("SampleFr"));
}

TEST(ListFormats, FirstWayWithF12AndSecondWay)
{
    WindowKit kit;
    addSamples(kFour);
    ProcedureTraits first;
    // Switchable keeps both the designed and the user's format and lets F12 switch between them.
    first.format = FormatWay::Switchable;
    kit.start([first] { return std::make_unique<SampleBr>("FmtBr", first); });
    QHeaderView* h = kit.list("FmtBr")->horizontalHeader();
    const DialogUnits du = kit.window("FmtBr").window().units();
    const int designedName = h->sectionSize(1);
    // The user widens Name to 120 dialog units; on close this width is stored as the user format.
    h->resizeSection(1, du.x(120));
    kit.press("FmtBr", "Close");
    // The number column ("n_7") is widened to show "9,999,999" whole.
    const QString ini = kit.ini();
    // Stored as column:width in dialog units; ORIG holds the designed widths and USER the ones
    // showing at close.
    EXPECT_EQ(readIni(ini, "FmtBr", "?Browse:1:ORIG", ""), "1:33,2:80,3:30,4:30");
    EXPECT_EQ(readIni(ini, "FmtBr", "?Browse:1:USER", ""), "1:33,2:120,3:30,4:30");

    // Opening shows the user format; F12 the designed one; closing keeps what showed.
    kit.start([first] { return std::make_unique<SampleBr>("FmtBr", first); });
    h = kit.list("FmtBr")->horizontalHeader();
    EXPECT_EQ(h->sectionSize(1), du.x(120));
    // F12 toggles between the user format and the designed one.
    kit.keyInList("FmtBr", Qt::Key_F12);
    EXPECT_EQ(h->sectionSize(1), designedName);
    kit.keyInList("FmtBr", Qt::Key_F12);
    EXPECT_EQ(h->sectionSize(1), du.x(120));
    kit.keyInList("FmtBr", Qt::Key_F12);
    // The third F12 leaves the designed widths showing, so closing stores them as the user format.
    kit.press("FmtBr", "Close");
    EXPECT_EQ(readIni(ini, "FmtBr", "?Browse:1:USER", ""), "1:33,2:80,3:30,4:30");

    // A malformed format from the file leaves the designed columns.
    writeIni(ini, "FmtBr", "?Browse:1:USER", "2:abc,,9:9");
    kit.start([first] { return std::make_unique<SampleBr>("FmtBr", first); });
    // "abc", an empty entry and column 9 cannot be applied, so the designed widths are kept.
    EXPECT_EQ(kit.list("FmtBr")->horizontalHeader()->sectionSize(1), designedName);
    kit.press("FmtBr", "Close");

    // The second way: one format, moved columns kept, F12 does nothing.
    ProcedureTraits second;
    second.format = FormatWay::Single;
    // The single format lists column 3 first, then column 1.
    writeIni(ini, "OneFmtBr", "?Browse:1Format", "3:30,1:20");
    kit.start([second] { return std::make_unique<SampleBr>("OneFmtBr", second); });
    h = kit.list("OneFmtBr")->horizontalHeader();
    // Logical index 2 is column 3 in zero-based terms; it is shown in the first position.
    EXPECT_EQ(h->logicalIndex(0), 2);
    // The stored 20 is too narrow for "9,999,999": widened as it is read.
    EXPECT_EQ(h->sectionSize(0), du.x(33));
    // With a single format F12 has no other format to switch to, so widths stay the same.
    kit.keyInList("OneFmtBr", Qt::Key_F12);
    EXPECT_EQ(h->sectionSize(0), du.x(33));
    kit.press("OneFmtBr", "Close");
    // Columns are written in the order shown, those missing from the stored text appended; column
    // 1 is stored at its widened 33.
    EXPECT_EQ(readIni(ini, "OneFmtBr", "?Browse:1Format", ""), "3:30,1:33,2:80,4:30");
}

TEST(Browse, HundredThousandRecordsOpenAtOnceAndScrollToTheEnd)
{
    WindowKit kit;
    std::vector<std::pair<QString, int>> many;
    many.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        many.emplace_back(QStringLiteral("Name %1").arg(99999 - i, 5, 10, QChar('0')), i % 1000);
    addSamples(many);

    QElapsedTimer t;
    t.start();
    kit.start([] { return std::make_unique<SampleBr>(); });
    const qint64 openMs = t.elapsed();
    EXPECT_LT(openMs, 1000);  // the bench holds the real figure
    EXPECT_EQ(kit.cell("SampleBr", 0, 0).trimmed(), "1");
    // Only pages around the view are held, so the row count stays far below the file's 100,000.
    EXPECT_LT(kit.rows("SampleBr"), 1000);  // only pages around the view are read

    // Paging down reads on; the numbers stay in order without a gap.
    for (int i = 0; i < 200; ++i)
        kit.keyInList("SampleBr", Qt::Key_PageDown);
    const int at = kit.highlighted("SampleBr");
    const int number = kit.cell("SampleBr", at, 0).trimmed().toInt();
    EXPECT_GT(number, 1000);
    // The row above the highlight holds the number just before it, so paging left no gap.
    EXPECT_EQ(kit.cell("SampleBr", at - 1, 0).trimmed().toInt(), number - 1);
    EXPECT_LT(kit.rows("SampleBr"), 1000);

    kit.keyInList("SampleBr", Qt::Key_End);
    // Spaces are removed before comparing, since the shown number may contain them inside as well
    // as around it.
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 0).remove(' '), "100000");
    EXPECT_TRUE(shownHighlighted(kit, "SampleBr"));
    kit.keyInList("SampleBr", Qt::Key_PageUp);
    kit.keyInList("SampleBr", Qt::Key_Up);
    const int up = kit.highlighted("SampleBr");
    EXPECT_EQ(kit.cell("SampleBr", up, 0).remove(' ').toInt() + 1, kit.cell("SampleBr", up + 1, 0).remove(' ').toInt());
    EXPECT_TRUE(shownHighlighted(kit, "SampleBr"));
    kit.keyInList("SampleBr", Qt::Key_Home);
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 0).trimmed(), "1");
    EXPECT_TRUE(shownHighlighted(kit, "SampleBr"));
    kit.choose("SampleBr", "Sheet", "2");
    // In the name order, "name 5" lands on the first name at or after it ignoring case: Name
    // 50000.
    kit.typeInList("SampleBr", "name 5");
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Name 50000");
    EXPECT_TRUE(shownHighlighted(kit, "SampleBr"));
    // The locator deep in the file, typed on and taken back.
    kit.typeInList("SampleBr", "6");
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Name 56000");
    EXPECT_TRUE(shownHighlighted(kit, "SampleBr"));
    // Backspace shortens the locator text to "name 5", and the list goes back to Name 50000.
    kit.keyInList("SampleBr", Qt::Key_Backspace);
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Name 50000");
    EXPECT_TRUE(shownHighlighted(kit, "SampleBr"));

    // A record inserted deep in the file is shown highlighted after the form.
    kit.press("SampleBr", "Insert");
    // "Name 77777a" sorts just after Name 77777, so the list must read around a place far from the
    // rows it holds.
    kit.type("SampleFr", "Name", "Name 77777a");
    kit.tab("SampleFr");
    kit.press("SampleFr", "OK");
    ASSERT_FALSE(kit.isOpen("SampleFr"));
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Name 77777a");
    EXPECT_TRUE(shownHighlighted(kit, "SampleBr"));
    // So is the record a refresh keeps when the window is active again.
    postEvent(Event::GainFocus, kit.window("SampleBr").thread());
    kit.settle();
    EXPECT_EQ(kit.cell("SampleBr", kit.highlighted("SampleBr"), 1), "Name 77777a");
    EXPECT_TRUE(shownHighlighted(kit, "SampleBr"));
}

} // namespace
} // namespace ven::test
