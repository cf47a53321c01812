// A spin control: a whole number shown through a picture, stepped by its
// arrows and keys within its range.
#include "platform/PictureSpin.h"

#include "platform/DateTime.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>

namespace ven {

PictureSpin::PictureSpin(const ControlDef& c, QWidget* parent)
    : QAbstractSpinBox(parent), picture_(Picture::parse(QString::fromUtf8(c.picture))), low_(c.low), high_(c.high),
      step_(c.step > 0 ? c.step : 1), keys_(c.keys)
{
    // A date spin without a range of its own keeps to the valid days.
    if (high_ <= low_ && picture_.kind == Picture::Kind::Date) {
        low_ = kFirstDay;
        high_ = kLastDay;
    }
    // Leaving the field takes the typed text as the value. A text that does not read keeps both
    // the old value and what was typed.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { readBack(); });
    // value_ starts at 0, so a date or time picture first shows an empty field.
    show(value_);
}

void PictureSpin::setValue(int64_t v)
{
    // No range is applied here; only stepTo clamps.
    value_ = v;
    show(v);
}

int PictureSpin::fittingWidth() const
{
    if (!picture_.isValid())
        return 0;
    // With a range, the sample is the larger magnitude of the two ends, made negative when low_
    // is, so the minus is measured: low -500, high 20 gives -500. Without a range, the current
    // value is measured.
    const int64_t sample = picture_.kind == Picture::Kind::Date ? 82545 /* 28-12-2026: two-digit parts */
                         : picture_.kind == Picture::Kind::Time ? 8640000
                         : high_ > low_ ? std::max(std::llabs(high_), std::llabs(low_)) * (low_ < 0 ? -1 : 1)
                                        : value_;
    const QString text = format(picture_, QVariant::fromValue<qlonglong>(sample));
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    const QSize content(fontMetrics().horizontalAdvance(text) + 6, fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &opt, content, this).width();
}

bool PictureSpin::stepKey(QKeyEvent* e)
{
    if (!keys_ || (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down))
        return false;
    // Only Shift, Alt and Ctrl count. A combination such as Shift+Ctrl gives a step of 0, and the
    // key then goes to the base class.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    const int64_t step = m == Qt::ShiftModifier ? keys_->shift : m == Qt::AltModifier ? keys_->alt : m == Qt::ControlModifier ? keys_->ctrl : 0;
    if (step == 0)
        return false;
    const bool up = e->key() == Qt::Key_Up;
    // The typed text is read first, so the step starts from what the user sees.
    int64_t v = readValue() + (up ? step : -step);
    if (keys_->snap > 0) {
        const int64_t origin = picture_.kind == Picture::Kind::Time ? 1 : 0;
        // Rounds to the nearest multiple of snap, halves away from zero, then adds 1 for times:
        // snap 100, v 250 gives 300, or 301 for a time.
        v = std::llround(double(v) / double(keys_->snap)) * keys_->snap + origin;
    }
    // The cap limits only upward key steps; stepTo then clamps to the range.
    if (up && keys_->cap > 0)
        v = std::min(v, keys_->cap);
    stepTo(v, up);
    return true;
}

PictureSpin::Read PictureSpin::read()
{
    // Unchanged text keeps value_ even where the picture shows less than the value holds.
    if (lineEdit()->text() == shown_)
        return Read::Kept;
    // Without a valid picture, toLongLong gives 0 for letters, so such text is never Unreadable.
    auto v = picture_.isValid() ? parse(picture_, lineEdit()->text()) : std::optional<QVariant>(lineEdit()->text().toLongLong());
    if (!v)
        return Read::Unreadable;  // the typed text stays for the user to mend
    const int64_t typed = v->toLongLong();
    // With "B", a blank date passes the range check and is taken as no date.
    const bool blank = typed == 0 && picture_.blankWhenZero;  // no date, for the window's own checks
    if (picture_.kind == Picture::Kind::Date && high_ > low_ && !blank && (typed < low_ || typed > high_))
        return Read::OutOfRange;
    // Numbers and times outside the range are taken as they are.
    value_ = v->toLongLong();
    shown_ = lineEdit()->text();
    return Read::Kept;
}

QString PictureSpin::rangeText() const
{
    const bool date = picture_.kind == Picture::Kind::Date;
    const auto shown = [this, date](int64_t v) {
        if (date)
            v = std::clamp<int64_t>(v, kFirstDay, kLastDay);
        return picture_.isValid() ? format(picture_, QVariant::fromValue<qlonglong>(v)).trimmed() : QString::number(v);
    };
    return shown(low_) + QStringLiteral(" and ") + shown(high_);
}

void PictureSpin::keyPressEvent(QKeyEvent* e)
{
    if (!stepKey(e))
        QAbstractSpinBox::keyPressEvent(e);
}

QAbstractSpinBox::StepEnabled PictureSpin::stepEnabled() const
{
    // Without a range both arrows stay enabled; stepTo then only keeps a positive low on the way
    // down.
    if (high_ <= low_)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled s = StepNone;
    if (value_ < high_)
        s |= StepUpEnabled;
    if (value_ > low_)
        s |= StepDownEnabled;
    return s;
}

int64_t PictureSpin::readValue()
{
    readBack();
    return value_;
}

void PictureSpin::stepTo(int64_t v, bool up)
{
    if (high_ > low_)
        v = std::clamp(v, low_, high_);
    else if (!up && low_ > 0)
        v = std::max(v, low_);
    setValue(v);
    // Runs after arrow and key steps, not after typing or setValue.
    if (onStep)
        onStep();
}

void PictureSpin::show(int64_t v)
{
    // shown_ keeps the exact text so read can tell an edit from the text as shown.
    shown_ = picture_.isValid() ? format(picture_, QVariant::fromValue<qlonglong>(v)) : QString::number(v);
    lineEdit()->setText(shown_);
}

} // namespace ven
