// What the program writes to disk outside the data files: new files and
// folders for the user alone, whole-file writers and line writers on a full
// disk (the old text kept, the failure named), and the end asked by a
// signal (the running mark cleared, the log-out line written).
#include "FullDisk.h"
#include "SystemError.h"
#include "TwoUsers.h"
#include "WindowKit.h"

#include "core/ActivityLog.h"
#include "core/EndOnSignal.h"
#include "core/FreshTextFile.h"
#include "core/Globals.h"
#include "core/EditorLauncher.h"
#include "core/Halt.h"
#include "data/Dictionary.h"
#include "platform/ErrorReporter.h"
#include "platform/Ini.h"
#include "platform/WindowController.h"
#include "platform/PasswordHash.h"
#include "platform/PrivateFiles.h"
#include "platform/ReplaceFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ven::test {
namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(FileSafety, WhatTheProgramMakesIsForTheUserAlone)
{
    const mode_t old = ::umask(022);
    keepNewFilesPrivate();
    {
        WindowKit kit;
        InitDataFiles();
        {
            Context ctx;
            ASSERT_TRUE(ctx.file(VenDry).open());
        }
        ASSERT_TRUE(writeIni(kit.ini(), "Main", "LastOn", "1"));
        ASSERT_TRUE(AppendTextLine(kit.folder("Vendrolix.log"), "a line").ok());
        ASSERT_TRUE(QDir().mkpath(kit.folder("Backup/Set#1")));
        ASSERT_FALSE(passwordHash(kit.folder(), "pw").isEmpty());
        const std::pair<const char*, mode_t> made[] = {
            {"VenDry.tps", 0600}, {"Vendrolix.ini", 0600}, {"Vendrolix.log", 0600},
            {"VenUsr.key", 0600}, {"Backup", 0700},        {"Backup/Set#1", 0700},
        };
        for (const auto& [name, mode] : made)
            EXPECT_EQ(modeOf(kit.folder(name)), mode) << name;
    }
    ::umask(old);
}

struct Made {
    const char* name;
    mode_t mode;
};

// A folder that its group may write (setgid, as the README sets it up) is
// shared: what one user of the group makes there, by every path that makes
// a file or a folder, the other reads, writes and replaces. A private
// folder keeps what is made there private.
TEST(FileSafety, AFolderSharedByAGroupWorksForEachOfItsUsers)
{
    if (mayNotRunAsRoot())
        GTEST_SKIP() << "needs root: the test makes two users of one group with useradd";
    ASSERT_EQ(::geteuid(), 0u) << "CI runs as root, and this test must run there";
    TwoUsersOfOneGroup users;
    ASSERT_TRUE(users.made()) << "useradd failed";
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    ::chmod(QFile::encodeName(top.path()).constData(), 0755);
    const QString shared = top.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(users.share(shared));

    WindowKit kit;  // the engine's key, in the parent for both children
    InitDataFiles();
    Store::instance().setFolder(shared);
    const QString chat = shared + "/Chat 2026-12-11.txt";
    const QString ini = shared + "/Shared.ini";
    const QString set = shared + "/Backup#1";
    ASSERT_TRUE(users.runAs(0, [&] {
        Context ctx;
        KeyedFile& dry = ctx.file(VenDry);
        return AppendTextLine(chat, "from the first").ok() && writeIni(ini, "Main", "By", "first")
            && dry.open().ok() && dry.records() == 0
            && makeFolders(set + "/Pictures")  // the backup sets, and the folders in a set
            && dry.backupTo(set + "/VenDry.tps").ok()
            && replaceWithCopy(set + "/Pictures/Chat.txt", chat).isEmpty()
            && makeMissingTextFile(shared + "/VenMemo.txt") && AppendTextLine(shared + "/VenMemo.txt", "memo").ok()
            && makeMissingTextFile(shared + "/VenHelp.txt", ":/help/VenHelp.txt")
            && WriteTextLinesAfresh(shared + "/Import.txt", {"first"}).ok()
            && !passwordHash(shared, "pw").isEmpty();
    }));
    const Made made[] = {
        {"Chat 2026-12-11.txt", 0660},  {"Shared.ini", 0660},         {"VenDry.tps", 0660},
        {"Backup#1", 02770},            {"Backup#1/Pictures", 02770}, {"Backup#1/VenDry.tps", 0660},
        {"Backup#1/Pictures/Chat.txt", 0660}, {"VenMemo.txt", 0660},  {"VenHelp.txt", 0660},
        {"Import.txt", 0660},           {"VenUsr.key", 0660},
    };
    for (const auto& [name, mode] : made) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(shared + '/' + name).constData(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, mode) << name;
        EXPECT_EQ(st.st_gid, users.group()) << name;
    }
    // The first user's hash of a password, for the second to compare (a
    // file of the test's own, given to the group by hand).
    ASSERT_TRUE(users.runAs(0, [&] {
        QFile out(shared + "/first.hash");
        return out.open(QIODevice::WriteOnly) && out.write(passwordHash(shared, "pw").toUtf8()) > 0
            && out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }));
    EXPECT_TRUE(users.runAs(1, [&] {
        Context ctx;
        KeyedFile& dry = ctx.file(VenDry);
        if (!AppendTextLine(chat, "from the second").ok() || !writeIni(ini, "Main", "By", "second")
            || !dry.open().ok())
            return false;
        dry.rec().clear();
        QFile memo(shared + "/VenMemo.txt"), first(shared + "/first.hash");
        const bool steps[] = {dry.add().ok() && dry.records() == 1,
                              dry.backupTo(set + "/VenDry.tps").ok(),  // over the first user's copy
                              makeFolders(set + "/Pictures/More"),
                              replaceWithCopy(set + "/Pictures/Chat.txt", chat).isEmpty(),
                              memo.open(QIODevice::ReadOnly) && memo.readAll() == "memo\r\n",
                              AppendTextLine(shared + "/VenMemo.txt", "more").ok(),
                              WriteTextLinesAfresh(shared + "/Import.txt", {"second"}).ok(),
                              first.open(QIODevice::ReadOnly) && passwordHash(shared, "pw").toUtf8() == first.readAll()};
        for (size_t i = 0; i < std::size(steps); ++i)
            if (!steps[i])
                std::fprintf(stderr, "the second user's step %zu failed\n", i);
        return std::all_of(std::begin(steps), std::end(steps), [](bool ok) { return ok; });
    })) << "the second user cannot use what the first made";
    EXPECT_EQ(bytesOf(chat).count("from the"), 2) << bytesOf(chat).constData();
    EXPECT_EQ(readIni(ini, "Main", "By", ""), "second");
    EXPECT_EQ(bytesOf(set + "/Pictures/Chat.txt").count("from the"), 2);
    EXPECT_EQ(bytesOf(shared + "/Import.txt"), "second\r\n");

    // In a private folder of the same user, what is made stays private.
    const QString own = top.filePath("own");
    ASSERT_TRUE(QDir().mkdir(own));
    ::chmod(QFile::encodeName(own).constData(), 0700);
    const mode_t old = ::umask(022);
    keepNewFilesPrivate();
    EXPECT_TRUE(AppendTextLine(own + "/Chat 2026-12-11.txt", "alone").ok());
    EXPECT_TRUE(makeFolders(own + "/Backup#1/Pictures"));
    EXPECT_TRUE(makeMissingTextFile(own + "/VenHelp.txt", ":/help/VenHelp.txt"));
    EXPECT_TRUE(replaceWithCopy(own + "/Backup#1/Chat.txt", chat).isEmpty());
    for (const Made& m : {Made{"Chat 2026-12-11.txt", 0600}, Made{"Backup#1", 0700}, Made{"Backup#1/Pictures", 0700},
                          Made{"VenHelp.txt", 0600}, Made{"Backup#1/Chat.txt", 0600}})
        EXPECT_EQ(modeOf(own + '/' + m.name), m.mode) << m.name;
    ::umask(old);
}

// On a full disk each writer fails, names its file and leaves the old text
// whole: settings, a file written afresh (import files) and appended lines.
TEST(FileSafety, AFullDiskLeavesEveryFileAsItWasAndNamesIt)
{
    FullDisk disk;
    VEN_NEED_FULL_DISK(disk.mounted());
    const QString ini = disk.filePath("Vendrolix.ini"), fresh = disk.filePath("Import.txt"),
                  log = disk.filePath("Vendrolix.log");
    ASSERT_TRUE(writeIni(ini, "Paths", "BackUp_Path", "/media/backup"));
    ASSERT_TRUE(WriteTextLinesAfresh(fresh, {"old one", "old two"}).ok());
    ASSERT_TRUE(AppendTextLine(log, "first").ok());
    const QByteArray before[] = {bytesOf(ini), bytesOf(fresh), bytesOf(log)};
    ASSERT_TRUE(disk.fill());

    QString why;
    EXPECT_FALSE(writeIni(ini, "Main", "Vendrolix:Running", "No", &why));
    EXPECT_EQ(why, "it cannot be written: " + systemError(ENOSPC));
    // More than the slack of a file's last page, so that the disk must give a new one.
    const QStringList many(40, QString(250, u'n'));
    const LineResult afresh = WriteTextLinesAfresh(fresh, many);
    EXPECT_EQ(afresh.messages, QStringList{"Write Error: " + fresh + ": " + systemError(ENOSPC)});
    const LineResult appended = AppendTextLines(log, many);
    EXPECT_EQ(appended.messages, QStringList{"Write Error: " + log + ": " + systemError(ENOSPC)});

    EXPECT_EQ(bytesOf(ini), before[0]);
    EXPECT_EQ(bytesOf(fresh), before[1]);
    EXPECT_EQ(bytesOf(log), before[2]) << "no half line is left";
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              (QStringList{"ballast", "Import.txt", "Vendrolix.ini", "Vendrolix.log"}))
        << "no temporary file is left";
}

// The mark that the program no longer runs reaches the settings file on a
// full disk: rewritten in place, as it takes no more room than it had. A
// longer text cannot be written so and leaves the file as it was.
TEST(FileSafety, TheRunningMarkIsClearedOnAFullDisk)
{
    FullDisk disk;
    VEN_NEED_FULL_DISK(disk.mounted());
    const QString ini = disk.filePath("Vendrolix.ini");
    ASSERT_TRUE(writeIni(ini, "Main", "Vendrolix:Running", "Yes"));
    ASSERT_TRUE(writeIni(ini, "Main", "Maximize", "No"));
    ASSERT_TRUE(disk.fill());
    const QByteArray before = bytesOf(ini);
    QString why;
    EXPECT_FALSE(writeIniEvenWhenFull(ini, "Main", "Maximize", "Yes", &why));
    EXPECT_EQ(why, "it cannot be written: " + systemError(ENOSPC));
    EXPECT_EQ(bytesOf(ini), before);
    EXPECT_TRUE(writeIniEvenWhenFull(ini, "Main", "Vendrolix:Running", "No", &why)) << why.toStdString();
    QByteArray expected = before;
    expected.replace("Running=Yes", "Running=No");
    EXPECT_EQ(bytesOf(ini), expected);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), (QStringList{"ballast", "Vendrolix.ini"}));
}

// A data file's backup onto a full disk fails with the disk's own reason
// and leaves no part of the copy behind.
TEST(FileSafety, ABackupOntoAFullDiskSaysTheDiskIsFull)
{
    FullDisk disk;
    VEN_NEED_FULL_DISK(disk.mounted());
    WindowKit kit;
    InitDataFiles();
    Context ctx;
    KeyedFile& dry = ctx.file(VenDry);
    ASSERT_TRUE(dry.open());
    {
        WriteBatch batch(dry);
        for (int i = 0; i < 400; ++i) {
            ASSERT_TRUE(dry.primeRecord());
            dry.rec().set(DRY::LEGEND, QStringLiteral("entry %1 that fills a page or two").arg(i));
            ASSERT_TRUE(dry.insert());
        }
        ASSERT_TRUE(batch.commit());
    }
    ASSERT_TRUE(disk.fill());
    const Status st = dry.backupTo(disk.filePath("VenDry.tps"));
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.errorText, "not an error");
    EXPECT_TRUE(st.errorText.contains("full", Qt::CaseInsensitive) || st.errorText.contains("No space"))
        << st.errorText.toStdString();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"ballast"});
}

// A settings file that cannot be written is told once, by name.
TEST(FileSafety, AFailedSettingsWriteIsToldOnceByName)
{
    FullDisk disk;
    VEN_NEED_FULL_DISK(disk.mounted());
    WindowKit kit;
    const QString ini = disk.filePath("Vendrolix.ini");
    ASSERT_TRUE(writeIni(ini, "Main", "LastOn", "1"));
    ASSERT_TRUE(disk.fill());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(writeIniTold(ini, "Main", "LastOn", QString::number(1000 + i)));
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "Write Error: " + ini + ": it cannot be written: " + systemError(ENOSPC));
    EXPECT_EQ(readIni(ini, "Main", "LastOn", "?"), "1");
}

// A window that refuses every close and asks a question while closing, as a
// form being filled does: an end from outside still ends it, through its
// own steps, and no box waits for an answer.
class Refusing : public WindowController {
public:
    explicit Refusing(int* endedSteps) : WindowController("Refusing", kRefusingDef), endedSteps_(endedSteps) {}

protected:
    bool closeRequested() override
    {
        messageBox("Save the changes?", "Refusing", Icon::Question, "&Yes|&No");
        return false;
    }
    void tearDown() override { ++*endedSteps_; }

private:
    static inline const WindowDef kRefusingDef{.title = "Refusing", .w = 100, .h = 40};
    int* endedSteps_;
};

// Ended by a signal (the system shutting down, kill): the event loop takes
// it up, every window ends through its own steps, the running mark is
// cleared and the log-out line written once, and the program halts.
TEST(FileSafety, ASignalEndsTheProgramInOrder)
{
    WindowKit kit;
    Program_Path = kit.folder();
    Log_Activity = "C";
    ActivityLogName = "Vendrolix Activity.log";
    Daily_Notes = kit.folder();
    CurrentUser = "Anna Berg";
    ASSERT_TRUE(writeIni(kit.ini(), "Main", "Vendrolix:Running", "Yes"));
    NoteRunningMark();
    int endedSteps = 0;
    kit.start([&] { return std::make_unique<Refusing>(&endedSteps); });
    ASSERT_TRUE(kit.isOpen("Refusing"));
    int halts = 0;
    setHaltHandler([&] {
        ++halts;
        QCoreApplication::exit(0);
    });
    EndOnSignals();
    bool timedOut = false;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer::singleShot(20, [] { ::raise(SIGHUP); });  // a second signal ends nothing twice
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QCoreApplication::exit(9);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    setHaltHandler({});
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(halts, 1);
    EXPECT_FALSE(kit.isOpen("Refusing"));
    EXPECT_EQ(endedSteps, 1);
    EXPECT_TRUE(kit.boxes().empty()) << "a box held the end: " << kit.boxes()[0].text.toStdString();
    EXPECT_EQ(readIni(kit.ini(), "Main", "Vendrolix:Running", "?"), "No");
    EXPECT_EQ(bytesOf(kit.folder("Vendrolix Activity.log")).count(" Logout: Anna Berg (" + kit.folder().toUtf8() + ")"), 1);
    Log_Activity.clear();
    CurrentUser.clear();
    Daily_Notes.clear();
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::signal(sig, SIG_DFL);
}

} // namespace
} // namespace ven::test
