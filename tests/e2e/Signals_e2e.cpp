// The program ended from outside (SIGTERM, SIGHUP) at the moments a person
// may leave it in: at start-up with a box open, with a form half typed, with
// a print preview, with a backup running. Each time it ends in order within
// a few seconds: status 0, the running mark cleared, one log-out line, no
// half-typed record stored, and nothing goes on after the signal.
#include "E2eKit.h"
#include "Seeds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

using namespace ven::e2e;

namespace {

// Sends `sig` and checks the orderly end, within five seconds.
void endBySignal(E2eKit& kit, int sig)
{
    ASSERT_TRUE(kit.running());
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(::kill(pid_t(kit.pid()), sig), 0);
    const std::optional<int> rc = kit.waitExit(5000);
    ASSERT_TRUE(rc.has_value()) << "the program did not end within five seconds of the signal";
    EXPECT_EQ(*rc, 0) << kit.output().toStdString();
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(kit.ini("Main", "Vendrolix:Running"), "No");
    EXPECT_EQ(kit.log().count("Logout: "), 1) << kit.log().toStdString();
}

qsizetype recordsOf(E2eKit& kit, const ven::FileDef& def)
{
    qsizetype n = -1;
    kit.seed([&] {
        ven::Context ctx;
        ven::KeyedFile& f = ctx.file(def);
        if (f.open().ok())
            n = f.records();
        ctx.closeAll();
    });
    return n;
}

bool messageBoxShown(const E2eKit& kit, const QString& title)
{
    for (const QJsonValue& w : kit.windows())
        if (w.toObject().value("class").toString() == "QMessageBox" && w.toObject().value("title").toString() == title)
            return true;
    return false;
}

} // namespace

// A first start whose alarm file is damaged stops at the "Alarms Stopped"
// box: the signal ends the program there; neither the frame's remaining
// set-up nor the first-start configuration comes after it.
TEST(SignalsE2e, AtStartUpWithTheAlarmsStoppedBoxOpen)
{
    E2eKit kit;
    {
        QFile f(kit.folder("VenAlarm.tps"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray junk(8192, '\0');
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 131 + 7) % 251);
        f.write(junk);
    }
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return messageBoxShown(kit, "Alarms Stopped"); }, "the Alarms Stopped box"));
    endBySignal(kit, SIGTERM);
    EXPECT_FALSE(kit.log().contains("Alarms Stopped")) << "the box was answered";
}

// A new name half typed: ended as by Cancel, nothing stored, the number it
// held free again.
TEST(SignalsE2e, WithAFormHalfTyped)
{
    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    const qsizetype names = recordsOf(kit, ven::VenNam);
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.startProcedure("NameFr", 1);
    ASSERT_TRUE(kit.waitWindow("NameFr"));
    kit.activate("NameFr");
    kit.type("Hedy");
    ASSERT_TRUE(kit.waitFor(
        [&] { return kit.control("NameFr", kit.focus().value("control").toString()).text().contains("Hedy"); },
        "the typed text"));
    endBySignal(kit, SIGHUP);
    EXPECT_EQ(recordsOf(kit, ven::VenNam), names);
}

// The names report's print preview is open.
TEST(SignalsE2e, WithAPrintPreviewOpen)
{
    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.startProcedure("NamesRp");
    ASSERT_TRUE(kit.waitFor(
        [&] {
            for (const QJsonValue& w : kit.windows())
                if (w.toObject().value("class").toString() == "QPrintPreviewDialog")
                    return true;
            return false;
        },
        "the print preview"));
    endBySignal(kit, SIGTERM);
}

// A backup of everything is copying a folder of many files: the end stops
// it; the set is not noted as made, and a half copy is never in place.
TEST(SignalsE2e, WithABackupRunning)
{
    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    ASSERT_TRUE(QDir().mkpath(kit.folder("Letters")));
    for (int i = 0; i < 3000; ++i) {
        QFile f(kit.folder(QStringLiteral("Letters/letter%1.txt").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Dear Ada,\n");
    }
    const QString backup = QDir(kit.folder()).filePath("../backup-" + QFileInfo(kit.folder()).fileName());
    kit.setIni("Paths", "BackUp_Path", QDir::cleanPath(backup));
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.startProcedure("BackUpWnd");
    ASSERT_TRUE(kit.waitWindow("BackUpWnd"));
    kit.clickControl("BackUpWnd", "All");
    const QString set = QDir::cleanPath(backup) + "#1/Letters";
    ASSERT_TRUE(kit.waitFor([&] { return QDir(set).entryList(QDir::Files).size() > 10; }, "the backup to copy letters"));
    endBySignal(kit, SIGTERM);
    EXPECT_LT(QDir(set).entryList(QDir::Files).size(), 3000);
    EXPECT_EQ(kit.ini("Main", "BackUp_Date", "0"), "0");
    QDir(QDir::cleanPath(backup) + "#1").removeRecursively();
}
