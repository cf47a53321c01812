// Control widgets: the fonts, group boxes and text boxes a window's controls
// are made of, and the room their text needs.
#include "platform/ControlWidgets.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTextCursor>

#include <algorithm>

namespace ven {

// Only declared attributes override `base`: zero points keeps the base size, and bold or italic
// can only be turned on, so a bold base stays bold.
QFont fontOf(const FontDef& f, const QFont& base)
{
    QFont font = base;
    if (f.family)
        font.setFamily(QString::fromUtf8(f.family));
    if (f.points > 0)
        font.setPointSize(f.points);
    if (f.bold)
        font.setBold(true);
    if (f.italic)
        font.setItalic(true);
    return font;
}

QGroupBox* groupBox(const QString& text, QWidget* parent)
{
    auto* g = new QGroupBox(text, parent);
    // A top margin of half the font height, with the title drawn in that margin, puts the frame's
    // top edge through the middle of the title.
    const int half = g->fontMetrics().height() / 2;
    g->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: %1px; }"
                                    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                    " left: 6px; top: 0px; padding: 0 2px; }")
                         .arg(half));
    return g;
}

int glyphRoom(const QFont& font)
{
    // Accented capitals for the ink above the ascent, descender letters for the ink below the
    // baseline.
    static const QString tall = QString::fromUtf8("ÅÄÖÜÉÑŁÇ gjpqy");
    const QFontMetrics fm(font);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(tall);
    const int line = std::max(fm.boundingRect(tall).height(), fm.height());
    int room = line;
    for (; room < 3 * line; ++room) {
        const double baseline = (room - line + 1) / 2 + fm.ascent();
        if (baseline + ink.top() >= 0 && baseline + ink.bottom() <= room)
            break;
    }
    return room;
}

// Asks the widget's style for the height of the text area at `size`; a glyphRoom of 21 against a
// text area of 18 gives 3. Widgets other than entries, spins and combos give 0.
int glyphShortfall(QWidget* w, QSize size)
{
    const QRect all(QPoint(), size);
    int room = size.height();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame o;
        o.initFrom(e);
        o.rect = all;
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        room = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins()).height();
        if (e->alignment() & (Qt::AlignTop | Qt::AlignBottom))
            room -= 1;  // such an entry keeps a pixel from its edge
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        QStyleOptionSpinBox o;
        o.initFrom(spin);
        o.rect = all;
        o.frame = spin->hasFrame();
        room = spin->style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, spin).height();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox o;
        o.initFrom(combo);
        o.rect = all;
        o.editable = combo->isEditable();
        room = combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, combo).height();
    } else {
        return 0;
    }
    return std::max(0, glyphRoom(w->font()) - room);
}

QString cased(const QString& text, uint32_t flags)
{
    // Upper wins when both flags are set.
    if (flags & Upper)
        return text.toUpper();
    if (!(flags & Capitalize))
        return text;
    // A word's first letter; after an apostrophe only when one letter comes
    // before it in the word ("O'Brien", "D'Arcy", but "Brien's", "don't").
    const auto apostrophe = [](QChar c) { return c == u'\'' || c == QChar(0x2019); };
    const auto starts = [](const QString& s, qsizetype i) { return i < 0 || !s[i].isLetterOrNumber(); };
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Only a letter that starts a word changes: one with nothing, or a character that is
        // neither letter nor digit, before it.
        if (!out[i].isLetter() || !starts(out, i - 1))
            continue;
        // In "o'brien" the "b" follows an apostrophe with the single letter "o" before it, so it
        // is raised; in "don't" the "t" has "on" before the apostrophe, so it stays.
        if (i > 0 && apostrophe(out[i - 1]) && !(i >= 2 && out[i - 2].isLetter() && starts(out, i - 3)))
            continue;
        out[i] = out[i].toUpper();
    }
    return out;
}

void limitTextBox(QPlainTextEdit* t, int max)
{
    // The property is also the mark that the handler is connected, so a second call only changes
    // the limit and adds no second handler.
    const bool connected = t->property("venMaxChars").isValid();
    t->setProperty("venMaxChars", max);
    if (connected)
        return;
    QObject::connect(t, &QPlainTextEdit::textChanged, t, [t] {
        const int limit = t->property("venMaxChars").toInt();
        const QString text = t->toPlainText();
        // Each LF counts twice, as the CR LF it is stored as: "ab", LF, "cd" with a limit of 5
        // counts 6, an excess of 1.
        int excess = int(text.size() + text.count(u'\n')) - limit;
        if (limit <= 0 || excess <= 0)
            return;
        QTextCursor c = t->textCursor();
        int end = c.position(), from = end;
        // Characters are taken back from the cursor toward the start; an LF takes back 2, so one
        // more than the excess may go.
        while (excess > 0 && from > 0)
            excess -= text[--from] == u'\n' ? 2 : 1;
        if (excess > 0) {  // nothing typed before the cursor: the end goes
            end = int(text.size());
            from = end;
            excess = int(text.size() + text.count(u'\n')) - limit;
            while (excess > 0 && from > 0)
                excess -= text[--from] == u'\n' ? 2 : 1;
        }
        c.setPosition(end);
        c.setPosition(from, QTextCursor::KeepAnchor);
        // The removal emits textChanged again; the handler then finds the text within the limit
        // and returns.
        c.removeSelectedText();
        t->setTextCursor(c);
    });
}

QString unpadded(QString s)
{
    // Only trailing spaces go; tabs and leading blanks stay.
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

bool selectWholeText(QObject* o)
{
    // A combo counts only when it has a line edit, that is, when it is editable.
    if (auto* e = qobject_cast<QLineEdit*>(o))
        e->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(o))
        s->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(o); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else
        return false;
    return true;
}

} // namespace ven
