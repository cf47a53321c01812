// Control widgets: the fonts, group boxes, list views and text boxes that a
// window's controls are made of, and the room their text needs.
//
// GUI thread only.
#pragma once

#include "platform/WindowDef.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <QTableView>

class QGroupBox;
class QPlainTextEdit;

namespace ven {

// The view of a List control.
class ListView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    using QTableView::updateGeometries;  // lets a list lay out rows it has just added
};

// A control's font: the declared one over `base`.
QFont fontOf(const FontDef& f, const QFont& base);
// A group box whose frame runs through the middle of its title, as the
// layouts expect: the controls inside start just under the title line, so a
// frame drawn below the title would cross them.
QGroupBox* groupBox(const QString& text, QWidget* parent);
// The height a one-line text needs for the ink of accented capitals (the
// ring of Å, the dots of Ö) and of descenders when a control centres its
// line in its room, as entries, combos and list cells do: the accents rise
// above the font's ascent, so the font's height alone cuts them.
int glyphRoom(const QFont& font);
// How much taller than `size` an entry, spin or combo must be for its room
// to hold glyphRoom() of its font.
int glyphShortfall(QWidget* w, QSize size);
// Typed text in upper case, or with each word's first letter in upper case.
QString cased(const QString& text, uint32_t flags);
// Keeps a text box within `max` stored characters, its line ends counting
// as the CR LF they are stored as: what typing adds beyond that is taken
// back just before the cursor, where it went in (a paste that does not fit
// is refused before it gets here: PasteLimit.h).
void limitTextBox(QPlainTextEdit* t, int max);
// A text shown in a line: without the blank padding of its field.
QString unpadded(QString s);
// Selects the whole text of a one-line field (an entry, a spin, an
// editable combo); false for any other widget.
bool selectWholeText(QObject* o);

} // namespace ven
