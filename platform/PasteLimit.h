// A paste that does not fit in an entry or text box is refused whole, with a
// message that says how much fits, before the widget takes any of it: nothing
// is cut without a word, and a huge clipboard is never laid out. A paste of
// several lines into a one-line entry keeps one line.
#pragma once

#include <QString>

class QWidget;

namespace ven {

// Characters `editor` still takes, counted as stored (a text box's line end
// as CR LF), the selection replaced; -1 when it has no limit. `editor` is a
// QLineEdit (its maxLength) or a QPlainTextEdit (the framework's limit).
int pasteRoom(const QWidget* editor);

// A text as a one-line entry takes it: a line end (CR LF, CR, LF) becomes a
// blank, and the line ends it closes with are dropped.
QString oneLine(const QString& text);

// The characters `text` takes when stored in `editor` (on one line in an entry).
int pastedSize(const QWidget* editor, const QString& text);

// Shows the refusal and returns true when `text` does not fit in `editor`.
bool refusePaste(QWidget* editor, const QString& text);

// Makes `editor` (a QLineEdit or QPlainTextEdit) refuse a paste that does not
// fit: the paste key, the middle click's selection and a drop.
void limitPastes(QWidget* editor);

// The entry or text box that the frame's Edit commands act on: the focused
// one, else the last one focused in a window still shown (a click on the
// frame's menu bar takes the activation from a window outside the frame).
QWidget* editTarget();

enum class EditCommand { Cut, Copy, Paste };
// Carries out `command` in `editor` as its own keys do: a paste that does
// not fit is refused with its message. The editor's window comes forward.
void runEditCommand(QWidget* editor, EditCommand command);

} // namespace ven
