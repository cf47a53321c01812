// The backup, the key rebuild and the alarm renumbering over 100,000 diary
// entries while the GUI thread opens and closes the diary and alarm lists:
// the copy's check and each file's rebuild run on worker threads inside the
// cipher library while the GUI thread opens and closes its own connections.
// Each run ends as it ends alone; built with the sanitisers, with no report.
#include "WindowKit.h"

#include "calendar/AlarmsBr.h"
#include "calendar/DiaryBr.h"
#include "calendar/DiaryPeriod.h"
#include "core/AlarmScan.h"
#include "core/BackUpWnd.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "core/RebuildKeysWnd.h"
#include "core/SortAlarms.h"
#include "data/Dictionary.h"
#include "platform/DateTime.h"
#include "platform/Ini.h"

#include <QDir>
#include <QThread>

#include <random>

namespace ven::test {
namespace {

constexpr int kEntries = 100000;
constexpr int kAlarms = 500;

struct MaintenanceStress : ::testing::Test {
    WindowKit kit{QDateTime(QDate(2026, 12, 9), QTime(10, 0))};
    QTemporaryDir backups;  // outside the program folder, as a backup path must be

    MaintenanceStress()
    {
        InitDataFiles();
        Log_Activity = "N";
        std::mt19937 rng(39);
        const int32_t first = dayNumber(2026, 1, 1);
        {
            Context ctx;
            KeyedFile& dry = ctx.file(VenDry);
            EXPECT_TRUE(dry.open());
            WriteBatch batch(dry);
            for (int i = 0; i < kEntries; ++i) {
                dry.primeRecord();
                const int32_t day = first + int32_t(rng() % 730);
                dry.rec().set(DRY::CATID, "D");
                dry.rec().set(DRY::BDATE, day);
                dry.rec().set(DRY::BTIME, int64_t(packTime(int(rng() % 8640000) + 1)));
                dry.rec().set(DRY::EDATE, day);
                dry.rec().set(DRY::LEGEND, QStringLiteral("Entry number %1 of the diary").arg(i));
                EXPECT_TRUE(dry.insert());
            }
            EXPECT_TRUE(batch.commit());
            // Alarms numbered with gaps (3, 6, 9, ...) for the renumbering.
            KeyedFile& ala = ctx.file(VenAlarm);
            EXPECT_TRUE(ala.open());
            WriteBatch alarms(ala);
            for (int i = 0; i < kAlarms; ++i) {
                ala.rec().clear();
                ala.rec().set(ALA::NBR, int64_t(3 * (kAlarms - i)));
                ala.rec().set(ALA::DATE, dayNumber(2027, 1, 1) + i);
                ala.rec().set(ALA::TIME, 3600001);
                ala.rec().set(ALA::DRYNUM, int64_t(1 + rng() % kEntries));
                ala.rec().set(ALA::MESSAGE, "M");
                ala.rec().set(ALA::ACTION, QStringLiteral("Alarm %1").arg(i));
                EXPECT_TRUE(ala.add());
            }
            EXPECT_TRUE(alarms.commit());
        }
        writeIni(kit.ini(), "Paths", "BackUp_Path", backups.filePath("Set"));
    }
    ~MaintenanceStress() override
    {
        clearProcedures();
        AlarmsChanged = 0;
        NextAlarm = {};
        Log_Activity.clear();
    }

    // Opens the diary list over the two years (and the alarm list, with
    // `alarms`), lets them load and closes them again, until `procedure` has
    // closed; the number of lists opened meanwhile.
    int openAndCloseListsUntilClosed(const QString& procedure, bool alarms)
    {
        DiaryPeriod whole;
        whole.LBDate = dayNumber(2026, 1, 1);
        whole.LEDate = dayNumber(2027, 12, 31);
        whole.LBTime = 1;
        whole.LETime = 8640000;
        int opened = 0;
        QDeadlineTimer limit(600000);
        while (kit.isOpen(procedure) && !limit.hasExpired()) {
            kit.start([whole] { return makeDiaryBr(whole); });
            opened += kit.isOpen("DiaryBr");
            kit.wait(100);
            if (kit.isOpen("DiaryBr"))
                kit.press("DiaryBr", "Close");
            if (alarms) {
                kit.start([] { return makeAlarmsBr({}); });
                opened += kit.isOpen("AlarmsBr");
                kit.wait(100);
                if (kit.isOpen("AlarmsBr"))
                    kit.window("AlarmsBr").close(RequestCancelled);
            }
            kit.settle();
            QThread::msleep(1);
        }
        return opened;
    }

    // The boxes shown, less those saying that a file was held by the other
    // side (the diary list opened while the rebuild holds its file, or the
    // reverse), joined by " / ".
    std::string unexpectedBoxes() const
    {
        QStringList out;
        for (const MessageBoxRequest& b : kit.boxes())
            if (!b.text.contains("in use by another window") && !b.text.contains("held exclusively"))
                out << b.text;
        return out.join(" / ").toStdString();
    }

    static QList<int64_t> alarmNumbers()
    {
        QList<int64_t> out;
        for (const Record& r : WindowKit::records(VenAlarm))
            out << r.num(ALA::NBR);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(MaintenanceStress, BackupRebuildAndRenumberingRunBesideListsOpeningAndClosing)
{
    kit.start([] { return makeBackUpWnd({}); });
    kit.press("BackUpWnd", "Data");
    EXPECT_GT(openAndCloseListsUntilClosed("BackUpWnd", true), 0);
    ASSERT_FALSE(kit.isOpen("BackUpWnd"));
    EXPECT_EQ(unexpectedBoxes(), "");
    EXPECT_EQ(readIni(kit.ini(), "Main", "BackUp_Set", "?"), "1");
    // The copy reads back whole under the same key.
    Store::instance().closeIdle();
    Store::instance().setFolder(backups.filePath("Set#1"));
    EXPECT_EQ(WindowKit::records(VenDry).size(), size_t(kEntries));
    Store::instance().closeIdle();
    Store::instance().setFolder(kit.folder());

    kit.clearBoxes();
    kit.start([] { return makeRebuildKeysWnd({}); });
    kit.press("RebuildKeysWnd", "Yes");
    // The alarm list stays closed: the alarms are renumbered in the end,
    // which an open list of them would refuse.
    EXPECT_GT(openAndCloseListsUntilClosed("RebuildKeysWnd", false), 0);
    ASSERT_FALSE(kit.isOpen("RebuildKeysWnd"));
    EXPECT_EQ(unexpectedBoxes(), "");
    QList<int64_t> expected;
    for (int n = 1; n <= kAlarms; ++n)
        expected << n;
    EXPECT_EQ(alarmNumbers(), expected) << "the rebuild renumbers the alarms";
    EXPECT_EQ(WindowKit::records(VenDry).size(), size_t(kEntries));

    // The renumbering on its own, with the alarm list open beside it.
    kit.clearBoxes();
    kit.start([] { return makeAlarmsBr({}); });
    ASSERT_TRUE(kit.isOpen("AlarmsBr"));
    kit.start([] { return makeSortAlarms({}); });
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, QStringLiteral("Alarms Sorted!\n%1 Records").arg(kAlarms));
    EXPECT_EQ(alarmNumbers(), expected);
}

} // namespace
} // namespace ven::test
