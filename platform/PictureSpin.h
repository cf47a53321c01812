// A spin control: a whole number (a number, date or time) shown through a
// picture and stepped by its arrows and keys within its range.
//
// GUI thread only.
#pragma once

#include "platform/Picture.h"
#include "platform/WindowDef.h"

#include <QAbstractSpinBox>

#include <functional>

class QKeyEvent;

namespace ven {

// A spin over whole numbers shown through a picture (numbers, dates, times).
class PictureSpin : public QAbstractSpinBox {
public:
    PictureSpin(const ControlDef& c, QWidget* parent);
    int64_t value() const { return value_; }
    void setValue(int64_t v);
    // The width that shows the picture's widest text whole, with the
    // spin's frame and arrows in this style.
    int fittingWidth() const;
    std::function<void()> onStep;
    // The arrows step by the declared step; the typed text is taken first.
    void stepBy(int steps) override { stepTo(readValue() + steps * step_, steps > 0); }
    // Shift, Alt or Ctrl with Up or Down: the declared key steps.
    bool stepKey(QKeyEvent* e);
    // Takes the typed text as the value; text as it was shown keeps the
    // value (the picture may show less than the value holds). False, with
    // the text left as typed, when it does not read by the picture.
    bool readBack() { return read() == Read::Kept; }
    enum class Read { Kept, Unreadable, OutOfRange };
    // As readBack, telling a typed date outside the spin's range, which the
    // value does not take either (numbers keep to their windows' own checks).
    Read read();
    // The range as a Range Error names it: "01-01-1900 and 01-01-2100". A
    // date range names the valid days it holds: a low of day 1 is no date a
    // picture shows, and the first date that can be typed is 01-01-1801.
    QString rangeText() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    StepEnabled stepEnabled() const override;

private:
    int64_t readValue();
    void stepTo(int64_t v, bool up);
    void show(int64_t v);
    QString shown_;
    Picture picture_;
    int64_t low_, high_;
    int64_t step_;
    const StepKeys* keys_;
    int64_t value_ = 0;
};

} // namespace ven
