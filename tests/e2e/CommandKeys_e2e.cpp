// A command's key pressed in the field being typed, on the real program: the
// diary form's legend typed and Alt+O (OK's mnemonic) pressed at once, the
// focus never leaving the field, stores the entry with that legend.
#include "E2eKit.h"
#include "Seeds.h"

#include <gtest/gtest.h>

using namespace ven;
using namespace ven::e2e;

TEST(CommandKeysE2e, AltOInTheDiaryFormsLegendStoresTheLegendTyped)
{
    E2eKit kit;
    kit.prepareFolder();
    ASSERT_NO_FATAL_FAILURE(kit.startPrepared());
    kit.startProcedure("DiaryFr", 1);
    ASSERT_TRUE(kit.waitWindow("DiaryFr"));
    kit.activate("DiaryFr");
    // A note: no caller or project is asked for.
    kit.clickControl("DiaryFr", "CatNotes");
    kit.clickControl("DiaryFr", "Legend");
    kit.key("ctrl+a");
    kit.type("Budget meeting");
    ASSERT_TRUE(kit.waitFor([&] { return kit.control("DiaryFr", "Legend").text() == "Budget meeting"; }, "the legend typed"));
    ASSERT_EQ(kit.focus().value("control").toString(), "Legend");
    kit.key("alt+o");
    ASSERT_TRUE(kit.waitGone("DiaryFr")) << "OK's key did not store the entry";
    std::vector<Record> stored;
    kit.seed([&] {
        Context ctx;
        KeyedFile& f = ctx.file(VenDry);
        ASSERT_TRUE(f.open());
        f.set();
        while (f.next())
            stored.push_back(f.rec());
        ctx.closeAll();
    });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].str(DRY::LEGEND).trimmed(), "Budget meeting");
    EXPECT_EQ(stored[0].num(DRY::CATEGORY), 2);
}
