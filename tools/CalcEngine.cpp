// The calculator's keys, completion step, display forms and tape lines.
#include "tools/CalcEngine.h"

#include "core/DateHelpers.h"
#include "platform/Picture.h"

#include <QRegularExpression>

#include <cmath>

namespace ven {
namespace {

const CalcNumber& pi()
{
    // Parsed once, on the first call; the literal fits CalcNumber::parse's grammar, so the
    // optional it returns always holds a value.
    static const CalcNumber v = *CalcNumber::parse(QStringLiteral("3.1415926536"));
    return v;
}
const CalcNumber& neper()
{
    static const CalcNumber v = *CalcNumber::parse(QStringLiteral("2.7182818285"));
    return v;
}

// Fourteen "#": what plainText and displayForm give for an infinite value, and what shownNumber
// compares a trimmed display with.
const QString kNoFit = QString(14, u'#');

// Trailing blanks removed; leading blanks (of a display form) stay.
QString trimEnd(const QString& s)
{
    // Counts back over blanks only, so tabs and other whitespace stay, unlike QString::trimmed.
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

// The pending operators' tape texts.
const char* operatorText(CalcKey k)
{
    // Only called with pending_, which complete sets only from keys isOperator accepts, so the
    // default case stands for Power.
    switch (k) {
    case CalcKey::Add: return " + ";
    case CalcKey::Subtract: return " - ";
    case CalcKey::Multiply: return " * ";
    case CalcKey::Divide: return " / ";
    default: return " ^ ";
    }
}

// The keys complete leaves pending, with the current value as first operand; every other key
// finishes in the same call.
bool isOperator(CalcKey k)
{
    return k == CalcKey::Add || k == CalcKey::Subtract || k == CalcKey::Multiply || k == CalcKey::Divide
           || k == CalcKey::Power;
}

// Memory numbers on the tape: three digits.
QString nnn(uint8_t n) { return QString::number(n).rightJustified(3, u'0'); }

} // namespace

// ------------------------------------------------------------ forms --

double CalcEngine::finite(double v) { return std::isfinite(v) ? v : 0.0; }

QString CalcEngine::plainText(const CalcNumber& v)
{
    // An infinite value has no digits to print.
    if (v.isInfinite())
        return kNoFit;
    // 14 significant digits hold exactly in a double and come back as written.
    const double s = v.significant().toDouble();
    // Any zero, a negative one included, prints as "0"; other values print with 'g' and
    // kSignificant digits, so 1/3 gives "0.33333333333333".
    return s == 0 ? QStringLiteral("0") : QString::number(s, 'g', CalcNumber::kSignificant);
}

QString CalcEngine::displayForm(const CalcNumber& v, int decimals)
{
    if (v.isInfinite())
        return kNoFit;
    // Negative decimals or kAllDecimals (4) and above mean no rounding, and the plain text is the
    // display form.
    if (decimals < 0 || decimals >= kAllDecimals)
        return plainText(v);
    // The picture rounds the 14-digit form: 1.115 x 3 rounds as 3.345.
    return formatNumber(v.significant().toDouble(), QStringLiteral("N-_14.%1").arg(decimals));
}

CalcNumber CalcEngine::shownValue(const CalcNumber& v, int decimals)
{
    const CalcNumber s = v.significant();
    // The same 14-digit cut that displayForm rounds from, so an unrounded value keeps 14
    // significant digits.
    if (v.isInfinite() || decimals < 0 || decimals >= kAllDecimals)
        return s;
    // Uses 40 positions rather than the display's 14, so a value too wide for the display still
    // rounds to the decimals: 3.14159 with 2 decimals comes back as 3.14. Text that does not parse
    // keeps the 14-digit value.
    const QString text = formatNumber(s.toDouble(), QStringLiteral("N-_40.%1").arg(decimals));
    // Beyond 40 positions rounding to decimals changes nothing.
    return CalcNumber::parse(text.trimmed()).value_or(s);
}

CalcNumber CalcEngine::readDisplay(const QString& text)
{
    QString digits;
    bool point = false, any = false;
    qsizetype i = 0;
    // The right-aligned display form starts with blanks, which are skipped before the sign.
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i < text.size() && text[i] == u'-')
        digits += text[i++];
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // ASCII only, because QChar::isDigit also accepts other scripts' digits, which
        // CalcNumber::parse refuses.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == u'.' && !point) {
            point = true;
            digits += c;
        } else
            break;
    }
    // Text with no digit, such as "" or "-", reads as 0.
    if (!any)
        return {};
    // The exponent of a plain text form ("1e+200").
    static const QRegularExpression exponent(QStringLiteral("[eE][+-]?[0-9]+"));
    // Anchored at the first character not read, so only an exponent right after the digits counts:
    // "1e+200" reads as 1e200, "12 e5" as 12.
    if (const auto m = exponent.match(text, i, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
        m.hasMatch())
        digits += m.captured();
    return CalcNumber::parse(digits).value_or(CalcNumber());
}

std::optional<CalcNumber> CalcEngine::typedNumber(const QString& text)
{
    // Digits with a point, a minus in front, and an exponent as the
    // display shows one ("1.2E+20"), so what the display shows reads back.
    return CalcNumber::parse(text.trimmed());
}

// ---------------------------------------------------------- opening --

void CalcEngine::open(int decimals, double memoryValue, const std::array<double, 5>& rates)
{
    value_ = first_ = CalcNumber();
    pending_.reset();
    display_.clear();
    fresh_ = true;
    pointMode_ = false;
    pointPending_ = true;
    tapeLine_.clear();
    // Settings of 0 or less mean all decimals; chooseDecimals, by contrast, keeps 0 as no
    // decimals.
    decimals_ = decimals <= 0 ? kAllDecimals : decimals;
    memoryNumber_ = 0;
    memoryName_ = QStringLiteral("Memory:");
    // A stored value that is not finite opens as 0, and so does each rate below.
    memoryValue_ = CalcNumber::fromDouble(finite(memoryValue));
    for (size_t k = 0; k < rates_.size(); ++k)
        rates_[k] = CalcNumber::fromDouble(finite(rates[k]));
}

void CalcEngine::writeHeader(int32_t today)
{
    put(QStringLiteral("\r\nCalculations %1 %2:\r\n").arg(WeekdayName(today), formatDate(today, u"D10-B")));
    // A memory of zero writes no line.
    if (!memoryValue_.isZero())
        put(QStringLiteral("Memory = ") + plainText(memoryValue_));
}

// ------------------------------------------------------------- tape --

void CalcEngine::put(const QString& entry)
{
    // Without a hook the entry is dropped.
    if (tape)
        tape(entry);
}

void CalcEngine::writeLine()
{
    // Cut to kTapeLineSize (128) characters, then right-trimmed; the buffer is cleared even when
    // nothing is written.
    const QString line = trimEnd(tapeLine_.left(kTapeLineSize));
    tapeLine_.clear();
    if (!line.trimmed().isEmpty())
        put(line);
}

void CalcEngine::closeLine()
{
    // With no open line nothing is written, so a key that builds no line leaves no stray " = ".
    if (tapeLine_.trimmed().isEmpty())
        return;
    if (value_.isInfinite()) {
        tapeLine_.clear();  // a result beyond the REAL range is shown as "#", not written
        return;
    }
    // The open line gets " = " and the result as displayed: " 7 - 2" with the display "5" writes "
    // 7 - 2 = 5".
    tapeLine_ = trimEnd(tapeLine_) + QStringLiteral(" = ") + trimEnd(display_);
    writeLine();
}

// ------------------------------------------------------------- keys --

void CalcEngine::press(CalcKey key)
{
    const int k = int(key);
    // Digit keys are Digit0 to Digit0 + 9 (1 to 10), so key 8 is digit 7.
    if (k >= int(CalcKey::Digit0) && k < int(CalcKey::Digit0) + 10)
        return digit(k - int(CalcKey::Digit0));
    switch (key) {
    case CalcKey::Point: return point();
    // Constants, rates and Recall enter a value without calling complete, so an operator pressed
    // before stays pending.
    case CalcKey::Pi: return enterValue(pi());
    case CalcKey::Neper: return enterValue(neper());
    case CalcKey::Currency1: return enterValue(rates_[0]);
    case CalcKey::Currency2: return enterValue(rates_[1]);
    case CalcKey::Currency3: return enterValue(rates_[2]);
    case CalcKey::Currency4: return enterValue(rates_[3]);
    case CalcKey::Currency5: return enterValue(rates_[4]);
    case CalcKey::Recall:
        enterValue(memoryValue_);
        put(QStringLiteral("Memory Recall:\r\nNumber = ") + trimEnd(display_));
        return;
    case CalcKey::ClearEntry:
        if (fresh_)
            pending_.reset();  // right after an operator: that operator is cancelled
        // When digits were typed after an operator, that operator stays and complete finishes it
        // with this 0: 5 + 3 CE gives 5 and writes " 5 + 0 = 5".
        value_ = CalcNumber();
        display_ = form(value_);
        fresh_ = true;
        writeLine();
        return complete(key);
    case CalcKey::Copy:
        // Re-formed from the value first, so the clipboard gets the display form, never half-typed
        // text.
        display_ = form(value_);
        if (copy)
            copy(display_);
        return complete(key);
    // Operators, one-operand keys, memory keys, Equals and Percent all work through complete.
    default: return complete(key);
    }
}

void CalcEngine::digit(int d)
{
    const QString c = QString::number(d);
    if (fresh_) {
        display_ = c;
        fresh_ = false;
        pointMode_ = false;
    } else if (pointMode_ && pointPending_) {
        display_ += u'.' + c;
        pointPending_ = false;
    } else if (pointMode_) {
        display_ += c;
    } else {
        // Digits before any point re-arm pointPending_, so a later point key is again deferred.
        pointPending_ = true;
        display_ += c;
    }
    // Characters past kDisplaySize (40) are dropped.
    display_.truncate(kDisplaySize);
    // The value is always read back from the display text, so the two cannot disagree while
    // typing.
    value_ = readDisplay(display_);
}

void CalcEngine::point()
{
    // A second point key after digits re-arms the point: 1.2, point, 3 shows "1.2.3", which
    // readDisplay still reads as 1.2.
    pointMode_ = true;
    pointPending_ = true;
    if (fresh_) {
        // On a fresh entry the point starts from "0", so point, 5 gives "0.5".
        display_ = QStringLiteral("0");
        fresh_ = false;
    }
    value_ = readDisplay(display_);
}

bool CalcEngine::paste(const QString& text)
{
    const QString t = text.trimmed();
    const auto v = typedNumber(t);
    // Text the grammar refuses changes nothing.
    if (!v)
        return false;
    // A number with an exponent cannot be typed key by key: it is the new entry.
    if (t.contains(u'e', Qt::CaseInsensitive)) {
        enterValue(*v);
        return true;
    }
    // A "-" can only start a new number; in the middle of an entry the paste is refused.
    if (t.startsWith(u'-') && !fresh_)
        return false;
    qsizetype i = 0;
    if (t.startsWith(u'-')) {
        // startNumber leaves the display empty, so the "-" becomes its first character.
        startNumber();
        display_ = QStringLiteral("-");
        i = 1;
    }
    for (; i < t.size(); ++i) {
        if (t[i] == u'.') {
            point();
            // After a lone "-" the point needs a 0 before it: "-.5" builds "-0" and then "-0.5".
            if (display_.isEmpty() || display_ == u"-")
                display_ += u'0';
        } else {
            if (fresh_)
                startNumber();
            // typedNumber let through only ASCII digits and points here, so the subtraction gives
            // 0 to 9.
            digit(t[i].unicode() - '0');
        }
    }
    return true;
}

// A new number begins: the digits that follow are its first.
void CalcEngine::startNumber()
{
    // Unlike digit's fresh branch, no character is written; the caller writes the first one.
    display_.clear();
    fresh_ = false;
    pointMode_ = false;
    pointPending_ = true;
}

// A constant, a rate or a recalled memory: a value in a fresh entry; a
// pending operation stays pending.
void CalcEngine::enterValue(const CalcNumber& v)
{
    // The open tape line goes out first, since the entry it refers to is replaced.
    writeLine();
    value_ = v;
    display_ = form(value_);
    fresh_ = true;
}

void CalcEngine::memoryNumberTyped(std::optional<int64_t> number)
{
    // No number or one outside 0..kLastMemory keeps the memory in use; complete runs either way
    // and finishes a pending operation.
    if (number && *number >= 0 && *number <= kLastMemory)
        memoryNumber_ = uint8_t(*number);
    complete(CalcKey::MemoryNumber);
}

void CalcEngine::displayTyped(const QString& text)
{
    if (auto v = typedNumber(text)) {
        value_ = *v;
        // The typed text, cut to 40 characters, stays as the display until complete re-forms it,
        // so a tape line built meanwhile shows it as typed.
        display_ = text.left(kDisplaySize);
    }
    complete(CalcKey::Display);
}

void CalcEngine::chooseDecimals(int decimals)
{
    // No range check: 0 here means no decimals, 4 (kAllDecimals) and above all; complete then
    // re-forms the display.
    decimals_ = decimals;
    complete(CalcKey::Decimals);
}

void CalcEngine::lookedUp(const std::optional<Memory>& chosen)
{
    // Without a choice the memory stays as it was, but the tape still gets the memory-in-use line.
    if (chosen) {
        memoryNumber_ = chosen->number;
        memoryName_ = chosen->name;
        memoryValue_ = CalcNumber::fromDouble(finite(chosen->value));
    }
    writeLine();
    put(QStringLiteral("Use Memory Number %1 Value = %2").arg(nnn(memoryNumber_), plainText(memoryValue_)));
}

void CalcEngine::complete(CalcKey key)
{
    // 1. The pending operation, with the percent of the first operand first.
    if (pending_) {
        if (key == CalcKey::Percent) {
            tapeLine_ = trimEnd(tapeLine_) + u' ' + trimEnd(display_) + QStringLiteral(" % ") + plainText(first_);
            // Percent of the first operand: 200 + 10 % turns 10 into 10 * 200 / 100 = 20 and
            // writes " 10 % 200 = 20"; the addition below then gives 220.
            value_ = value_ * first_ / CalcNumber(100);
            display_ = form(value_);
            closeLine();
            // With Power pending, the percent result is final and the power is dropped.
            if (*pending_ == CalcKey::Power)
                pending_.reset();
        }
        if (pending_ && !(*pending_ == CalcKey::Divide && value_.isZero())) {
            // (Division by zero leaves 0 and nothing on the tape.)
            tapeLine_ = trimEnd(tapeLine_) + u' ' + plainText(first_) + QString::fromLatin1(operatorText(*pending_))
                        + trimEnd(display_);
            // Strictly left to right with first_ on the left: 7, -, 2, = gives 7 - 2 = 5.
            switch (*pending_) {
            case CalcKey::Add: value_ = first_ + value_; break;
            case CalcKey::Subtract: value_ = first_ - value_; break;
            case CalcKey::Multiply: value_ = first_ * value_; break;
            case CalcKey::Divide: value_ = first_ / value_; break;
            default: value_ = first_.pow(value_); break;
            }
        }
        // Cleared whether or not the operation ran, so division by zero ends with 0 and no
        // operator pending.
        pending_.reset();
        display_ = form(value_);
    }
    // 2. Its line with the result.
    closeLine();
    // 3. The key's own work.
    const QString d = trimEnd(display_);
    // Stays true only for the one-operand keys below; the default case clears it.
    bool oneOperand = true;
    switch (key) {
    case CalcKey::Sign: tapeLine_ = QStringLiteral(" -1 * ") + d; value_ = -value_; break;
    // Square and cube take the number as displayed: 2.6 shown as 3 squares to 7.8.
    case CalcKey::Square: tapeLine_ = u' ' + d + QStringLiteral(" \u00b2"); value_ = value_ * shownNumber(d); break;
    // The value times the shown number squared: 2.6 shown as 3 gives 2.6 * 9 = 23.4.
    case CalcKey::Cube: {
        const CalcNumber shown = shownNumber(d);
        tapeLine_ = u' ' + d + QStringLiteral(" \u00b3");
        value_ = value_ * (shown * shown);
        break;
    }
    case CalcKey::Root: tapeLine_ = QStringLiteral(" Sqrt(") + d + u')'; value_ = value_.sqrt(); break;
    case CalcKey::TenTimes: tapeLine_ = QStringLiteral(" 10 * ") + d; value_ = CalcNumber(10) * value_; break;
    case CalcKey::Reciprocal:
        // The reciprocal of 0 leaves 0 and writes no tape line.
        if (!value_.isZero()) {
            tapeLine_ = QStringLiteral(" 1 / ") + d;
            value_ = CalcNumber(1) / value_;
        }
        break;
    case CalcKey::Log10: tapeLine_ = QStringLiteral(" Log10(") + d + u')'; value_ = value_.log10(); break;
    case CalcKey::Ln: tapeLine_ = QStringLiteral(" Ln(") + d + u')'; value_ = value_.ln(); break;
    default: oneOperand = false; break;
    }
    if (oneOperand) {
        display_ = form(value_);
    } else if (key == CalcKey::Store || key == CalcKey::MemoryPlus || key == CalcKey::MemoryMinus) {
        memoryKey(key);
    } else if (isOperator(key)) {
        // The result so far becomes the first operand, so 5 + + gives 5 + 5 = 10.
        pending_ = key;
        first_ = value_;
    }
    // 4. Back to a fresh entry.
    display_ = form(value_);
    // Writes the line a one-operand key built, such as " Sqrt(16) = 4".
    closeLine();
    fresh_ = true;
    pointPending_ = true;
}

// The number a display shows; the value itself when it shows "#" (too wide).
CalcNumber CalcEngine::shownNumber(const QString& shown) const
{
    // A "#" display holds no digits, so the exact value is used instead.
    return shown.trimmed() == kNoFit ? value_ : readDisplay(shown);
}

void CalcEngine::memoryKey(CalcKey key)
{
    display_ = form(value_);
    // The open tape line goes out before any memory line.
    writeLine();
    const CalcNumber amount = value_;
    // M keeps the value as shown (rounded to the decimals), M+ and M- the
    // value itself, in decimal.
    auto next = [key, amount, this](const CalcNumber& stored) {
        // M with 3.14159 and 2 decimals stores 3.14; M+ with the same value adds 3.14159.
        if (key == CalcKey::Store)
            return shownValue(amount, decimals_);
        return key == CalcKey::MemoryPlus ? stored + amount : stored - amount;
    };
    // The hook works in doubles: the stored value goes in through fromDouble, and the result comes
    // out as a double, 0 when not finite.
    auto newValue = [&next](double stored) { return finite(next(CalcNumber::fromDouble(stored)).toDouble()); };
    // Memory 0 is the calculator's own register, kept in the settings rather than in a record.
    if (memoryNumber_ == 0) {
        memoryValue_ = next(memoryValue_);
        // An overflowing sum clears the register.
        if (memoryValue_.isInfinite())
            memoryValue_ = CalcNumber();
        put(QStringLiteral("Memory = ") + plainText(memoryValue_));
        return;
    }
    // A numbered memory: M+ and M- work on that memory's stored value. A
    // store that fails keeps M's value in the calculator's own register and
    // writes no tape line.
    double written = 0;
    QString name;
    // A missing hook counts as a failed store.
    if (updateMemory && updateMemory(memoryNumber_, newValue, written, name)) {
        memoryValue_ = CalcNumber::fromDouble(written);
        memoryName_ = name;
        put(QStringLiteral("Memory %1 Value = %2").arg(nnn(memoryNumber_), plainText(memoryValue_)));
    } else if (key == CalcKey::Store) {
        // A failed M+ or M- leaves the register as it was.
        memoryValue_ = next(memoryValue_);
    }
}

} // namespace ven

namespace ven {

CurrencyFace currencyFace(const QString& recordName, double rate, int32_t updated, int32_t updatedTime)
{
    // Rates of 0, below 0, or not finite (finite makes them 0) all give the "?" face.
    if (!(CalcEngine::finite(rate) > 0))
        return {QStringLiteral("?"), QStringLiteral("Value for Currency not defined yet!\nPlease Select Exchange Rates from "
                                                     "Registers Menu!")};
    const QString whole = recordName.trimmed();
    QString symbol, name = whole;
    // "USD Dollar" gives the symbol "USD" and the name "Dollar"; a longer first word is cut, so
    // "Krone Norway" gives "Kro".
    if (const qsizetype blank = whole.indexOf(u' '); blank >= 0) {
        symbol = whole.left(std::min<qsizetype>(blank, 3));
        name = whole.mid(blank + 1).trimmed();
    } else {
        // A single word serves as both: "Euro" gives the symbol "Eur" and the name "Euro".
        symbol = whole.left(3);
    }
    static const std::pair<const char*, const char*> kSigns[] = {
        {"ECU", "\u20ac"}, {"USD", "$"}, {"GBP", "\u00a3"}, {"JPY", "\u00a5"}};
    // Compared in upper case, so "usd" also shows "$".
    for (const auto& [code, sign] : kSigns)
        if (symbol.toUpper() == QLatin1String(code))
            symbol = QString::fromUtf8(sign);
    const QString tip = QStringLiteral("Exchange Rate for %1 = %2\nLast updated: %3 %4 at %5")
                            .arg(name, CalcEngine::plainText(rate), WeekdayName(updated),
                                 formatDate(updated, u"D06-B"), formatTime(updatedTime, u"T01.B"));
    return {symbol, tip};
}

} // namespace ven
