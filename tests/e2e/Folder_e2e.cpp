// The program's folder as a person keeps it for years: copied, restored
// from a backup set into a new place, shared by two copies, or lying deep
// in a long path. Each start writes into the folder it runs in.
#include "E2eKit.h"
#include "Seeds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace ven;
using namespace ven::e2e;

namespace {

// Copies a folder as a person does (cp -a), leaving out the kit's own
// inspector socket.
void copyFolder(const QString& from, const QString& to)
{
    ASSERT_TRUE(QDir().mkpath(to));
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString f = it.next();
        if (it.fileName() == "inspect.sock")
            continue;
        ASSERT_EQ(QProcess::execute("cp", {"-a", f, to + "/"}), 0) << f.toStdString();
    }
}

void startShown(E2eKit& kit)
{
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.activate("Main");
}

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The rows of the names list, as drawn.
QString namesShown(E2eKit& kit)
{
    kit.startProcedure("NameBr");
    if (!kit.waitWindow("NameBr"))
        return {};
    QString all;
    kit.waitFor([&] { return kit.rows("NameBr", "List").size() >= 3; }, "the names", 5000, false);
    for (const QJsonValue& r : kit.rows("NameBr", "List"))
        all += QJsonDocument(r.toObject().value("cells").toArray()).toJson(QJsonDocument::Compact);
    kit.clickCloseBox("NameBr");
    kit.waitGone("NameBr");
    return all;
}

// Types `text` over what the configuration window's entry `control` shows.
void typeInto(E2eKit& kit, const QString& control, const QString& text)
{
    kit.clickControl("ConfigureWnd", control);
    kit.key("ctrl+a");
    kit.type(text);
    kit.key("Tab");
}

} // namespace

// A folder copied elsewhere and started there writes into the copy: its
// settings, its log and its running mark; the original is left as it was.
TEST(Folder, ACopiedFolderStartsAsItselfAndLeavesTheOriginalAlone)
{
    E2eKit kit;
    kit.prepareFolder();
    const QString original = kit.folder();
    kit.setIni("Paths", "Program_Path", original);
    kit.setIni("Paths", "Daily_Notes", original + "/notes");
    ASSERT_TRUE(QDir().mkpath(original + "/notes"));
    const QString before = fileText(kit.folder("Vendrolix.ini"));

    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath("Copied Vendrolix");
    copyFolder(original, copy);
    kit.useFolder(copy);
    startShown(kit);
    EXPECT_FALSE(kit.window("Folder Moved")) << "nothing outside the folder is missing";
    EXPECT_FALSE(kit.window("ConfigureWnd")) << "the owner came along";
    EXPECT_EQ(kit.control("Main", "Zone4").text(), copy);
    EXPECT_EQ(kit.ini("Paths", "Program_Path"), copy);
    EXPECT_EQ(kit.ini("Paths", "Daily_Notes"), copy + "/notes");
    EXPECT_EQ(kit.ini("Main", "Vendrolix:Running"), "Yes");
    EXPECT_TRUE(fileText(copy + "/notes/Vendrolix.log").contains(" in " + copy + "\r\n"));
    kit.menu("&File", {"E&xit"});
    ASSERT_TRUE(kit.waitExit().has_value());
    EXPECT_EQ(kit.ini("Main", "Vendrolix:Running"), "No");
    EXPECT_EQ(fileText(original + "/Vendrolix.ini"), before) << "the original's settings were written";
    EXPECT_FALSE(QFile::exists(original + "/notes/Vendrolix.log"));
    EXPECT_FALSE(QFile::exists(original + "/Vendrolix.log"));
}

// A backup set made by " BackUp All", restored into a new folder after the
// old one is gone, starts as the folder it was: the owner, the settings
// and every record, no question about a running copy.
TEST(Folder, ARestoredBackupSetStartsInANewFolderWithEveryRecord)
{
    E2eKit kit;
    QTemporaryDir old;
    kit.useFolder(old.filePath("Vendrolix"));
    ASSERT_TRUE(QDir().mkpath(kit.folder()));
    kit.prepareFolder();
    seedSmallDataSet(kit);
    QTemporaryDir outside;
    const QString backup = outside.filePath("VendBack");
    kit.setIni("Paths", "BackUp_Path", backup);
    kit.setIni("ProgramsWnd", "TabName1", "Games");
    startShown(kit);
    const QString names = namesShown(kit);
    ASSERT_TRUE(names.contains("Lovelace")) << names.toStdString();
    kit.startProcedure("BackUpWnd");
    ASSERT_TRUE(kit.waitWindow("BackUpWnd"));
    kit.clickControl("BackUpWnd", " BackUp All");
    ASSERT_TRUE(kit.waitGone("BackUpWnd", 30000));
    ASSERT_TRUE(QFile::exists(backup + "#1/VenNam.tps"));
    kit.menu("&File", {"E&xit"});
    ASSERT_TRUE(kit.waitExit().has_value());

    // The old folder is lost; the set is copied into a new one.
    ASSERT_TRUE(QDir(kit.folder()).removeRecursively());
    QTemporaryDir fresh;
    const QString restored = fresh.filePath("Restored");
    copyFolder(backup + "#1", restored);
    kit.useFolder(restored);
    startShown(kit);
    EXPECT_FALSE(kit.window("Start Vendrolix?"));
    EXPECT_FALSE(kit.window("ConfigureWnd")) << "the owner was restored";
    EXPECT_EQ(kit.ini("Paths", "Program_Path"), restored);
    EXPECT_EQ(kit.ini("ProgramsWnd", "TabName1"), "Games");
    EXPECT_EQ(namesShown(kit), names);
    EXPECT_TRUE(kit.log().contains(" in " + restored + "\r\n")) << kit.log().toStdString();
    kit.menu("&File", {"E&xit"});
    kit.expectOrderlyEnd();
}

// Two copies on one folder each save the configuration: neither undoes
// what the other saved.
TEST(Folder, TwoCopiesSavingTheConfigurationKeepEachOthersSettings)
{
    E2eKit first;
    first.prepareFolder();
    QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(outside.filePath("VendBack#1")));
    first.setIni("Paths", "BackUp_Path", outside.filePath("VendBack"));
    startShown(first);
    first.key("F12");
    ASSERT_TRUE(first.waitWindow("ConfigureWnd"));

    E2eKit second;
    second.shareFolderOf(first);
    second.start();
    ASSERT_TRUE(second.waitWindow("Start Vendrolix?")) << "the second copy is warned";
    second.clickControl("Start Vendrolix?", "Yes");
    ASSERT_TRUE(second.waitFor([&] { return bool(second.frame()); }, "the second frame"));
    second.activate("Main");
    second.key("F12");
    ASSERT_TRUE(second.waitWindow("ConfigureWnd"));
    typeInto(second, "TabName2", "Theirs");
    second.clickControl("ConfigureWnd", "Save");
    ASSERT_TRUE(second.waitGone("ConfigureWnd"));
    EXPECT_EQ(first.ini("ProgramsWnd", "TabName2"), "Theirs");

    first.activate("ConfigureWnd");
    typeInto(first, "TabName1", "Mine");
    first.clickControl("ConfigureWnd", "Save");
    ASSERT_TRUE(first.waitGone("ConfigureWnd"));
    EXPECT_EQ(first.ini("ProgramsWnd", "TabName1"), "Mine");
    EXPECT_EQ(first.ini("ProgramsWnd", "TabName2"), "Theirs") << "the first copy undid the second's setting";
    EXPECT_EQ(first.ini("Paths", "HourBell"), first.folder("HourBell.wav")) << "the bell shown is saved";
}

// A folder whose path is 234 characters long: the configuration saves (the
// daily-notes folder is the program folder) and the log is written there.
TEST(Folder, AFolderOf234CharactersSavesItsConfiguration)
{
    E2eKit kit;
    QString deep = kit.folder();
    while (deep.size() < 234)
        deep += "/" + QString(std::min<qsizetype>(50, 234 - deep.size() - 1), u'v');
    ASSERT_EQ(deep.size(), 234);
    ASSERT_TRUE(QDir().mkpath(deep));
    kit.useFolder(deep);  // no owner yet: the configuration opens at the start
    QTemporaryDir outside;
    kit.start();
    ASSERT_TRUE(kit.waitWindow("ConfigureWnd"));
    kit.activate("ConfigureWnd");
    typeInto(kit, "BackUpPath", outside.filePath("VendBack"));
    kit.clickControl("ConfigureWnd", "Miscellaneous");
    EXPECT_TRUE(kit.waitFor([&] { return kit.control("ConfigureWnd", "DailyNotes").text() == deep; },
                            "the program folder shown whole as the daily-notes folder"));
    kit.clickControl("ConfigureWnd", "Personal");
    const std::pair<const char*, const char*> owner[] = {{"FirstName", "Ada"}, {"LastName", "Lovelace"},
                                                         {"Street", "1 Mill Lane"}, {"ZipCode", "1000"},
                                                         {"City", "Town"},         {"Country", "Land"},
                                                         {"EMail", "ada@example.org"}};
    for (const auto& [field, text] : owner)
        typeInto(kit, field, text);
    kit.clickControl("ConfigureWnd", "Save");
    ASSERT_TRUE(kit.waitGone("ConfigureWnd")) << "the save was refused";
    EXPECT_EQ(kit.ini("Paths", "Daily_Notes"), deep);
    EXPECT_EQ(kit.ini("Paths", "Program_Path"), deep);
    EXPECT_TRUE(QDir(outside.filePath("VendBack#1")).exists());
    kit.menu("&File", {"E&xit"});
    kit.expectOrderlyEnd();
}
