// A data folder as it lives among people and versions: shared by two users
// of one group, who back it up in turn and read each other's memo; and a
// folder that a newer version has used, which this one leaves untouched.
#include "E2eKit.h"
#include "Seeds.h"
#include "TwoUsers.h"

#include "platform/KeyedEngine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ven::e2e;
using ven::test::TwoUsersOfOneGroup;

namespace {

// Runs " BackUp All" from the File menu and waits for its window to close.
void backUpAll(E2eKit& kit)
{
    kit.menu("&File", {"&BackUp Vendrolix"});
    ASSERT_TRUE(kit.waitWindow("BackUp Vendrolix to:"));
    kit.clickControl("BackUp Vendrolix to:", " BackUp All");
    ASSERT_TRUE(kit.waitGone("BackUp Vendrolix to:", 30000));
}

// Each file of `folder` (the data files, settings and log; not the caches
// that the desktop libraries keep under the home folder) by its name, with
// a digest of its bytes.
std::map<QString, QByteArray> contents(const QString& folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out[QDir(folder).relativeFilePath(path)] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    return out;
}

} // namespace

// Two users of one group share the data folder and the backup folder (2770,
// as the README sets them up). The first makes the quick memo and both
// backup sets; the second reads the memo and writes the first user's set
// again: each file and folder either of them makes is the group's.
TEST(SharedFolderE2e, TwoUsersOfOneGroupBackUpInTurnAndReadEachOthersMemo)
{
    if (ven::test::mayNotRunAsRoot())
        GTEST_SKIP() << "needs root: the test makes two users of one group with useradd";
    ASSERT_EQ(::geteuid(), 0u) << "CI runs as root, and this test must run there";
    TwoUsersOfOneGroup users;
    ASSERT_TRUE(users.made()) << "useradd failed";
    E2eKit kit;
    QTemporaryDir backups;
    ASSERT_TRUE(users.share(kit.folder()));
    ASSERT_TRUE(users.share(backups.path()));
    kit.prepareFolder();
    seedSmallDataSet(kit);
    const QString base = backups.filePath("VendBack");
    kit.setIni("Paths", "BackUp_Path", base);

    // The first user: the memo (as its editor would fill it) and both sets.
    QTemporaryDir homes;
    const QString home[] = {homes.filePath("first"), homes.filePath("second")};
    for (int user : {0, 1}) {
        ASSERT_TRUE(QDir().mkpath(home[user]));
        ASSERT_EQ(::chown(QFile::encodeName(home[user]).constData(), users.uid(user), users.group()), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(home[user]).constData(), 0700), 0);
    }
    ::chmod(QFile::encodeName(homes.path()).constData(), 0755);
    kit.runAs(users.become(0), home[0]);
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.menu("&Registers", {"Edit &QuickMemo"});
    const QString memo = kit.folder("VenMemo.txt");
    ASSERT_TRUE(kit.waitFor([&] { return QFile::exists(memo); }, "the memo to be made"));
    // Where the desktop has no editor for texts, that is said in a box.
    if (kit.waitFor([&] { return !kit.boxesSaying("No program opens").isEmpty(); }, "", 3000, false)) {
        kit.activate("Open");
        kit.key("Return");
        ASSERT_TRUE(kit.waitFor([&] { return kit.boxesSaying("No program opens").isEmpty(); }, "the box to close"));
    }
    ASSERT_TRUE(users.runAs(0, [&] {
        QFile f(memo);
        return f.open(QIODevice::Append) && f.write("Call Bea at ten\r\n") > 0;
    }));
    backUpAll(kit);
    backUpAll(kit);
    EXPECT_EQ(kit.ini("Main", "BackUp_Set"), "2");
    kit.menu("&File", {"E&xit"});
    kit.expectOrderlyEnd();
    ASSERT_FALSE(HasFailure());

    // The second user reads the memo and writes set #1 again.
    kit.runAs(users.become(1), home[1]);
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.key("F2");
    ASSERT_TRUE(kit.waitWindow("View VenMemo.txt"));
    EXPECT_TRUE(kit.waitFor([&] { return kit.rows("View VenMemo.txt", "List").size() == 1; }, "the memo's line"));
    EXPECT_TRUE(kit.boxesSaying("cannot be read").isEmpty());
    kit.clickControl("View VenMemo.txt", "Close");
    ASSERT_TRUE(kit.waitGone("View VenMemo.txt"));
    backUpAll(kit);
    EXPECT_TRUE(kit.boxesSaying("FAILED").isEmpty()) << kit.boxesSaying("FAILED").join('\n').toStdString();
    EXPECT_EQ(kit.ini("Main", "BackUp_Set"), "1");
    kit.menu("&File", {"E&xit"});
    kit.expectOrderlyEnd();

    // Every folder and file of both sets, and the memo, is the group's to
    // read and write; set #1 is now the second user's copy.
    struct stat st {};
    for (const QString& set : {base + "#1", base + "#2"}) {
        ASSERT_EQ(::stat(QFile::encodeName(set).constData(), &st), 0) << set.toStdString();
        EXPECT_EQ(st.st_mode & 07770, 02770u) << set.toStdString();
        QDirIterator it(set, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0060, 0060u) << path.toStdString();
            EXPECT_EQ(st.st_gid, users.group()) << path.toStdString();
        }
    }
    ASSERT_EQ(::stat(QFile::encodeName(base + "#1/VenUsr.tps").constData(), &st), 0);
    EXPECT_EQ(st.st_uid, users.uid(1));
    EXPECT_TRUE(QFile::exists(base + "#1/VenMemo.txt"));
    EXPECT_FALSE(QFile::exists(base + "#1/UNFINISHED BACKUP - do not restore.txt"));
}

// A folder in which a newer version has opened the names file (its format
// stamp is newer than this version's): this version says so, ends, and
// changes nothing in the folder, not even its settings.
TEST(FileFormatE2e, AFolderStampedByANewerVersionIsRefusedAndLeftAsItWas)
{
    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    {
        ven::Connection c;
        ASSERT_TRUE(ven::kf::openDatabase(c, kit.folder("VenNam.tps"), ven::VenNam, SQLITE_OPEN_READWRITE));
        ASSERT_TRUE(c.exec(QStringLiteral("PRAGMA user_version = %1").arg(ven::kf::kFileFormat + 1)));
    }
    const std::map<QString, QByteArray> before = contents(kit.folder());
    kit.start();
    const QString text = "made by a newer version of Vendrolix";
    ASSERT_TRUE(kit.waitFor([&] { return !kit.boxesSaying(text).isEmpty(); }, "the box naming the newer file"));
    const QString told = kit.boxesSaying(text).value(0);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(kit.folder("VenNam.tps")))) << told.toStdString();
    EXPECT_FALSE(kit.frame()) << "the frame opened";
    kit.activate("Error!");
    kit.key("Return");
    const std::optional<int> rc = kit.waitExit();
    ASSERT_TRUE(rc.has_value()) << "the program did not end";
    EXPECT_EQ(*rc, 1);
    EXPECT_EQ(contents(kit.folder()), before) << "a file of the folder was changed, made or removed";
}
