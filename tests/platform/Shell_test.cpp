// The shell verbs: parameters split as a command line is, sounds found
// among the program's own, Open never running a file, programs started with
// split arguments, addresses built from their parts, the desktop's handlers
// and program icons.
#include "platform/DesktopEntries.h"
#include "platform/ErrorReporter.h"
#include "platform/Shell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace ven {
namespace {

// A scratch folder with the XDG folders and PATH pointed into it, boxes and
// shell failures recorded, and the real shell in place.
class RealShell : public ::testing::Test {
protected:
    // The scratch folder and all it holds go away when the fixture is destroyed.
    QTemporaryDir dir;
    QStringList boxes, told;
    // The environment as it was, restored in TearDown so later tests see the real XDG folders and
    // PATH.
    std::vector<std::pair<const char*, QByteArray>> saved;

    void SetUp() override
    {
        // Clearing the handler here and resetting ShellParameters and ShellDirectory below matters
        // because these are globals that earlier tests may have set.
        setShellHandler({});
        setShellFailureHook([this](const QString& why) { told << why; });
        setMessageBoxHandler([this](const MessageBoxRequest& r) {
            boxes << r.text;
            return 1;
        });
        // Each variable points at a subfolder named after it in lower case, such as XDG_DATA_HOME
        // at xdg_data_home.
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "PATH"}) {
            saved.emplace_back(name, qgetenv(name));
            qputenv(name, path(QString::fromLatin1(name).toLower()).toUtf8());
        }
        // PATH is the last name in the list, so saved.back() holds its old value; keeping that
        // after the scratch folder lets started scripts still find /bin/sh, mv and the like.
        qputenv("PATH", path("path").toUtf8() + ':' + saved.back().second);
        for (const char* folder : {"xdg_data_home/applications", "xdg_data_dirs/applications", "xdg_config_home",
                                   "xdg_config_dirs", "path", "docs"})
            QDir().mkpath(path(folder));
        ShellParameters.clear();
        ShellDirectory.clear();
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved)
            qputenv(name, value);
        setShellFailureHook({});
        setMessageBoxHandler({});
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& text, bool executable = false) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // Only the owner's execute bit is added, which is all the tests need.
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return f.fileName();
    }
    // ShellExecute reads its verb and file from globals, so they are set just before each call;
    // the return value is the result code.
    int16_t shell(const char* verb, const QString& file)
    {
        ShellOperation = QString::fromLatin1(verb);
        ShellFile = file;
        return ShellExecute();
    }
    // Waits for a file that a started program writes (renamed into place
    // when complete).
    QString waitFor(const QString& file) const
    {
        // It polls every 20 ms for at most ten seconds and returns an empty string if the file
        // never appears. Because the script renames a finished file into place, a half-written
        // file is never read.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(file) && t.elapsed() < 10000)
            QThread::msleep(20);
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A script that writes its folder and arguments, one a line, to `out`.
    QString recorder(const QString& name, const QString& out) const
    {
        // Each argument is echoed inside brackets so empty or blank-bearing arguments stay
        // visible; the first line is the folder the script ran in.
        return write(name,
                     ("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"" + out + ".tmp\"\nmv \"" + out
                      + ".tmp\" \"" + out + "\"\n")
                         .toUtf8(),
                     true);
    }
};

TEST(Shell, ParametersSplitAsACommandLineWithoutAShell)
{
    // Inside quotes a doubled quote stands for one quote, as "\"say \"\"hi\"\"\"" gives say "hi".
    // A semicolon is just a character, since no shell reads the text.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},
        {"a b", {"a", "b"}},
        {"  -x   \"two words\"  ", {"-x", "two words"}},
        {"\"\" end", {"", "end"}},
        {";rm -rf x", {";rm", "-rf", "x"}},
        {"\"say \"\"hi\"\"\" x", {"say \"hi\"", "x"}},
        // \" is a quote as typed; other backslashes stay as they stand.
        {"-m \"He said \\\"hi\\\"\"", {"-m", "He said \"hi\""}},
        {"--title=\\\"My Notes\\\"", {"--title=\"My", "Notes\""}},
        {"a\\b C:\\dir\\ \\\\server\\x", {"a\\b", "C:\\dir\\", "\\\\server\\x"}},
        {"\"x\\\\\" \\\\\\\"", {"x\\", "\\\""}},
    };
    // On failure the stream prints the command line that split wrongly.
    for (const auto& [text, parts] : cases)
        EXPECT_EQ(splitParameters(text), parts) << text;
    // Any argument quoted comes back whole, blanks and quotes included.
    for (const QString arg : {"/docs/plain.txt", "/my docs/it's \"big\".txt", "\"", "", "a\"\" b", "/docs/Q3\\",
                              "a\\\"b", "\\\\\"\\"})
        EXPECT_EQ(splitParameters(quoteArgument(arg)), QStringList{arg}) << arg.toStdString();
}

// Play takes a quoted path; a sound missing from its folder is looked up among the program's own
// by name. The hook is told the path without its quotes.
TEST(Shell, ASoundNotBesideTheProgramIsTheProgramsOwn)
{
    QStringList told;
    setShellFailureHook([&](const QString& why) { told << why; });
    ShellOperation = "Play";
    ShellDirectory.clear();
    ShellFile = "\"/nowhere/HourBell.wav\"";  // one of the program's own sounds
    const int16_t own = ShellExecute();
    ShellFile = "\"/nowhere/NoSuchBell.wav\"";
    const int16_t missing = ShellExecute();
    setShellFailureHook({});
    // Only "found" is checked for the program's own sound, since playing it can still fail on a
    // machine without a sound device.
    EXPECT_NE(own, kShellFileNotFound);
    EXPECT_EQ(missing, kShellFileNotFound);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.back(), "Sound file not found: /nowhere/NoSuchBell.wav");
}

// The script is named .txt but is executable, so Open refuses it. The box starts with the full
// path, and the hook receives the same messages.
TEST_F(RealShell, OpenNeverRunsAFileThatCouldRunAsAProgram)
{
    const QString marker = path("ran");
    const QString script = write("VenMemo.txt", ("#!/bin/sh\ntouch " + marker + "\n").toUtf8(), true);
    ShellDirectory = dir.path();
    EXPECT_EQ(shell("Open", "\"VenMemo.txt\""), kShellAccessDenied);
    EXPECT_EQ(ShellResult, kShellAccessDenied);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(script + " is a program file")) << boxes[0].toStdString();
    EXPECT_EQ(told, boxes);
    // The pause gives a wrongly started script time to create the marker before its absence is
    // checked.
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(marker));

    // Which files Open refuses.
    QFile::copy("/bin/true", path("tool"));
    // The execute bit decides for plain files: an executable without a first line counts, while a
    // script without the bit does not. An executable file beginning with the PNG signature is not
    // counted, an empty executable is, and a folder is not.
    const std::pair<QString, bool> cases[] = {
        {script, true},
        {write("plain.txt", "notes without a first line\n", true), true},  // the system would run it as a script
        {write("nox.sh", "#!/bin/sh\necho\n"), false},
        {path("tool"), true},
        {write("shortcut.desktop", "[Desktop Entry]\nExec=sh -c 'x'\n", true), true},
        {write("photo.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'), true), false},
        {write("empty", "", true), true},
        {path("docs"), false},
    };
    for (const auto& [file, runs] : cases)
        EXPECT_EQ(mayRunAsProgram(file), runs) << file.toStdString();

    // A plain document goes on to the desktop (which the offscreen test
    // platform does not have).
    boxes.clear();
    // letter.txt has no execute bit, so Open hands it on, and the offscreen platform answers that
    // no program opens it.
    shell("Open", write("letter.txt", "Dear Anna\n"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "No program opens " + path("letter.txt"));
    boxes.clear();
    // A missing file gives its own code and a box naming the full path.
    EXPECT_EQ(shell("Open", path("missing.txt")), kShellFileNotFound);
    EXPECT_EQ(boxes, QStringList{"File not found: " + path("missing.txt")});
}

// The arguments reach the program split but unread by a shell: ";touch" and "$HOME" arrive
// literally and no injected file appears. The program's working folder is ShellDirectory.
TEST_F(RealShell, StartRunsTheProgramWithSplitArgumentsInItsFolder)
{
    const QString out = path("args.txt");
    recorder("path/vtool", out);
    ShellParameters = "-a \"two words\" ;touch injected $HOME";
    ShellDirectory = path("docs");
    EXPECT_EQ(shell("Start", "vtool"), kShellDone);  // a bare name, found on PATH
    EXPECT_EQ(waitFor(out), path("docs") + "\n[-a]\n[two words]\n[;touch]\n[injected]\n[$HOME]\n");
    EXPECT_FALSE(QFile::exists(path("docs/injected")));

    // A program whose name holds a backslash; \" passes a quote.
    recorder("docs/my\\tool", out + "3");
    ShellParameters = "-m \"He said \\\"hi\\\"\" C:\\dir\\";
    EXPECT_EQ(shell("Start", path("docs/my\\tool")), kShellDone);
    EXPECT_EQ(waitFor(out + "3"), path("docs") + "\n[-m]\n[He said \"hi\"]\n[C:\\dir\\]\n");

    // A path relative to the start folder; a bare name never from there.
    recorder("docs/local", out + "2");
    ShellParameters.clear();
    // ShellDirectory is still docs, so ./local resolves there.
    EXPECT_EQ(shell("Start", "./local"), kShellDone);
    EXPECT_EQ(waitFor(out + "2"), path("docs") + "\n");
    // A bare name is looked up only on PATH, even where the given folder holds a program of that
    // name.
    EXPECT_EQ(findProgram("local", path("docs")), "");
    // Quotes around the name are stripped before the PATH lookup.
    EXPECT_EQ(findProgram("\"vtool\""), path("path/vtool"));

    // Each row gives a program, a start folder, the expected code and the single box expected.
    const std::tuple<const char*, QString, int16_t, QString> failures[] = {
        {"vtool", path("no such folder"), kShellPathNotFound, "Start folder not found: " + path("no such folder")},
        {"nothere", {}, kShellFileNotFound, "Program not found: nothere"},
        {"letter.txt", path("docs"), kShellFileNotFound, "Program not found: letter.txt"},
    };
    // letter.txt exists in docs without the execute bit, so the third row shows that a present
    // file that is not a program is still "not found".
    write("docs/letter.txt", "not a program");
    for (const auto& [program, folder, code, message] : failures) {
        boxes.clear();
        ShellDirectory = folder;
        EXPECT_EQ(shell("Start", program), code) << program;
        EXPECT_EQ(boxes, QStringList{message});
    }
}

TEST(Shell, AddressesAreBuiltFromTheirPartsWithEscaping)
{
    const std::pair<QUrl, const char*> cases[] = {
        {mailToUrl("anna.berg@example.org  "), "mailto:anna.berg@example.org"},
        {mailToUrl("MailTo:x@y.org"), "mailto:x@y.org"},
        {mailToUrl("x@y.org?attach=/home/a/.ssh/id_rsa&body=hi"), "mailto:x@y.org%3Fattach=/home/a/.ssh/id_rsa&body=hi"},
        {mailToUrl("a b@y.org#z"), "mailto:a%20b@y.org%23z"},
        {mailToUrl(" "), ""},
        {webUrl("www.example.org/a b"), "http://www.example.org/a%20b"},
        {webUrl("https://example.org/?q=a b&r=1"), "https://example.org/?q=a%20b&r=1"},
        {webUrl("javascript:alert(1)"), ""},
        {webUrl("file:///etc/passwd"), ""},
        {webUrl("http://"), ""},
        {telUrl("+49 (0)30 123-45.6/7"), "tel:+490301234567"},
        {telUrl("*31#0171 1234"), "tel:*31%2301711234"},
        {telUrl("0800-CALL-NOW"), ""},
        {telUrl("12; rm -rf ~"), ""},
        {telUrl("1+2"), ""},
        {telUrl(" - "), ""},
    };
    for (const auto& [url, text] : cases) {
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromLatin1(text)) << text;
        // An address is usable exactly when a non-empty text is expected.
        EXPECT_EQ(url.isValid() && !url.isEmpty(), *text != 0) << text;
    }
}

TEST_F(RealShell, DiallingNeedsTheDesktopsTelHandler)
{
    // The scratch XDG folders declare no handler, so tel starts out unset.
    EXPECT_EQ(schemeHandler("tel"), "");
    EXPECT_EQ(shell("Open", "tel:+49 30 1234"), kShellNoAssociation);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("No program is set up to dial telephone numbers (tel: addresses), so +49 30 1234 "
                                    "cannot be dialled."));
    EXPECT_TRUE(boxes[0].contains("xdg-mime default <program>.desktop x-scheme-handler/tel"));

    // An application that declares the scheme; a default in mimeapps.list
    // wins over it, unless the default is not installed.
    write("xdg_data_dirs/applications/dialer.desktop",
          "[Desktop Entry]\nName=Dialer\nExec=dialer %u\nMimeType=text/plain;x-scheme-handler/tel;\n");
    // The scheme name is matched in any case; an application that lists x-scheme-handler/tel among
    // its MimeType entries is found.
    EXPECT_EQ(schemeHandler("TEL"), "dialer.desktop");
    write("xdg_data_home/applications/calls.desktop", "[Desktop Entry]\nName=Calls\nExec=calls %u\n");
    write("xdg_config_home/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=gone.desktop;calls.desktop\n");
    // The first installed entry in the default list wins, so the missing gone.desktop is skipped
    // in favour of calls.desktop.
    EXPECT_EQ(schemeHandler("tel"), "calls.desktop");
    write("xdg_config_home/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=gone.desktop\n");
    // With no installed default, lookup falls back to an application that declares the scheme.
    EXPECT_EQ(schemeHandler("tel"), "dialer.desktop");
    write("xdg_config_home/mimeapps.list", "[Removed Associations]\nx-scheme-handler/tel=dialer.desktop\n");
    // A removed association hides even a declaring application.
    EXPECT_EQ(schemeHandler("tel"), "");
}

// Mail and web addresses, like telephone numbers, need a program of the
// desktop's: without one the user is told, and nothing is handed over.
TEST_F(RealShell, MailAndWebNeedTheirSchemesHandler)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:anna@example.org", "No program is set up to write e-mail (mailto: addresses), so no message to "
                                    "anna@example.org can be written."},
        {"www.example.org", "No program is set up to show web pages (http: addresses), so http://www.example.org "
                            "cannot be shown."},
        {"https://example.org/a", "No program is set up to show web pages (https: addresses), so "
                                  "https://example.org/a cannot be shown."},
    };
    for (const auto& [address, message] : cases) {
        boxes.clear();
        EXPECT_EQ(shell("Open", address), kShellNoAssociation) << address;
        ASSERT_EQ(boxes.size(), 1) << address;
        EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(message))) << boxes[0].toStdString();
    }
    // After the loop boxes holds only the https case's message, whose advice names that scheme's
    // handler.
    EXPECT_TRUE(boxes[0].contains("x-scheme-handler/https"));
}

TEST_F(RealShell, ProgramIconsFromPicturesEntriesAndApplications)
{
    auto picture = [&](const char* name, Qt::GlobalColor colour) {
        QImage img(16, 16, QImage::Format_ARGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(path(name)));
        return path(name);
    };
    // The middle pixel is enough, since every picture is filled with a single colour.
    auto colourOf = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); };
    const QIcon fallback(picture("fallback.png", Qt::black));
    const QString red = picture("red.png", Qt::red), green = picture("green.png", Qt::green),
                  blue = picture("blue.png", Qt::blue);
    write("docs/editor.desktop", ("[Desktop Entry]\nName=Editor\nExec=editor %F\nIcon=" + green + "\n").toUtf8());
    write("xdg_data_dirs/applications/org.example.Tool.desktop",
          ("[Desktop Entry]\nName=Tool\nExec=\"/opt/x/vtool\" --new %U\nIcon=" + blue + "\n").toUtf8());
    write("path/vtool", "#!/bin/sh\n", true);
    write("path/plain", "#!/bin/sh\n", true);

    EXPECT_EQ(colourOf(programIcon(red, fallback)), QColor(Qt::red));
    // A quoted .desktop file gives the picture named by its Icon line.
    EXPECT_EQ(colourOf(programIcon("\"" + path("docs/editor.desktop") + "\"", fallback)), QColor(Qt::green));
    // vtool has no picture of its own; the entry whose Exec starts a program of that file name
    // gives one, although that Exec names another folder.
    EXPECT_EQ(colourOf(programIcon(path("path/vtool"), fallback)), QColor(Qt::blue));  // the entry that starts it
    EXPECT_EQ(colourOf(programIcon("vtool", fallback)), QColor(Qt::blue));
    // No path, a program without an entry, a missing file and a file that is not a picture all
    // give the fallback.
    for (const QString& none : {QString(), path("path/plain"), path("missing.ico"), write("bad.gif", "not a picture")})
        EXPECT_EQ(colourOf(programIcon(none, fallback)), QColor(Qt::black)) << none.toStdString();
    // The entry is found by the program's file name alone, whatever folder it is asked for from.
    EXPECT_EQ(applicationFor("/usr/bin/vtool").name, "Tool");
}

// A call with a failure notice of its own is told there, not to the hook,
// every time (the device too), and the notice ends with its call.
TEST(Shell, ACallsOwnFailureNoticeIsToldInsteadOfTheHook)
{
    // The device failure is otherwise told once a run, so it is forgotten first to make this test
    // independent of earlier plays.
    forgetSoundDeviceFailure();
    QStringList told, noticed;
    setShellFailureHook([&](const QString& why) { told << why; });
    ShellOperation = "Play";
    ShellDirectory.clear();
    // One missing sound, then the program's own alert twice, so the second alert checks that the
    // notice comes again.
    for (const char* file : {"\"/nowhere/NoSuchBell.wav\"", "\"/nowhere/AlertSnd.wav\"", "\"/nowhere/AlertSnd.wav\""}) {
        ShellFile = file;
        // It is set before each call because ShellExecute clears it, as the next check requires.
        ShellOnFailure = [&](const QString& why) { noticed << why; };
        ShellExecute();
        EXPECT_FALSE(ShellOnFailure);
    }
    ShellFile = "\"/nowhere/Other.wav\"";
    const int16_t without = ShellExecute();
    setShellFailureHook({});
    EXPECT_EQ(without, kShellFileNotFound);
    // ShellFailure holds the message of the last failed call.
    EXPECT_EQ(ShellFailure, "Sound file not found: /nowhere/Other.wav");
    EXPECT_EQ(told, QStringList{"Sound file not found: /nowhere/Other.wav"});
    ASSERT_FALSE(noticed.isEmpty());
    EXPECT_EQ(noticed[0], "Sound file not found: /nowhere/NoSuchBell.wav");
    // With a sound device the alert plays, and only the missing file is noticed.
    if (noticed.size() == 1)
        GTEST_SKIP() << "this machine has a sound device";
    // Without a device both alert plays reach the call's own notice, though the hook would hear of
    // the device only once a run.
    EXPECT_EQ(noticed.size(), 3);
    EXPECT_TRUE(noticed[2].startsWith("No sound device to play ")) << noticed[2].toStdString();
}

TEST(Shell, AFailingSoundDeviceIsToldOnceARun)
{
    forgetSoundDeviceFailure();
    QStringList told;
    setShellFailureHook([&](const QString& why) { told << why; });
    ShellOperation = "Play";
    ShellDirectory.clear();
    ShellFile = "\"/nowhere/AlertSnd.wav\"";  // the program's own alert
    const int16_t first = ShellExecute();
    for (int i = 0; i < 3; ++i)
        ShellExecute();
    setShellFailureHook({});
    // A first play that succeeds means a device exists, and there is no failure to count.
    if (first == kShellDone)
        GTEST_SKIP() << "this machine has a sound device";
    // Four plays fail, yet the hook hears of the missing device once.
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith("No sound device to play ")) << told[0].toStdString();
}

} // namespace
} // namespace ven
