// The data files at work: creation, range checks, duplicates, optional keys,
// key orders, auto-numbers, relations and the text and time conventions.
#include "DataFolder.h"

#include "platform/DateTime.h"
#include "platform/Ini.h"
#include "platform/Messages.h"
#include "platform/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ven;
using ven::test::DataFolder;

namespace {

// Each test gets its own temporary program folder through DataFolder and a single Context, so the
// records and placeholders of one test never reach another.
struct Files : ven::test::DataFilesTest {};

TEST_F(Files, EveryFileIsCreatedEmptyOnFirstOpen)
{
    // Every file in the dictionary is opened through the fixture's open, which already expects
    // success; each must come up with no records and leave its file at the path the Store gives
    // for it.
    for (const FileDef* def : dictionary().files) {
        KeyedFile& f = open(*def);
        EXPECT_EQ(f.records(), 0) << def->label;
        EXPECT_TRUE(QFileInfo::exists(Store::instance().pathOf(*def))) << def->label;
    }
    // VenCount.tps is checked by name in the folder itself, besides the dictionary's own files.
    EXPECT_TRUE(QFileInfo::exists(folder.path("VenCount.tps")));
    // Ven_DLS goes to the fixed folder, which DataFolder sets to the "machine" subfolder, and not
    // to the program folder beside the others.
    EXPECT_TRUE(QFileInfo::exists(folder.path("machine/Ven_DLS.tps")));
    EXPECT_FALSE(QFileInfo::exists(folder.path("Ven_DLS.tps")));
}

// A file made in the folder before and missing now is not made again
// empty unless the question says so; a never-made one (a first start) is.
TEST_F(Files, AMissingFileMadeHereBeforeIsMadeAgainOnlyWhenAsked)
{
    const QString path = Store::instance().pathOf(VenIdea);
    KeyedFile& f = open(VenIdea);
    f.close();
    // Closing the instance alone does not release the file; closeIdle must also run, or the
    // removal below would act on a file the Store still holds.
    Store::instance().closeIdle();
    ASSERT_TRUE(QFile::remove(path));
    Status st = f.open();
    // With the file gone and no question installed, the open fails with message 23 and does not
    // make the file afresh.
    EXPECT_EQ(st.message, 23);
    EXPECT_TRUE(st.text.contains("missing")) << st.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    int asked = 0;
    for (const bool remake : {false, true}) {
        // The question is asked with the file's definition and its full path, and its answer
        // decides whether the file is remade. The first pass answers false, the second true.
        Store::instance().setRemakeQuestion([&](const FileDef& def, const QString& p) {
            ++asked;
            EXPECT_EQ(&def, &VenIdea);
            EXPECT_EQ(p, path);
            return remake;
        });
        // Each pass must ask exactly once: with false the open still fails and no file appears;
        // with true it succeeds and the file exists again.
        EXPECT_EQ(f.open().ok(), remake);
        EXPECT_EQ(QFileInfo::exists(path), remake);
    }
    // The lambda captures asked, path and the loop's remake by reference, so it is cleared before
    // those variables end.
    Store::instance().setRemakeQuestion({});
    // Two passes, one question each: 2.
    EXPECT_EQ(asked, 2);
    f.close();
    // The note is in the folder's settings; machine-wide files have none.
    EXPECT_EQ(readIni(folder.path("Vendrolix.ini"), "Data Files", "VenIdea.tps", {}), "Made");
    open(Ven_DLS);
    // Opening the machine-wide Ven_DLS writes no Vendrolix.ini in the machine folder.
    EXPECT_FALSE(QFileInfo::exists(folder.path("machine/Vendrolix.ini")));
}

TEST_F(Files, EncryptedFilesAreNotPlainDatabases)
{
    open(VenDry);
    open(VenDays);
    auto header = [&](const char* name) {
        QFile f(folder.path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The first 15 bytes are enough: "SQLite format 3" has exactly 15 characters.
        return f.read(15);
    };
    EXPECT_NE(header("VenDry.tps"), QByteArray("SQLite format 3"));
    EXPECT_EQ(header("VenDays.tps"), QByteArray("SQLite format 3"));
}

TEST_F(Files, RangeChecksAtTheirBounds)
{
    struct Case {
        const FileDef* file;
        uint16_t field;
        int64_t value;
        // An empty string marks a value that must be accepted.
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {&VenPrg, PRG::BUTTONNUMBER, 0, "The value of Button Number (001 - 100) must be between 1 and 100."},
        {&VenPrg, PRG::BUTTONNUMBER, 101, "The value of Button Number (001 - 100) must be between 1 and 100."},
        {&VenPrg, PRG::BUTTONNUMBER, 100, ""},
        {&VenCalc, CAL::MEMNUM, 0, "The value of Memory Number must be between 1 and 255."},
        {&VenCalc, CAL::MEMNUM, 255, ""},
        {&VenPro, PRO::CATEGORY, 5, "The value of Category must be between 0 and 4."},
        {&VenPro, PRO::CATEGORY, 4, ""},
        {&VenSaint, AST::DAYNO, 0, "The value of Day Number (1-366) must be between 1 and 366."},
        {&VenSaint, AST::DAYNO, 367, "The value of Day Number (1-366) must be between 1 and 366."},
        {&VenBirth, BTH::DAYNO, 367, "The value of Day Number (1-366) must be between 1 and 366."},
        {&VenBirth, BTH::DAYNO, 366, ""},
    };
    for (const Case& c : cases) {
        KeyedFile& f = open(*c.file);
        // The record is primed before the field is set, so files with auto-numbers take their
        // number and any placeholder before the insert.
        ASSERT_TRUE(f.primeRecord().ok());
        f.rec().set(c.field, c.value);
        // Each VenPrg case gets its own name, "p0", "p101" and "p100", so the three inserts differ
        // in more than the button number.
        if (c.file == &VenPrg)
            f.rec().set(PRG::NAME, QString("p%1").arg(c.value));
        Status st = f.insert();
        // The count is taken after the failed insert, so it still includes any placeholder the
        // priming wrote.
        const int64_t before = f.records();
        if (*c.message) {
            EXPECT_EQ(st.message, 16) << c.file->label << " " << c.value;
            EXPECT_EQ(st.text.toStdString(), c.message);
            // Message 16 carries the title "Range Error"; the text names the field's label with
            // its limits, as in "between 1 and 100".
            EXPECT_EQ(messageTitle(st.message), "Range Error");
            f.cancelAutoInc();
            // Only VenPro and VenBirth lose a record when the number is given back, which shows
            // that their priming wrote a placeholder. For the other three files the count does not
            // change.
            EXPECT_EQ(f.records(), before - (c.file == &VenPro || c.file == &VenBirth ? 1 : 0));
        } else {
            EXPECT_TRUE(st.ok()) << c.file->label << " " << st.text.toStdString();
        }
    }
}

TEST_F(Files, DuplicatesAreNamedByTheKeyDescription)
{
    KeyedFile& usr = open(VenUsr);
    usr.rec().set(USR::NAME, "Anna Berg");
    usr.rec().set(USR::PWD, "secret");
    ASSERT_TRUE(usr.insert().ok());

    usr.rec().clear();
    // The same name in capitals collides with "Anna Berg", so the name key ignores case. The
    // message names the key by its description, "Name Key".
    usr.rec().set(USR::NAME, "ANNA BERG");
    usr.rec().set(USR::PWD, "other");
    Status st = usr.insert();
    EXPECT_EQ(st.message, 13);
    EXPECT_EQ(st.text, "Adding this record creates a duplicate entry for the key: Name Key");

    // After the failed insert the buffer still holds the rejected record. Only the name changes
    // here, and the password "secret" now collides under "Password key".
    usr.rec().set(USR::NAME, "Carl");
    usr.rec().set(USR::PWD, "secret");
    st = usr.insert();
    EXPECT_EQ(st.text, "Adding this record creates a duplicate entry for the key: Password key");
    // Neither rejected insert stored anything, so only Anna Berg remains.
    EXPECT_EQ(usr.records(), 1);

    // One note a day, one special day per date and show code, one memory per kind and number.
    KeyedFile& note = open(VenNote);
    note.rec().set(ANT::DATE, 82000);
    ASSERT_TRUE(note.insert().ok());
    // Inserting the same buffer again repeats the date 82000, and the note key refuses it.
    EXPECT_EQ(note.insert().message, 13);

    KeyedFile& days = open(VenDays);
    days.rec().set(DAY::DATE, 82000);
    days.rec().set(DAY::SHOW, 1);
    ASSERT_TRUE(days.insert().ok());
    days.rec().set(DAY::SHOW, 2);
    // Date and show code together form the key: show 2 on the same date is accepted, and repeating
    // it is refused.
    EXPECT_TRUE(days.insert().ok());
    EXPECT_EQ(days.insert().message, 13);

    KeyedFile& calc = open(VenCalc);
    calc.rec().set(CAL::CM, "M");
    calc.rec().set(CAL::MEMNUM, 7);
    ASSERT_TRUE(calc.insert().ok());
    calc.rec().set(CAL::CM, "m");
    // "m" collides with "M" for memory 7, so case is ignored in this key as well.
    EXPECT_EQ(calc.insert().message, 13);
}

TEST_F(Files, OptionalKeysLeaveOutBlankRecords)
{
    KeyedFile& usr = open(VenUsr);
    // Two fully blank users both go in, although NAME and PWD have unique keys.
    for (int i = 0; i < 2; ++i) {  // two blank users do not collide in the unique keys
        usr.rec().clear();
        ASSERT_TRUE(usr.insert().ok());
    }
    usr.rec().set(USR::NAME, "Eva");
    usr.rec().set(USR::PWD, "pw");
    ASSERT_TRUE(usr.insert().ok());
    // The file holds 3 records, but a walk along NAME_KEY meets only Eva, because the optional key
    // leaves the blank ones out.
    EXPECT_EQ(usr.records(), 3);
    usr.set(USR::NAME_KEY);
    int seen = 0;
    while (usr.next().ok())
        ++seen;
    EXPECT_EQ(seen, 1);
    usr.rec().clear();
    // A lookup with a blank buffer finds nothing, even though blank records are stored.
    EXPECT_EQ(usr.get(USR::NAME_KEY).code, Err::NotFound);
}

TEST_F(Files, AlarmKeyPutsTheLargerAdvanceFirst)
{
    KeyedFile& ala = open(VenAlarm);
    // The three alarms share date 82000 and time 4320001 and differ only in warning. They are
    // inserted out of order, 6001, 60001, 1.
    for (int warning : {6001, 60001, 1}) {
        ASSERT_TRUE(ala.primeRecord().ok());
        ala.rec().set(ALA::DATE, 82000);
        ala.rec().set(ALA::TIME, 4320001);
        ala.rec().set(ALA::WARNING, warning);
        ASSERT_TRUE(ala.insert().ok());
    }
    ala.set(ALA::ALARM_KEY);
    std::vector<int64_t> order;
    while (ala.next().ok())
        order.push_back(ala.rec().num(ALA::WARNING));
    // Forward along ALARM_KEY the larger warning comes first: 60001, 6001, 1.
    EXPECT_EQ(order, (std::vector<int64_t>{60001, 6001, 1}));
    // and backwards the other way round
    ala.setToEnd(ALA::ALARM_KEY);
    order.clear();
    while (ala.previous().ok())
        order.push_back(ala.rec().num(ALA::WARNING));
    // From the end, previous yields the exact reverse, so the descending part holds in both
    // directions.
    EXPECT_EQ(order, (std::vector<int64_t>{1, 6001, 60001}));
}

TEST_F(Files, AutoNumbersCountWithinTheLeadingComponent)
{
    KeyedFile& bth = open(VenBirth);
    auto addLine = [&](int day) {
        bth.rec().clear();
        bth.rec().set(BTH::DAYNO, day);
        EXPECT_TRUE(bth.insert().ok());
        return bth.rec().num(BTH::LINE);
    };
    // LINE counts separately for each DAYNO: day 40 gets 1 and 2, day 41 starts again at 1, and
    // day 40 then continues with 3.
    EXPECT_EQ(addLine(40), 1);
    EXPECT_EQ(addLine(40), 2);
    EXPECT_EQ(addLine(41), 1);
    EXPECT_EQ(addLine(40), 3);
    // A form that primes first and sets the day afterwards still counts within that day.
    ASSERT_TRUE(bth.primeRecord().ok());
    bth.rec().set(BTH::DAYNO, 41);
    ASSERT_TRUE(bth.insert().ok());
    // The second record of day 41 is numbered 2, although the day was set only after priming.
    EXPECT_EQ(bth.rec().num(BTH::LINE), 2);

    // The first record of an empty auto-numbered file is number 1.
    const std::pair<const FileDef*, uint16_t> firsts[] = {{&VenAlarm, ALA::NBR}, {&VenDry, DRY::NUMBER},
        {&VenNam, NAM::RECNO}, {&VenDCat, CAT::CATNUM}, {&VenIdea, IDE::NUMBER}, {&VenISub, SUB::SIDENUM}};
    for (auto [def, field] : firsts) {
        KeyedFile& f = open(*def);
        ASSERT_TRUE(f.primeRecord().ok());
        EXPECT_EQ(f.rec().num(field), 1) << def->label;
        // Priming stores a placeholder at once, so the file already counts 1 record before any
        // insert.
        EXPECT_EQ(f.records(), 1) << "the placeholder is written at once";
        Context other;  // another window numbering meanwhile gets the next number
        KeyedFile& g = other.file(*def);
        ASSERT_TRUE(g.open().ok());
        ASSERT_TRUE(g.primeRecord().ok());
        // A second Context priming the same file while the first placeholder exists receives 2,
        // not 1.
        EXPECT_EQ(g.rec().num(field), 2) << def->label;
        g.cancelAutoInc();
        // Cancelling releases only the second context's placeholder, so the first one's record
        // keeps the count at 1.
        EXPECT_EQ(f.records(), 1) << "a cancelled number is released";
    }
}

TEST_F(Files, InitialValuesOfNewRecords)
{
    KeyedFile& dls = open(Ven_DLS);
    dls.primeRecord();
    // Times count hundredths of a second after midnight plus one, as packTime shows below: 1080001
    // is 03:00 and 360001 is 01:00.
    EXPECT_EQ(dls.rec().num(DLS::TIME), 1080001);
    EXPECT_EQ(dls.rec().num(DLS::CHANGE), 360001);
    KeyedFile& dry = open(VenDry);
    dry.primeRecord();
    EXPECT_EQ(dry.rec().str(DRY::CATID), "D");
    KeyedFile& sub = open(VenISub);
    sub.primeRecord();
    EXPECT_EQ(sub.rec().str(SUB::CATID), "i");
    KeyedFile& nam = open(VenNam);
    nam.primeRecord();
    EXPECT_EQ(nam.rec().str(NAM::CATID), "N");
    // The three auto-numbered files were primed above; cancelling gives their numbers and
    // placeholders back.
    dry.cancelAutoInc();
    sub.cancelAutoInc();
    nam.cancelAutoInc();
}

// Adds a document with one keyword to an owner.
void addDocument(Context& ctx, const char* kind, int64_t owner, int64_t docnum)
{
    KeyedFile& doc = ctx.file(VenDoc);
    doc.open();
    doc.rec().clear();
    // A document belongs to its owner through the kind letter in CATID and the owner's number in
    // CATNUM. Its keyword row points back to it only through DOCNUM.
    doc.rec().set(DOC::CATID, kind);
    doc.rec().set(DOC::CATNUM, owner);
    doc.rec().set(DOC::DOCNUM, docnum);
    doc.rec().set(DOC::DOCNAME, QString("doc%1.txt").arg(docnum));
    ASSERT_TRUE(doc.insert().ok());
    KeyedFile& wrd = ctx.file(VenKWrd);
    wrd.open();
    wrd.rec().clear();
    wrd.rec().set(WRD::DOCNUM, docnum);
    wrd.rec().set(WRD::KEYWORD, "tax");
    ASSERT_TRUE(wrd.insert().ok());
}

TEST_F(Files, DeletingAnOwnerCascadesAndCategoriesRestrict)
{
    KeyedFile& dry = open(VenDry);
    ASSERT_TRUE(dry.primeRecord().ok());
    dry.rec().set(DRY::LEGEND, "Meeting");
    ASSERT_TRUE(dry.insert().ok());
    addDocument(ctx, "D", dry.rec().num(DRY::NUMBER), 1);
    // Kind "N" with owner 1 is not the diary entry, so this document and its keyword must survive
    // the cascade below.
    addDocument(ctx, "N", 1, 2);  // another owner's document stays

    // Deleting the diary entry takes its kind "D" document and that document's keyword with it,
    // leaving one of each.
    ASSERT_TRUE(dry.deleteWithChildren().ok());
    EXPECT_EQ(dry.records(), 0);
    EXPECT_EQ(open(VenDoc).records(), 1);
    EXPECT_EQ(open(VenKWrd).records(), 1);

    KeyedFile& cat = open(VenDCat);
    ASSERT_TRUE(cat.primeRecord().ok());
    cat.rec().set(CAT::CATID, "C");
    cat.rec().set(CAT::CATNAME, "Letters");
    ASSERT_TRUE(cat.insert().ok());
    addDocument(ctx, "C", cat.rec().num(CAT::CATNUM), 3);
    Status st = cat.deleteWithChildren();
    // A category with documents cannot be deleted. The refusal is message 30, and its text names
    // the referencing file, VenDoc.
    EXPECT_EQ(st.message, 30);
    EXPECT_EQ(st.text, "This record is referenced from the file VenDoc. This record cannot be deleted while these "
                       "references exist.");
    EXPECT_EQ(cat.records(), 1);

    // Changing its number is refused too, and the number is reset.
    const int64_t num = cat.rec().num(CAT::CATNUM);
    cat.rec().set(CAT::CATNUM, 99);
    // Renumbering that category from its number to 99 is refused with message 31, and the buffer
    // gets the old number back.
    st = cat.updateWithChildren();
    EXPECT_EQ(st.message, 31);
    EXPECT_EQ(cat.rec().num(CAT::CATNUM), num);
}

TEST_F(Files, AccountChangesCarryToTransactionsButDeletesAreRefused)
{
    KeyedFile& acc = open(VenAcc);
    acc.rec().set(ACC::TYPE, "B");
    acc.rec().set(ACC::NUMBER, 1);
    acc.rec().set(ACC::NAME, "Bank");
    ASSERT_TRUE(acc.insert().ok());
    KeyedFile& mon = open(VenMoney);
    for (int i = 1; i <= 2; ++i) {
        mon.rec().clear();
        mon.rec().set(MON::TYPE, "B");
        mon.rec().set(MON::NUMBER, 1);
        mon.rec().set(MON::DATE, 82000);
        // The two postings differ only in time, 1 and 2, so they are separate records for the same
        // account and date.
        mon.rec().set(MON::TIME, i);
        ASSERT_TRUE(mon.insert().ok());
    }
    acc.rec().set(ACC::NUMBER, 5);
    // Renumbering the account from 1 to 5 is carried into both money records, as the walk below
    // checks.
    ASSERT_TRUE(acc.updateWithChildren().ok());
    mon.set(MON::ACCOUNT_KEY);
    while (mon.next().ok())
        EXPECT_EQ(mon.rec().num(MON::NUMBER), 5);
    // Unlike the renumbering, deleting an account that still has transactions is refused with
    // message 30.
    EXPECT_EQ(acc.deleteWithChildren().message, 30);
    EXPECT_EQ(acc.records(), 1);
}

TEST_F(Files, TextAndTimeConventions)
{
    // Accented text reads back unchanged and keys ignore its case.
    KeyedFile& nam = open(VenNam);
    ASSERT_TRUE(nam.primeRecord().ok());
    nam.rec().set(NAM::LASTNAME, QString::fromUtf8("Öhman-Järvinen"));
    nam.rec().set(NAM::FIRSTNAME, QString::fromUtf8("Åsa"));
    ASSERT_TRUE(nam.insert().ok());
    nam.rec().clear();
    nam.rec().set(NAM::LASTNAME, QString::fromUtf8("öhman-järvinen"));
    nam.rec().set(NAM::FIRSTNAME, QString::fromUtf8("åsa"));
    // Searching with the lower-case spelling finds the record, and reading it back shows the
    // stored capitals and accents unchanged.
    ASSERT_TRUE(nam.get(NAM::SUKU_KEY).ok());
    EXPECT_EQ(nam.rec().str(NAM::LASTNAME), QString::fromUtf8("Öhman-Järvinen"));

    // CSTRING keeps size - 1 characters; STRING keeps its blanks, keys ignore them.
    KeyedFile& usr = open(VenUsr);
    usr.rec().set(USR::NAME, QString(60, 'x'));
    // A 60-character name is cut to 39 when set, before any insert.
    EXPECT_EQ(usr.rec().str(USR::NAME).size(), 39);
    KeyedFile& acc = open(VenAcc);
    acc.rec().set(ACC::TYPE, "E");
    acc.rec().set(ACC::NUMBER, 2);
    acc.rec().set(ACC::NAME, "Food");
    ASSERT_TRUE(acc.insert().ok());
    acc.rec().clear();
    acc.set(ACC::ACCOUNT_KEY);
    ASSERT_TRUE(acc.next().ok());
    // A STRING field reads back padded with blanks: "Food" plus 26 spaces, 30 characters in all.
    EXPECT_EQ(acc.rec().str(ACC::NAME), "Food" + QString(26, ' '));
    usr.rec().set(USR::NAME, "Bo");
    usr.rec().set(USR::PWD, "abc");
    ASSERT_TRUE(usr.insert().ok());
    usr.rec().clear();
    usr.rec().set(USR::PWD, "ABC     ");
    // "ABC     " finds the password "abc", so the key ignores both case and trailing blanks.
    ASSERT_TRUE(usr.get(USR::PWD_KEY).ok());
    EXPECT_EQ(usr.rec().str(USR::NAME), "Bo");

    // TIME fields: four zero bytes are no time; midnight stays a time, packed
    // as its first hundredth, and no time stays none.
    EXPECT_EQ(packTime(0), 0u);
    EXPECT_EQ(packTime(1), 1u);
    // 4501235 is 12 hours (4320000), 30 minutes (180000), 12 seconds (1200) and 34 hundredths,
    // plus one. It packs into the bytes 12, 30, 12, 34.
    EXPECT_EQ(packTime(4500001 + 1234), (12u << 24) | (30u << 16) | (12u << 8) | 34u);
    KeyedFile& dry = open(VenDry);
    ASSERT_TRUE(dry.primeRecord().ok());
    dry.rec().set(DRY::BTIME, 1);
    dry.rec().set(DRY::ETIME, 4501235);
    // The value 1, midnight, still formats as a time, "00.00", and not as a blank.
    EXPECT_EQ(formatTime(int32_t(dry.rec().num(DRY::BTIME)), u"T01.B"), "00.00");
    ASSERT_TRUE(dry.insert().ok());
    dry.rec().clear();
    // getById with the current id reads the stored record back into the cleared buffer.
    ASSERT_TRUE(dry.getById(dry.currentId()).ok());
    // Midnight is stored as its first hundredth, so the value 1 comes back as 2. The end time
    // 4501235 round-trips exactly.
    EXPECT_EQ(dry.rec().num(DRY::BTIME), 2);
    EXPECT_EQ(dry.rec().num(DRY::ETIME), 4501235);
    ASSERT_TRUE(dry.primeRecord().ok());
    dry.rec().set(DRY::BTIME, 0);
    ASSERT_TRUE(dry.insert().ok());
    ASSERT_TRUE(dry.getById(dry.currentId()).ok());
    // 0, no time, is stored as four zero bytes and comes back as 0.
    EXPECT_EQ(dry.rec().num(DRY::BTIME), 0);
}

TEST_F(Files, ChronologicalReadingAndPositioning)
{
    KeyedFile& dry = open(VenDry);
    // The dates are inserted out of order, 82003, 82001, 82002, so the key alone must sort them.
    for (int day : {82003, 82001, 82002}) {
        ASSERT_TRUE(dry.primeRecord().ok());
        dry.rec().set(DRY::BDATE, day);
        ASSERT_TRUE(dry.insert().ok());
    }
    dry.rec().clear();
    dry.rec().set(DRY::BDATE, 82002);
    // setFromBuffer positions at the buffer's date, so the next read starts at 82002 and skips
    // 82001.
    dry.setFromBuffer(DRY::CHRONOKEY);
    ASSERT_TRUE(dry.next().ok());
    EXPECT_EQ(dry.rec().num(DRY::BDATE), 82002);
    ASSERT_TRUE(dry.next().ok());
    EXPECT_EQ(dry.rec().num(DRY::BDATE), 82003);
    EXPECT_EQ(dry.next().code, Err::EndOfFile);
    // After end of file, previous returns the last record, 82003.
    ASSERT_TRUE(dry.previous().ok());
    EXPECT_EQ(dry.rec().num(DRY::BDATE), 82003);

    // Saving and restoring buffer and position.
    auto saved = dry.save();
    dry.set(DRY::CHRONOKEY);
    dry.next();
    EXPECT_EQ(dry.rec().num(DRY::BDATE), 82001);
    // restore puts back both the buffer and the position, so previous continues from 82003 to
    // 82002 and ignores the walk made in between.
    dry.restore(*saved);
    EXPECT_EQ(dry.rec().num(DRY::BDATE), 82003);
    ASSERT_TRUE(dry.previous().ok());
    EXPECT_EQ(dry.rec().num(DRY::BDATE), 82002);
}

TEST_F(Files, AChangeByAnotherStationIsRefused)
{
    Context other;
    KeyedFile& mine = open(VenIdea);
    ASSERT_TRUE(mine.primeRecord().ok());
    mine.rec().set(IDE::NAME, "first");
    ASSERT_TRUE(mine.insert().ok());
    KeyedFile& theirs = other.file(VenIdea);
    theirs.open();
    theirs.rec().set(IDE::NUMBER, 1);
    ASSERT_TRUE(theirs.get(IDE::IDE_KEY).ok());
    theirs.rec().set(IDE::NAME, "theirs");
    // The other context re-reads record 1 and stores its change first.
    ASSERT_TRUE(theirs.update().ok());
    mine.rec().set(IDE::NAME, "mine");
    Status st = mine.update();
    // The first instance's buffer now differs from the stored record, so its update is refused
    // with message 7.
    EXPECT_EQ(st.message, 7);
    EXPECT_EQ(messageTitle(7), "Record Was Not Updated");
}

TEST(FileFaults, ForeignOrCorruptFilesAndUncreatableFolders)
{
    DataFolder folder;
    {
        QFile junk(folder.path("VenDays.tps"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of 'z' do not form a data file the engine can read.
        junk.write(QByteArray(4096, 'z'));
    }
    Context ctx;
    Status st = ctx.file(VenDays).open();
    EXPECT_EQ(st.message, 23);
    EXPECT_TRUE(st.text.startsWith("File (VenDays) could not be opened.  Error: ")) << st.text.toStdString();
    EXPECT_TRUE(st.text.endsWith("  Press OK to close this window."));
    // The failed open leaves the foreign file exactly as it was, 4096 bytes, instead of replacing
    // it.
    EXPECT_EQ(QFile(folder.path("VenDays.tps")).size(), 4096) << "nothing touched";

    // Another data file copied under this one's name is not ours either.
    ASSERT_TRUE(ctx.file(VenWav).open().ok());
    ctx.file(VenWav).close();
    // Both the close and closeIdle run so that no handle holds VenWav while its bytes are copied.
    Store::instance().closeIdle();
    QFile::copy(folder.path("VenWav.tps"), folder.path("VenLit.tps"));
    // The copy is a readable data file, but it belongs to another definition, and opening it as
    // VenLit fails with message 23.
    EXPECT_EQ(ctx.file(VenLit).open().message, 23);

    // /dev/null is not a directory, so no folder can be created under it, and making VenIdea fails
    // with message 10.
    Store::instance().setFolder("/dev/null/nowhere");
    st = ctx.file(VenIdea).open();
    EXPECT_EQ(st.message, 10);
    EXPECT_TRUE(st.text.startsWith("Error: (")) << st.text.toStdString();
    EXPECT_TRUE(st.text.contains("creating VenIdea."));
}

} // namespace

namespace {

TEST_F(Files, ABatchStoresAllOrNothing)
{
    KeyedFile& dry = open(VenDry);
    {
        // The batch is destroyed without commit, so all three primed and inserted records are
        // dropped.
        WriteBatch batch(dry);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(dry.primeRecord().ok());
            ASSERT_TRUE(dry.insert().ok());
        }
        // abandoned: nothing stays
    }
    EXPECT_EQ(dry.records(), 0);
    {
        WriteBatch batch(dry);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(dry.primeRecord().ok());
            ASSERT_TRUE(dry.insert().ok());
        }
        // Only this committed batch stores its three records.
        ASSERT_TRUE(batch.commit().ok());
    }
    EXPECT_EQ(dry.records(), 3);
    dry.set(DRY::NUMBER_KEY);
    // Right after set at the start of the key there is nothing before, so previous reports end of
    // file.
    ASSERT_TRUE(dry.previous().code == Err::EndOfFile);
    dry.setToEnd(DRY::NUMBER_KEY);
    ASSERT_TRUE(dry.previous().ok());
    // The last number is 3, not 6, because the abandoned batch's numbers were given back and
    // numbering started again at 1.
    EXPECT_EQ(dry.rec().num(DRY::NUMBER), 3);
}

} // namespace
