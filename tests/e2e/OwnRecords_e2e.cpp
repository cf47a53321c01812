// What a record's form keeps as its own, on the real program: two copies
// on one folder renaming one account (the second save is told, not lost),
// and a new name or diary entry cancelled after a document was filed under
// it (the document goes with it; the next new record starts without it).
#include "E2eKit.h"
#include "Seeds.h"

#include <gtest/gtest.h>

using namespace ven;
using namespace ven::e2e;

namespace {

// A message box on screen with this title.
Found box(const E2eKit& kit, const QString& title)
{
    for (const QJsonValue& w : kit.windows())
        if (w.toObject().value("class").toString() == "QMessageBox" && w.toObject().value("title").toString() == title)
            return Found{w.toObject()};
    return {};
}

QStringList boxTexts(const E2eKit& kit, const Found& b)
{
    QStringList texts;
    for (const QJsonValue& c : kit.controls(b.name()))
        texts << c.toObject().value("text").toString();
    return texts;
}

// Reads the folder's records through the engine while the program runs.
std::vector<Record> storedRecords(E2eKit& kit, const FileDef& def)
{
    std::vector<Record> out;
    kit.seed([&] {
        Context ctx;
        KeyedFile& f = ctx.file(def);
        if (!f.open())
            return;
        f.set();
        while (f.next())
            out.push_back(f.rec());
        ctx.closeAll();
    });
    return out;
}

// Opens the account form on the one account of the accounts list.
void changeTheAccount(E2eKit& kit)
{
    kit.activate("Main");
    kit.menu("&Registers", {"A&ccounts"});
    ASSERT_TRUE(kit.waitWindow("AccountsBr"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.rows("AccountsBr", "List").size() == 1; }, "the account listed"));
    kit.clickControl("AccountsBr", "Change");
    ASSERT_TRUE(kit.waitWindow("AccountsFr"));
}

void typeName(E2eKit& kit, const QString& name)
{
    kit.clickControl("AccountsFr", "Name");
    kit.key("ctrl+a");
    kit.type(name);
    ASSERT_TRUE(kit.waitFor([&] { return kit.control("AccountsFr", "Name").text() == name; }, "the name typed"));
}

} // namespace

// Copy B opens the account form, copy A renames the account and saves, then
// B renames it too: B's OK says "Record Was Not Updated" and shows A's
// name, which stays stored; A's rename is not lost.
TEST(TwoCopiesE2e, TheSecondSaveOfAnAccountIsToldAndTheFirstKept)
{
    E2eKit a;
    a.prepareFolder();
    a.seed([] {
        Context ctx;
        putRecord(ctx, VenAcc, [](Record& r) {
            r.set(ACC::TYPE, "B");
            r.set(ACC::NUMBER, 1);
            r.set(ACC::NAME, "Cash");
        });
        ctx.closeAll();
    });
    ASSERT_NO_FATAL_FAILURE(a.startPrepared());
    E2eKit b;
    b.shareFolderOf(a);
    b.start();
    // The second copy is warned that one may be running, and goes on.
    ASSERT_TRUE(b.waitFor([&] { return bool(box(b, "Start Vendrolix?")); }, "the second copy's question"));
    b.activate("Start Vendrolix?");
    b.key("alt+y");
    ASSERT_TRUE(b.waitFor([&] { return bool(b.frame()); }, "the second copy's frame"));

    ASSERT_NO_FATAL_FAILURE(changeTheAccount(b));
    ASSERT_NO_FATAL_FAILURE(changeTheAccount(a));
    ASSERT_NO_FATAL_FAILURE(typeName(a, "Cash Box"));
    a.clickControl("AccountsFr", "OK");
    ASSERT_TRUE(a.waitGone("AccountsFr"));

    ASSERT_NO_FATAL_FAILURE(typeName(b, "Petty Cash"));
    b.clickControl("AccountsFr", "OK");
    Found told;
    ASSERT_TRUE(b.waitFor([&] { return bool(told = box(b, "Record Was Not Updated")); }, "the change by another station told"));
    EXPECT_TRUE(boxTexts(b, told).join('\n').contains("changed by another station")) << boxTexts(b, told).join('\n').toStdString();
    b.activate("Record Was Not Updated");
    b.key("Return");
    ASSERT_TRUE(b.waitFor([&] { return !box(b, "Record Was Not Updated"); }, "the box to close"));
    EXPECT_TRUE(b.window("AccountsFr")) << "the form closed over the other copy's change";
    EXPECT_EQ(b.control("AccountsFr", "Name").text().trimmed(), "Cash Box");
    const std::vector<Record> stored = storedRecords(a, VenAcc);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].str(ACC::NAME).trimmed(), "Cash Box");
    // Both lists show the stored name.
    EXPECT_TRUE(a.waitFor([&] {
        const QJsonArray rows = a.rows("AccountsBr", "List");
        return rows.size() == 1 && rows[0].toObject().value("cells").toArray().at(2).toString().trimmed() == "Cash Box";
    }, "copy A's list showing its name"));
}

namespace {

// Files a document under the open form `form` from its Documents tab.
void fileDocument(E2eKit& kit, const QString& form)
{
    kit.clickControl(form, "Documents");
    kit.clickControl(form, "DocInsert");
    ASSERT_TRUE(kit.waitWindow("UpdateVenDoc"));
    kit.clickControl("UpdateVenDoc", "Path");
    kit.key("ctrl+a");
    kit.type("/work/plan.txt");
    kit.key("Tab");
    kit.clickControl("UpdateVenDoc", "Description");
    kit.key("ctrl+a");
    kit.type("Moving plan");
    kit.key("Tab");
    kit.clickControl("UpdateVenDoc", "OK");
    ASSERT_TRUE(kit.waitGone("UpdateVenDoc"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.rows(form, "DocList").size() == 1; }, "the document listed in the form"));
}

} // namespace

// A new name (Names Browse, Insert) with a document filed, then Cancel:
// the document goes with it, and the next new name opens without it.
TEST(NewRecordDocumentsE2e, ACancelledNewNameTakesItsDocument)
{
    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    ASSERT_NO_FATAL_FAILURE(kit.startPrepared());
    kit.key("F4");
    ASSERT_TRUE(kit.waitWindow("Names Browse"));
    kit.clickControl("Names Browse", "Insert");
    ASSERT_TRUE(kit.waitWindow("NameFr"));
    ASSERT_NO_FATAL_FAILURE(fileDocument(kit, "NameFr"));
    kit.clickControl("NameFr", "Cancel");
    ASSERT_TRUE(kit.waitGone("NameFr"));
    EXPECT_TRUE(storedRecords(kit, VenDoc).empty()) << "the cancelled name's document stayed";

    kit.clickControl("Names Browse", "Insert");
    ASSERT_TRUE(kit.waitWindow("NameFr"));
    kit.clickControl("NameFr", "Documents");
    kit.waitFor([&] { return !kit.rows("NameFr", "DocList").isEmpty(); }, QString(), 1500, false);
    EXPECT_TRUE(kit.rows("NameFr", "DocList").isEmpty()) << "the next new name shows the cancelled one's document";
    kit.clickControl("NameFr", "Cancel");
    ASSERT_TRUE(kit.waitGone("NameFr"));
}

// A new diary entry with a document filed, then Cancel: the document goes
// with it, and the next new entry opens without it.
TEST(NewRecordDocumentsE2e, ACancelledNewDiaryEntryTakesItsDocument)
{
    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    ASSERT_NO_FATAL_FAILURE(kit.startPrepared());
    kit.startProcedure("DiaryFr", 1);
    ASSERT_TRUE(kit.waitWindow("DiaryFr"));
    ASSERT_NO_FATAL_FAILURE(fileDocument(kit, "DiaryFr"));
    kit.clickControl("DiaryFr", "Cancel");
    ASSERT_TRUE(kit.waitGone("DiaryFr"));
    EXPECT_TRUE(storedRecords(kit, VenDoc).empty()) << "the cancelled entry's document stayed";

    kit.startProcedure("DiaryFr", 1);
    ASSERT_TRUE(kit.waitWindow("DiaryFr"));
    kit.clickControl("DiaryFr", "Documents");
    kit.waitFor([&] { return !kit.rows("DiaryFr", "DocList").isEmpty(); }, QString(), 1500, false);
    EXPECT_TRUE(kit.rows("DiaryFr", "DocList").isEmpty()) << "the next new entry shows the cancelled one's document";
    kit.clickControl("DiaryFr", "Cancel");
    ASSERT_TRUE(kit.waitGone("DiaryFr"));
}
