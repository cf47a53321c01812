// Documents filed under a record that is still being added: a cancelled
// new name, diary entry, category or idea detail takes them along, and a
// new record never gets a number that already owns documents (left by a
// copy that ended while adding), so it never shows another's documents.
#include "RegisterKit.h"

#include "calendar/DiaryGlobals.h"
#include "platform/DateTime.h"

namespace ven::test {
namespace {

struct Owner {
    const char* procedure;
    const char* letter;
    uint16_t numberField;
    const char* docsTab;             // the tab of the documents list ("" none)
    std::function<void(WindowKit&)> open;  // opens the form for a new record
};

class NewOwnerDocumentsTest : public RegisterTest {
protected:
    NewOwnerDocumentsTest()
    {
        add(VenIdea, [](Record& r) {
            r.set(IDE::NUMBER, 1);
            r.set(IDE::NAME, "Garden");
        });
        load(VenIdea, IDE::IDE_KEY, [](Record& r) { r.set(IDE::NUMBER, 1); });
    }

    const std::vector<Owner> owners = {
        {"NameFr", "N", NAM::RECNO, "3", [](WindowKit& k) { k.call(makeProcedure("NameFr"), InsertRecord); }},
        {"DiaryFr", "D", DRY::NUMBER, "3",
         [](WindowKit& k) {
             GCategory = 2;
             DiaryBeginDate = dayNumber(2026, 12, 15);
             k.call(makeProcedure("DiaryFr"), InsertRecord);
         }},
        {"DocCatFr", "C", CAT::CATNUM, "",
         [](WindowKit& k) {
             if (!k.isOpen("DocCatBr"))
                 k.start([] { return makeProcedure("DocCatBr"); });
             k.press("DocCatBr", "Insert");
         }},
        {"UpdateVenISub", "I", SUB::SIDENUM, "2", [](WindowKit& k) { k.call(makeProcedure("UpdateVenISub"), InsertRecord); }},
    };

    int64_t openNew(const Owner& o)
    {
        o.open(kit);
        if (!kit.isOpen(o.procedure))
            return 0;
        if (*o.docsTab)
            kit.choose(o.procedure, "Sheet", o.docsTab);
        return buffer(o.procedure).num(o.numberField);
    }

    void fileDocument(const Owner& o)
    {
        kit.press(o.procedure, "DocInsert");
        ASSERT_TRUE(kit.isOpen("UpdateVenDoc"));
        kit.replaceText("UpdateVenDoc", "Path", "/work/plan.txt");
        kit.tab("UpdateVenDoc");
        kit.replaceText("UpdateVenDoc", "Description", "Moving plan");
        kit.tab("UpdateVenDoc");
        kit.press("UpdateVenDoc", "OK");
        ASSERT_FALSE(kit.isOpen("UpdateVenDoc"));
        ASSERT_EQ(kit.rows(o.procedure, "DocList"), 1);
    }

    static size_t documentsUnder(const char* letter)
    {
        size_t n = 0;
        for (const Record& d : WindowKit::records(VenDoc))
            n += d.str(DOC::CATID).trimmed() == QLatin1String(letter);
        return n;
    }
};

TEST_F(NewOwnerDocumentsTest, ACancelledNewRecordTakesItsDocumentsAndTheNextStartsWithout)
{
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.procedure);
        const int64_t number = openNew(o);
        ASSERT_NE(number, 0);
        fileDocument(o);
        EXPECT_EQ(documentsUnder(o.letter), 1u);
        kit.press(o.procedure, "Cancel");
        ASSERT_FALSE(kit.isOpen(o.procedure));
        EXPECT_EQ(documentsUnder(o.letter), 0u) << "the cancelled record's document stayed";
        EXPECT_TRUE(WindowKit::records(VenKWrd).empty());

        openNew(o);
        EXPECT_EQ(kit.rows(o.procedure, "DocList"), 0) << "the next new record shows a document";
        kit.press(o.procedure, "Cancel");
        EXPECT_TRUE(kit.boxes().empty());
    }
}

TEST_F(NewOwnerDocumentsTest, ANumberThatOwnsDocumentsIsNotGivenToANewRecord)
{
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.procedure);
        const int64_t number = openNew(o);
        ASSERT_NE(number, 0);
        kit.press(o.procedure, "Cancel");
        // A copy that ended while adding left a document under that number.
        addDocument(int64_t(100 * (&o - &owners[0] + 1)) + number, o.letter, number, "/left/", "behind.txt");

        const int64_t next = openNew(o);
        EXPECT_NE(next, number);
        EXPECT_EQ(kit.rows(o.procedure, "DocList"), 0);
        kit.press(o.procedure, "Cancel");
        EXPECT_EQ(documentsUnder(o.letter), 1u) << "the document left behind is not the cancelled record's";
    }
}

// An idea owns its details by its number: a number under which details
// were left is passed over as well.
TEST_F(NewOwnerDocumentsTest, ANumberThatOwnsDetailsIsNotGivenToANewIdea)
{
    kit.call(makeProcedure("IdeaFr"), InsertRecord);
    ASSERT_TRUE(kit.isOpen("IdeaFr"));
    const int64_t number = buffer("IdeaFr").num(IDE::NUMBER);
    kit.press("IdeaFr", "Cancel");
    add(VenISub, [&](Record& r) {
        r.set(SUB::IDENUM, number);
        r.set(SUB::SIDENUM, 50);
        r.set(SUB::CATID, "I");
        r.set(SUB::SUBHEAD, "Left behind");
    });
    kit.call(makeProcedure("IdeaFr"), InsertRecord);
    ASSERT_TRUE(kit.isOpen("IdeaFr"));
    EXPECT_NE(buffer("IdeaFr").num(IDE::NUMBER), number);
    EXPECT_EQ(kit.rows("IdeaFr", "Details"), 0);
    kit.press("IdeaFr", "Cancel");
    EXPECT_EQ(WindowKit::records(VenISub).size(), 1u) << "the detail left behind is not the cancelled idea's";
}

} // namespace
} // namespace ven::test
