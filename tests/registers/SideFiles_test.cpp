// A window whose second file serves only one of its parts opens with what it
// can when that file is damaged or missing: the names list without its
// labels, the name form without its country lookup, the transactions list
// without its account names. Each says once which file and how to mend it.
#include "RegisterKit.h"

#include "core/MissingDataFiles.h"
#include "platform/DateTime.h"
#include "registers/MoneyBr.h"
#include "registers/NameBr.h"

#include <QFile>

namespace ven::test {
namespace {

// Random bytes over the whole file: not a database any more.
void damage(const FileDef& def)
{
    Store::instance().closeIdle();
    QFile f(Store::instance().pathOf(def));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = std::max<qint64>(f.size(), 4096);
    QByteArray junk(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        junk[i] = char((i * 131 + 7) % 251);
    f.seek(0);
    f.write(junk);
}

class SideFiles : public RegisterTest {
protected:
    SideFiles()
    {
        add(VenNam, [](Record& r) {
            r.set(NAM::RECNO, int64_t(1));
            r.set(NAM::CATID, "N");
            r.set(NAM::LASTNAME, "Berg");
        });
    }
    // The one "File Not Available" box, which must name `file` and `mend`.
    void expectToldOnce(const QString& file, const QString& mend)
    {
        int told = 0;
        for (const MessageBoxRequest& b : kit.boxes())
            if (b.caption == u"File Not Available") {
                ++told;
                EXPECT_TRUE(b.text.contains(file)) << b.text.toStdString();
                EXPECT_TRUE(b.text.contains(mend)) << b.text.toStdString();
            }
        EXPECT_EQ(told, 1);
    }
};

TEST_F(SideFiles, TheNamesListOpensWithoutItsLabelsAndItsFormWithoutTheCountryLookup)
{
    add(VenStick, [](Record& r) { r.set(STI::RECNO, int64_t(1)); });
    add(VenCountry, [](Record& r) { r.set(CNT::NAME, "Finland"); });
    damage(VenStick);
    damage(VenCountry);
    kit.start([] { return makeNameBr({}); });
    ASSERT_TRUE(kit.isOpen("NameBr"));
    EXPECT_EQ(kit.rows("NameBr"), 1);
    EXPECT_FALSE(kit.control("NameBr", "Sticker").isEnabled());
    expectToldOnce("VenStick.tps", "Rebuild Keys");

    // Every Insert opens the form; the country is kept as typed, the lookup
    // greyed; the damage is told once for the form.
    for (const char* last : {"Nyman", "Otto"}) {
        kit.clearBoxes();
        kit.press("NameBr", "Insert");
        ASSERT_TRUE(kit.isOpen("NameFr")) << last;
        EXPECT_FALSE(kit.control("NameFr", "Lookup").isEnabled());
        kit.type("NameFr", "Last", last);
        kit.type("NameFr", "Country", "Atlantis");
        kit.tab("NameFr");
        kit.type("NameFr", "Tel1", "09 123 45");
        kit.press("NameFr", "OK");
        EXPECT_FALSE(kit.isOpen("NameFr")) << last;
        if (QLatin1String(last) == "Nyman")
            expectToldOnce("VenCount.tps", "\"Adding a Record\" opens without its country lookup");
        else
            EXPECT_TRUE(kit.boxes().empty()) << kit.boxes()[0].text.toStdString();
    }
    int stored = 0;
    for (const Record& r : WindowKit::records(VenNam))
        if (r.str(NAM::COUNTRY).trimmed() == u"Atlantis")
            ++stored;
    EXPECT_EQ(stored, 2);
}

// The accounts file, made here before, is gone: the engine does not make it
// again empty unasked; the user, asked, keeps it missing, and the
// transactions list opens with blank names, saying how to mend it.
TEST_F(SideFiles, AMissingAccountsFileIsToldAndNotMadeAgainEmpty)
{
    AskBeforeRemakingMissingFiles();
    add(VenAcc, [](Record& r) {
        r.set(ACC::TYPE, "E");
        r.set(ACC::NUMBER, int64_t(3));
        r.set(ACC::NAME, "Food");
    });
    add(VenMoney, [](Record& r) {
        r.set(MON::DATE, int64_t(dayNumber(2026, 12, 9)));
        r.set(MON::TYPE, "E");
        r.set(MON::NUMBER, int64_t(3));
        r.set(MON::AMOUNT, 12.5);
    });
    Store::instance().closeIdle();
    const QString accounts = Store::instance().pathOf(VenAcc);
    ASSERT_TRUE(QFile::remove(accounts));
    kit.answer(2);  // not now: it is copied back first
    kit.start([] { return makeMoneyBr(); });
    Store::instance().setRemakeQuestion({});
    ASSERT_TRUE(kit.isOpen("MoneyBr"));
    ASSERT_EQ(kit.rows("MoneyBr"), 1);
    EXPECT_EQ(kit.cell("MoneyBr", 0, 5).trimmed(), "");
    EXPECT_FALSE(QFile::exists(accounts)) << "made again, empty";
    ASSERT_GE(kit.boxes().size(), 2u);
    EXPECT_EQ(kit.boxes()[0].caption, "Data File Missing");
    EXPECT_TRUE(kit.boxes()[0].text.contains("VenAcc.tps")) << kit.boxes()[0].text.toStdString();
    expectToldOnce("VenAcc.tps", "backup set");
}

} // namespace
} // namespace ven::test
