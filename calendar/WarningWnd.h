// The command-alarm window: shows the command and counts down to its time,
// sounding the alert every 15 seconds; unless cancelled it then runs the
// command (or shows a text file in the built-in viewer for "VIEW"), logs it,
// and moves the alarm on to its next occurrence or deletes it.
#pragma once

#include "calendar/AlarmWindows.h"

#include <memory>

namespace ven {

class WarningWnd : public AlarmWindow {
public:
    // Shows `block` (a copy is kept): the countdown is its Warning - 6000,
    // the advance plus two seconds.
    explicit WarningWnd(const NextAlarmBlock& block);
    ~WarningWnd() override;

protected:
    void opened() override;
    void tick(int32_t now) override;
    void closing() override;

private:
    void playWarningSound();
    bool commandDue(int32_t now) const;
    void runCommand();
    // Takes this occurrence of the alarm: marks it taken for the folder and
    // moves it on by its repeat code, or deletes it, reading it afresh in
    // one transaction. True when this copy took it: false when another copy
    // on the folder marked it first, or its firing moment is another (moved
    // on or changed since the window opened). An alarm deleted meanwhile is
    // taken with nothing to move on; a file that cannot be used does not
    // keep the command from running.
    bool takeAlarm();
    // This window's alarm is no longer held from the scan.
    void releaseHold();
    bool released_ = false;
};

// Started by name: shows the next alarm as NextAlarm holds it now.
std::unique_ptr<WindowController> makeWarningWnd(const QString& parameter);

} // namespace ven
