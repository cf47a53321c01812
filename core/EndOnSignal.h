// The program's end asked from outside: SIGTERM (the system shutting down,
// kill), SIGINT (Ctrl+C in a terminal), SIGHUP (the terminal closed). The
// signal is taken up by the event loop (also a message box's or a print
// preview's), never in the middle of a write, and at the start-up steps
// that run before any loop does. Whatever is open, the end is the same:
// every window ends through its own closing steps without a question (a
// form that is being filled ends as by Cancel, its reserved number freed),
// the program notes that it no longer runs ([Main] "Vendrolix:Running" :=
// "No"), writes the log-out line, saves its settings, closes the data files
// and ends the process. Nothing of the start-up or the windows goes on.
#pragma once

namespace ven {

// Installs the handlers; the event loop must be running for them to act.
void EndOnSignals();

// Ends the program now when a signal has come that no event loop has
// taken up yet (start-up steps call it before each thing they open).
void EndIfSignalled();

// The frame has marked this copy as running, or the user has chosen to run
// beside a copy marked so: the end clears the mark. Before that the mark
// belongs to another copy and the end leaves it.
void NoteRunningMark();

// True once an end from outside has begun: the frame's own close then
// writes nothing more.
bool EndingFromOutside();

// What a signal leads to, callable without one (tests). The process ends
// in it (HaltProgram), unless a test's halt handler is in place.
void EndFromOutside();

} // namespace ven
