// A form's save or delete that the engine cannot do asks whether to try
// again and says why beneath the question: on a full disk, that the disk is
// full, so that the person frees room before trying again.
#include "FullDisk.h"
#include "RegisterKit.h"

namespace ven::test {
namespace {

class FullDiskChangeTest : public RegisterTest {};

TEST_F(FullDiskChangeTest, AChangeOnAFullDiskAsksToTryAgainAndNamesTheCause)
{
    FullDisk disk(1024);
    VEN_NEED_FULL_DISK(disk.mounted());
    Store::instance().closeIdle();
    Store::instance().setFolder(disk.path());
    int64_t id = 0;
    {
        Context ctx;
        KeyedFile& acc = ctx.file(VenAcc);
        ASSERT_TRUE(acc.open());
        acc.rec().clear();
        acc.rec().set(ACC::TYPE, "B");
        acc.rec().set(ACC::NUMBER, 1);
        acc.rec().set(ACC::NAME, "Cash");
        ASSERT_TRUE(acc.add());
        id = acc.currentId();
    }
    KeyedFile& f = threadContext(kFrameThread).file(VenAcc);
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.getById(id));
    kit.call(makeProcedure(QStringLiteral("AccountsFr")), ChangeRecord);
    ASSERT_TRUE(kit.isOpen("AccountsFr"));
    kit.replaceText("AccountsFr", "Name", "Cash and cards");
    kit.tab("AccountsFr");
    ASSERT_TRUE(disk.fill());
    kit.answer(3);  // Cancel: the form stays with the typed name
    kit.press("AccountsFr", "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Record Update Error");
    EXPECT_EQ(kit.boxes()[0].text, "An error was experienced changing this record. Do you want to try to save again?\n\n"
                                   "The cause: database or disk is full.");
    EXPECT_TRUE(kit.isOpen("AccountsFr"));
    kit.press("AccountsFr", "Cancel");
    f.close();
    Store::instance().closeIdle();
    Store::instance().setFolder(kit.folder());
}

} // namespace
} // namespace ven::test
