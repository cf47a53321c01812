// Restarting and shutting down the computer through the system's session
// manager, asked without blocking the event loop, with a replaceable handler
// so that tests never do either.
//
// GUI thread only.
#pragma once

#include <QString>

#include <functional>

namespace ven {

enum class SessionAction { Restart, ShutDown };

// How a request to the session manager ended.
struct SessionOutcome {
    bool done = false;       // the session manager took the request
    bool cancelled = false;  // the user stopped waiting for it
    QString why;             // otherwise: why it failed (its error text and exit status)
};

// Asks the session manager to restart / power off the computer on the
// current thread, in the "Progress..." window ("SessionWait"), which stays
// open while it answers (at most two minutes; its Cancel stops waiting and
// withdraws the request). The caller's window is disabled meanwhile and the
// event loop runs on. `answered` runs once, after the window has closed.
void askSessionManager(SessionAction action, std::function<void(const SessionOutcome&)> answered);

// Where requests go instead of the session manager (tests record them; the
// progress window still shows, and the answer follows at the next turn of
// the event loop): false is a refusal, `error` (never null) then says why.
// An empty function restores the session manager.
using SessionHandler = std::function<bool(SessionAction, QString* error)>;
void setSessionHandler(SessionHandler handler);

} // namespace ven
