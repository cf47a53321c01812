// Stretches of code that must never wait for a person: the frame's
// heartbeat runs the title clock, the chimes, midnight and the alarms, and
// a box or an event loop inside it would stop them all until answered.
//
// While a NoWaitScope stands, messageBox shows no box that waits (a notice
// is shown, without a wait, once the outermost scope has ended; a question
// gets its default answer unseen), and any event loop that runs or modal
// window that shows is a fault: it is written to the standard error and
// kept (noWaitFaults()); with VENDROLIX_NO_WAIT_GUARD=abort in the
// environment the program aborts on it, so that a test sees it at once.
// GUI thread only.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ven {

class NoWaitScope {
public:
    // `what` names the stretch in a fault's text ("the frame's heartbeat").
    explicit NoWaitScope(const char* what);
    ~NoWaitScope();
    NoWaitScope(const NoWaitScope&) = delete;
    NoWaitScope& operator=(const NoWaitScope&) = delete;

    // True while any scope stands.
    static bool active();
    // Runs `f` once the outermost scope has ended; at once when none stands.
    static void later(std::function<void()> f);
    // Notes a fault of the running scope (a question asked inside it).
    static void fault(const QString& what);
};

// The faults met so far in this run, and forgetting them (tests).
QStringList noWaitFaults();
void forgetNoWaitFaults();

} // namespace ven
