// Small data sets written through the engine before the program starts.
#pragma once

#include "E2eKit.h"

#include "data/Dictionary.h"
#include "platform/DateTime.h"

#include <gtest/gtest.h>

namespace ven::e2e {

// Inserts one record of `def`, filled by `fill` over the primed buffer.
inline void putRecord(Context& ctx, const FileDef& def, const std::function<void(Record&)>& fill)
{
    KeyedFile& f = ctx.file(def);
    if (!f.isOpen())
        ASSERT_TRUE(f.open().ok()) << "cannot open " << def.label;
    f.primeRecord();
    fill(f.rec());
    const Status st = f.insert();
    EXPECT_TRUE(st.ok()) << def.label << ": " << st.text.toStdString();
}

// A few names, diary entries of the day and an idea: enough that lists
// show rows and forms have records to open.
inline void seedSmallDataSet(E2eKit& kit)
{
    kit.seed([] {
        Context ctx;
        const int32_t today = dayNumber(2026, 12, 10);
        const struct { const char *first, *last, *city; } names[] = {
            {"Ada", "Lovelace", "London"}, {"Charles", "Babbage", "Teignmouth"}, {"Grace", "Hopper", "New York"}};
        for (const auto& n : names)
            putRecord(ctx, VenNam, [&](Record& r) {
                r.set(NAM::FIRSTNAME, n.first);
                r.set(NAM::LASTNAME, n.last);
                r.set(NAM::CITY, n.city);
            });
        const struct { int hour; const char* legend; } entries[] = {{9, "Call the dentist"}, {14, "Project meeting about the new ledger"}};
        for (const auto& e : entries)
            putRecord(ctx, VenDry, [&](Record& r) {
                r.set(DRY::BDATE, today);
                r.set(DRY::EDATE, today);
                r.set(DRY::BTIME, e.hour * 360000 + 1);
                r.set(DRY::ETIME, (e.hour + 1) * 360000 + 1);
                r.set(DRY::LEGEND, e.legend);
                r.set(DRY::CATID, "T");
            });
        putRecord(ctx, VenIdea, [&](Record& r) {
            r.set(IDE::NAME, "A calendar that prints itself");
            r.set(IDE::DATE, today);
        });
        // The calculator's five exchange-rate keys.
        const struct { const char* name; double rate; } rates[] = {
            {"Euro", 1.0}, {"Dollar", 1.08}, {"Pound", 0.86}, {"Yen", 161.2}, {"Krone", 7.46}};
        for (int k = 1; k <= 5; ++k)
            putRecord(ctx, VenCalc, [&](Record& r) {
                r.set(CAL::CM, "E");
                r.set(CAL::MEMNUM, k);
                r.set(CAL::MEMORYNAME, rates[k - 1].name);
                r.set(CAL::MEMORYVALUE, rates[k - 1].rate);
            });
        ctx.closeAll();
    });
}

// The widest text a field of `size` characters stores: capitals of the
// widest letter after a leading one, so that it sorts first.
inline QString widest(int size, QChar first = u'A') { return QString(first) + QString(size - 1, u'W'); }

// Every other file at the extremes its fields accept: the longest texts,
// the highest numbers, the latest dates and times, kept first in their
// lists' orders where they can be, so that each list shows them. A record
// number the program gives stands one below its picture's highest, so that
// the number a form gives next still shows; the records that name a name,
// an entry or a document name those.
inline void seedFieldExtremes(E2eKit& kit)
{
    kit.seed([] {
        Context ctx;
        const int32_t today = dayNumber(2026, 12, 10), latest = dayNumber(2099, 12, 31);
        const int32_t lastMinute = 23 * 360000 + 59 * 6000 + 1;
        putRecord(ctx, VenNam, [&](Record& r) {
            r.set(NAM::RECNO, 999998);
            r.set(NAM::ORG, widest(40));
            r.set(NAM::FIRSTNAME, widest(20));
            r.set(NAM::LASTNAME, widest(20));
            for (uint16_t tel : {NAM::TEL1, NAM::TEL2, NAM::FAX})
                r.set(tel, QStringLiteral("+999-") + QString(25, u'9'));
            r.set(NAM::STREET, widest(40));
            r.set(NAM::ZIPCODE, widest(20));
            r.set(NAM::CITY, widest(30));
            r.set(NAM::COUNTRY, widest(31));
            r.set(NAM::EMAIL, widest(80));
            r.set(NAM::URL, widest(80));
        });
        putRecord(ctx, VenStick, [&](Record& r) {
            r.set(STI::RECNO, 999998);
            r.set(STI::DUPLO, 255);
            r.set(STI::ORG, widest(40));
            r.set(STI::FIRSTNAME, widest(20));
            r.set(STI::LASTNAME, widest(20));
            r.set(STI::STREET, widest(40));
            r.set(STI::ZIPCODE, QString());  // the blank zip code comes first in print order
            r.set(STI::CITY, widest(30));
            r.set(STI::COUNTRY, widest(31));
        });
        putRecord(ctx, VenDry, [&](Record& r) {
            r.set(DRY::NUMBER, 999998);
            r.set(DRY::CATID, "T");
            r.set(DRY::BDATE, today);
            r.set(DRY::BTIME, 1);
            r.set(DRY::EDATE, dayNumber(2026, 12, 31));
            r.set(DRY::ETIME, lastMinute);
            r.set(DRY::LEGEND, widest(255));
            r.set(DRY::C, "99");
            r.set(DRY::T, "999");
            r.set(DRY::CALLER, 999998);
            r.set(DRY::CLIENT, 999998);
        });
        putRecord(ctx, VenAlarm, [&](Record& r) {
            r.set(ALA::NBR, 999998);
            r.set(ALA::DATE, today);
            r.set(ALA::TIME, 9 * 360000 + 30 * 6000 + 1);
            r.set(ALA::WARNING, 72001000);  // the longest warning the form takes
            r.set(ALA::DRYNUM, 999998);
            r.set(ALA::MESSAGE, "Y");
            r.set(ALA::DOW, "9");
            r.set(ALA::ACTION, widest(128));
            r.set(ALA::SOUND, QStringLiteral("/") + widest(127));
            r.set(ALA::IMPORTANT, 1);
            r.set(ALA::LOG, 1);
        });
        putRecord(ctx, VenIdea, [&](Record& r) {
            r.set(IDE::NAME, widest(127));
            r.set(IDE::NUMBER, 65534);
            r.set(IDE::DATE, latest);
            r.set(IDE::TIME, lastMinute);
        });
        putRecord(ctx, VenDCat, [&](Record& r) {
            r.set(CAT::CATID, "C");
            r.set(CAT::CATNUM, 998);
            r.set(CAT::CATNAME, widest(127));
        });
        putRecord(ctx, VenDoc, [&](Record& r) {
            r.set(DOC::CATID, "C");
            r.set(DOC::CATNUM, 998);
            r.set(DOC::DOCNUM, 9999998);
            r.set(DOC::DOCNAME, widest(127));
            r.set(DOC::DOCPATH, QStringLiteral("/") + widest(126));
            r.set(DOC::DESCRIPTION, widest(127));
            r.set(DOC::CREATEDDATE, latest);
            r.set(DOC::CREATEDTIME, lastMinute);
            r.set(DOC::ACCESSEDDATE, latest);
            r.set(DOC::ACCESSEDTIME, lastMinute);
            r.set(DOC::ASSOCIATEDPROGRAM, widest(32));
        });
        putRecord(ctx, VenKWrd, [&](Record& r) {
            r.set(WRD::KEYWORD, widest(20));
            r.set(WRD::DOCNUM, 9999998);
        });
        // The registers' numbers at their highest, their values at the
        // widest the value's picture shows.
        for (const char* kind : {"E", "M"})
            putRecord(ctx, VenCalc, [&](Record& r) {
                r.set(CAL::CM, kind);
                r.set(CAL::MEMNUM, 255);
                r.set(CAL::MEMORYNAME, widest(19));
                r.set(CAL::MEMORYVALUE, -9999999.999999999);
                r.set(CAL::UPDATE, latest);
                r.set(CAL::UPTIME, lastMinute);
            });
        putRecord(ctx, VenPro, [&](Record& r) {
            r.set(PRO::CATEGORY, 4);
            r.set(PRO::NUMBER, 999998);
            r.set(PRO::NAME, widest(255));
            r.set(PRO::TRANS, widest(60));
            r.set(PRO::BTIME, 1);
            r.set(PRO::ETIME, lastMinute);
        });
        putRecord(ctx, VenBirth, [&](Record& r) {
            r.set(BTH::DAYNO, 366);
            r.set(BTH::LINE, 9);
            r.set(BTH::NAME, widest(39));
            r.set(BTH::DATE, latest);
            r.set(BTH::CLINO, 999998);
        });
        putRecord(ctx, VenDays, [&](Record& r) {
            r.set(DAY::DATE, latest);
            r.set(DAY::SHOW, 3);
            r.set(DAY::NAME, widest(12));
            r.set(DAY::DAYSB, 999999);
            r.set(DAY::DAYSA, 999999);
        });
        putRecord(ctx, VenPrg, [&](Record& r) {
            r.set(PRG::NAME, widest(32));
            r.set(PRG::BUTTONNUMBER, 100);
            r.set(PRG::PROGPATH, QStringLiteral("/") + widest(126));
            r.set(PRG::STARTPATH, QStringLiteral("/") + widest(126));
            r.set(PRG::PARAMETERS, widest(127));
            r.set(PRG::DESCRIPTION, widest(127));
        });
        putRecord(ctx, VenWav, [&](Record& r) {
            r.set(WAV::FILENAME, widest(127));
            r.set(WAV::FILEPATH, QStringLiteral("/") + widest(126));
        });
        ctx.closeAll();
    });
}

} // namespace ven::e2e
