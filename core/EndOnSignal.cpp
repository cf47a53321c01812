// Signals that end the program, taken up through a pipe by the event loop.
#include "core/EndOnSignal.h"

#include "core/ActivityLog.h"
#include "core/FrameSettings.h"
#include "core/Globals.h"
#include "core/Halt.h"
#include "data/Dictionary.h"
#include "platform/ErrorReporter.h"
#include "platform/Procedure.h"
#include "platform/SettingsFile.h"
#include "platform/TellOnce.h"
#include "platform/WindowController.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace ven {
namespace {

int pipeFds[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;
bool runningMarked = false;
bool ending = false;

// The end's own steps are bounded (every lock wait is), but a window's
// closing step that hangs must not keep the process alive.
constexpr auto kEndDeadline = std::chrono::seconds(8);

void onSignal(int)
{
    signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
}

void endAtTheLatestAfterDeadline()
{
    std::thread([] {
        std::this_thread::sleep_for(kEndDeadline);
        static const char said[] = "Vendrolix: the end did not complete in time; the process ends now.\n";
        [[maybe_unused]] const ssize_t n = ::write(2, said, sizeof said - 1);
        ::_exit(1);
    }).detach();
}

} // namespace

void NoteRunningMark()
{
    runningMarked = true;
}

bool EndingFromOutside()
{
    return ending;
}

void EndIfSignalled()
{
    if (signalled && !ending)
        EndFromOutside();
}

void EndFromOutside()
{
    if (ending)
        return;
    ending = true;
    if (!haltHandled())
        endAtTheLatestAfterDeadline();
    // No one is there to answer: a box of the end's own steps gives its
    // default at once.
    stopShowingBoxes();
    // The other windows first, so that the frame's close finds no form open.
    WindowController::endOthers(WindowController::find(QStringLiteral("Main")));
    if (runningMarked)
        ClearRunningMark();
    if (Log_Activity != u"N" && !CurrentUser.isEmpty())
        TellLineResult(ActivityLogLine("Logout: " + CurrentUser + " (" + Program_Path + ")"));
    WindowController::endOthers(nullptr);
    settingsFile().writeSectors();
    KillDataFiles();
    HaltProgram();
    // Only a test's halt handler returns here: the program goes on as before.
    stopShowingBoxes(false);
    signalled = 0;
    ending = false;
}

void EndOnSignals()
{
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
        char bytes[16];
        while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
        }
        notifier->setEnabled(false);  // one end is enough
        EndFromOutside();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

} // namespace ven
