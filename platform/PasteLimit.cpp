// The paste guard of entries and text boxes.
#include "platform/PasteLimit.h"

#include "platform/ErrorReporter.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <algorithm>
#include <optional>

namespace ven {
namespace {

// A text box stores each line end as CR LF; its selection shows them as
// paragraph separators.
int storedSize(const QString& text)
{
    // Counts each line end as two characters, as it is stored, and a CR LF pair only once. For
    // example "a\r\nb" skips the CR and counts the LF as 2, giving 4, the same as "a\nb".
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;  // CR LF is one line end
        n += (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) ? 2 : 1;
    }
    return n;
}

// Returns the entry or text box itself. When `o` is a text box's viewport, it returns the text
// box, because mouse and drop events reach the viewport and not the text box. Anything else, a
// null `o` included, gives null.
QWidget* editorOf(QObject* o)
{
    if (qobject_cast<QLineEdit*>(o) || qobject_cast<QPlainTextEdit*>(o))
        return static_cast<QWidget*>(o);
    if (auto* t = o ? qobject_cast<QPlainTextEdit*>(o->parent()) : nullptr; t && t->viewport() == o)
        return t;
    return nullptr;
}

// A widget that is neither kind counts as read-only, so the guard leaves it alone.
bool readOnly(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->isReadOnly();
    return true;
}

bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// Inserts `text` into a one-line entry where the cursor is, on one line.
// Only a text that a line end would break is inserted here; false leaves
// the paste to the entry itself.
bool insertOneLine(QWidget* editor, const QString& text, std::optional<QPoint> at = {})
{
    // Text with no line end returns false at once, so the entry's own paste runs. Given a point (a
    // middle click or a drop), the selection is dropped and the cursor moves under the point, so
    // the text lands there instead of replacing the selection.
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !std::any_of(text.begin(), text.end(), isLineEnd))
        return false;
    if (at) {
        line->deselect();
        line->setCursorPosition(line->cursorPositionAt(*at));
    }
    line->insert(oneLine(text));
    return true;
}

class PasteGuard : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the event, so the widget never takes the paste. False lets the
    // widget handle it as usual.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        QWidget* editor = editorOf(o);
        if (!editor || readOnly(editor))
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
                const QString text = QApplication::clipboard()->text();
                return refusePaste(editor, text) || insertOneLine(editor, text);
            }
            break;
        // The press is swallowed only for a one-line entry whose selection holds a line end: the
        // same case in which the release below inserts the text itself.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (auto* me = static_cast<QMouseEvent*>(e);
                me->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
                const QString text = QApplication::clipboard()->text(QClipboard::Selection);
                if (e->type() == QEvent::MouseButtonPress)
                    return qobject_cast<QLineEdit*>(editor) && std::any_of(text.begin(), text.end(), isLineEnd);
                return refusePaste(editor, text) || insertOneLine(editor, text, me->position().toPoint());
            }
            break;
        // A refused drop is ignored and swallowed, so nothing is dropped. A one-line drop is
        // inserted here and accepted.
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(e);
            const QMimeData* data = de->mimeData();
            if (!data || !data->hasText())
                break;
            if (refusePaste(editor, data->text())) {
                e->ignore();
                return true;
            }
            if (insertOneLine(editor, data->text(), de->position().toPoint())) {
                de->acceptProposedAction();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

// For an entry this is maxLength less the text plus the selection. For example, maxLength 10 with
// 8 characters, 3 of them selected, leaves 5. A text box's limit is its "venMaxChars" property; 0
// or missing means no limit.
int pasteRoom(const QWidget* editor)
{
    if (auto* e = qobject_cast<const QLineEdit*>(editor))
        return std::max(0, int(e->maxLength() - e->text().size() + e->selectedText().size()));
    if (auto* t = qobject_cast<const QPlainTextEdit*>(editor)) {
        const int limit = t->property("venMaxChars").toInt();
        if (limit <= 0)
            return -1;
        return std::max(0, limit - storedSize(t->toPlainText()) + storedSize(t->textCursor().selectedText()));
    }
    return -1;
}

// For example "a\r\nb\n" loses its final LF, then the CR is skipped and the LF becomes a blank,
// giving "a b".
QString oneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype end = text.size();
    while (end > 0 && isLineEnd(text[end - 1]))
        --end;  // a copied line's own line end adds nothing
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == u'\r' && i + 1 < end && text[i + 1] == u'\n')
            continue;  // CR LF is one line end
        out += isLineEnd(text[i]) ? QChar(u' ') : text[i];
    }
    return out;
}

int pastedSize(const QWidget* editor, const QString& text)
{
    return qobject_cast<const QPlainTextEdit*>(editor) ? storedSize(text) : int(oneLine(text).size());
}

// When there is no limit, or the text fits, it returns false. The shorter message is used when the
// whole limit is free, that is when the field is empty or wholly selected. The note on line ends
// appears only for a text box whose stored size differs from the text's length.
bool refusePaste(QWidget* editor, const QString& text)
{
    const int room = pasteRoom(editor);
    if (room < 0)
        return false;
    const int size = pastedSize(editor, text);
    if (size <= room)
        return false;
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    const int limit = line ? line->maxLength() : editor->property("venMaxChars").toInt();
    const QString why = room == limit
        ? QStringLiteral("The text to paste has %1 characters; this field holds %2.").arg(size).arg(limit)
        : QStringLiteral("The text to paste has %1 characters; this field holds %2, and %3 more fit in it now.")
              .arg(size).arg(limit).arg(room);
    const bool lineEnds = !line && pastedSize(editor, text) != text.size();
    messageBox(why + (lineEnds ? QStringLiteral(" (A line end counts as two characters.)") : QString())
                   + QStringLiteral("|Nothing was pasted."), QStringLiteral("Paste Too Long"), Icon::Exclamation);
    editor->setFocus();
    return true;
}

namespace {

// The last entry or text box that had the focus, in any window.
QPointer<QWidget>& lastEditor()
{
    // The focus signal is connected once, on the first call, through the static initializer. The
    // QPointer turns null when its widget is destroyed.
    static QPointer<QWidget> last;
    static const bool followed = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (QWidget* e = editorOf(now))
                last = e;
        });
        return true;
    }();
    Q_UNUSED(followed);
    return last;
}

} // namespace

QWidget* editTarget()
{
    if (QWidget* e = editorOf(QApplication::focusWidget()))
        return e;
    QWidget* last = lastEditor();
    return last && last->isVisible() && last->isEnabled() ? last : nullptr;
}

// The refusal is checked before the window is brought forward, so a refused paste changes neither
// focus nor activation. Only then is the editor's own cut, copy or paste slot invoked by name.
void runEditCommand(QWidget* editor, EditCommand command)
{
    if (!editor)
        return;
    if (command == EditCommand::Paste && !readOnly(editor) && refusePaste(editor, QApplication::clipboard()->text()))
        return;
    if (QApplication::focusWidget() != editor) {
        editor->window()->activateWindow();
        editor->setFocus();
    }
    if (command == EditCommand::Paste && !readOnly(editor) && insertOneLine(editor, QApplication::clipboard()->text()))
        return;
    QMetaObject::invokeMethod(editor, command == EditCommand::Cut ? "cut" : command == EditCommand::Copy ? "copy" : "paste");
}

// Calling lastEditor() starts the focus tracking. One guard, owned by the application, serves
// every editor. A text box's viewport gets the filter too, because its mouse and drop events go
// there.
void limitPastes(QWidget* editor)
{
    lastEditor();
    static auto* guard = new PasteGuard(qApp);
    editor->installEventFilter(guard);
    if (auto* t = qobject_cast<QPlainTextEdit*>(editor))
        t->viewport()->installEventFilter(guard);
}

} // namespace ven
