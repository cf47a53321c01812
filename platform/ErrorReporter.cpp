// Message boxes and the error reporter.
#include "platform/ErrorReporter.h"
#include "platform/NoWait.h"
#include "platform/WindowController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cstdio>


namespace ven {
namespace {

// A function-local static, built on first use; while it holds an empty function, real boxes are
// shown.
MessageBoxHandler& handler()
{
    static MessageBoxHandler h;
    return h;
}

// Read when a box is asked for and again when a deferred notice finally runs, so a notice queued
// before stopping still goes to the standard error.
bool boxesStopped = false;

// A box with the request's caption, text and icon; its buttons are the caller's.
QMessageBox* newBox(const MessageBoxRequest& r, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(r.caption);
    box->setText(r.text);
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                              QMessageBox::Warning, QMessageBox::Information};
    // The table follows the order of Icon's values, None through Information, so the enum and this
    // array must keep the same order.
    box->setIcon(icons[int(r.icon)]);
    return box;
}

int realBox(const MessageBoxRequest& r)
{
    // On the heap: a window that closes while the box waits deletes the
    // box with it, which must not be one on this stack.
    QPointer<QMessageBox> box = newBox(r, QApplication::activeWindow());
    // Kept in the order given so that the clicked button maps back to its number, 1 for the first.
    std::vector<QPushButton*> buttons;
    for (const QString& b : r.buttons)
        buttons.push_back(box->addButton(b, QMessageBox::AcceptRole));
    // The default button is also the escape button, so closing the box with Escape gives the
    // default; an out-of-range number leaves Qt's own choice.
    if (r.defaultButton >= 1 && r.defaultButton <= int(buttons.size())) {
        box->setDefaultButton(buttons[r.defaultButton - 1]);
        box->setEscapeButton(buttons[r.defaultButton - 1]);
    }
    box->exec();
    // exec runs a nested event loop; if the box's window closed meanwhile the QPointer is null and
    // the default button is the answer.
    if (!box)
        return r.defaultButton;
    int answer = r.defaultButton;
    // The answer stays the default when the clicked button is none of these.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box->clickedButton() == buttons[i])
            answer = int(i) + 1;
    delete box;
    return answer;
}

// A box that does not wait: on the frame, which lives as long as the
// program, so that it stays when the window that raised it closes and the
// window manager keeps it above the frame when the frame comes forward.
void boxWithoutWait(const MessageBoxRequest& r)
{
    // With no window controller named "Main" the box has no parent.
    WindowController* frame = WindowController::find(QStringLiteral("Main"));
    QMessageBox* box = newBox(r, frame ? frame->window().outer() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QPushButton* ok = box->addButton(r.buttons.value(0, QStringLiteral("&OK")), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    box->show();
}

} // namespace

void stopShowingBoxes(bool stop)
{
    boxesStopped = stop;
}

void setMessageBoxHandler(MessageBoxHandler h)
{
    handler() = std::move(h);
}

int messageBox(const QString& text, const QString& caption, Icon icon, const QString& buttons, int defaultButton)
{
    MessageBoxRequest r;
    r.caption = caption;
    r.text = QString(text).replace('|', '\n');
    r.icon = icon;
    // Empty parts are skipped, so "" or "||" leave no buttons and "&OK" is used.
    r.buttons = buttons.split('|', Qt::SkipEmptyParts);
    if (r.buttons.isEmpty())
        r.buttons << QStringLiteral("&OK");
    // An out-of-range default is pulled into range: 5 with "&Yes|&No" gives 2, and 0 gives 1.
    r.defaultButton = std::clamp(defaultButton, 1, int(r.buttons.size()));
    // Checked before the handler, so a test's handler is not called either.
    if (boxesStopped) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.caption), qPrintable(r.text));
        return r.defaultButton;
    }
    if (NoWaitScope::active()) {
        r.waits = false;
        // A question cannot be answered without a wait, so it is reported to the scope and gives
        // its default; a one-button box is deferred and gives 1, its only button.
        if (r.buttons.size() > 1) {
            NoWaitScope::fault(QStringLiteral("the question \"%1\" was asked").arg(r.caption));
            return r.defaultButton;
        }
        noticeWithoutWait(text, caption, icon);
        return r.defaultButton;
    }
    return handler() ? handler()(r) : realBox(r);
}

void noticeWithoutWait(const QString& text, const QString& caption, Icon icon)
{
    MessageBoxRequest r;
    r.caption = caption;
    r.text = QString(text).replace('|', '\n');
    r.icon = icon;
    r.buttons << QStringLiteral("&OK");
    r.waits = false;
    // The request is copied into the task, which checks boxesStopped and the handler only when it
    // runs.
    NoWaitScope::later([r] {
        if (boxesStopped)
            std::fprintf(stderr, "%s: %s\n", qPrintable(r.caption), qPrintable(r.text));
        else if (handler())
            handler()(r);
        else
            boxWithoutWait(r);
    });
}

int ErrorReporter::showText(int number, const QString& text, const QString& buttons, int defaultButton)
{
    const Message* m = findMessage(number);
    if (!m)
        return 0;
    const bool question = m->kind == MessageKind::Question;
    const QString b = !buttons.isEmpty() ? buttons : question ? QStringLiteral("&Yes|&No") : QStringLiteral("&OK");
    const Icon icon = m->kind == MessageKind::Fatal ? Icon::Stop : question ? Icon::Question : Icon::Exclamation;
    // A fatal message closes its window only after the box has been answered, and afterFatal_ is
    // called after that close.
    const int result = messageBox(text, messageTitle(number), icon, b, defaultButton > 0 ? defaultButton : 1);
    if (m->kind == MessageKind::Fatal) {
        WindowController::closeForFileError();
        if (afterFatal_)
            afterFatal_();
    }
    return result;
}

int ErrorReporter::show(int number, const MessageArgs& args, const QString& buttons, int defaultButton)
{
    return showText(number, messageText(number, args), buttons, defaultButton);
}

int ErrorReporter::show(const Status& st, const QString& buttons, int defaultButton)
{
    if (st.message == 0)
        return 0;
    // The status's own text is preferred; otherwise the table's text is filled with its errorText
    // as the second argument.
    const QString text = !st.text.isEmpty() ? st.text : messageText(st.message, MessageArgs{{}, st.errorText, {}, {}});
    return showText(st.message, text, buttons, defaultButton);
}

bool ErrorReporter::retry(const std::function<Status()>& op)
{
    for (;;) {
        const Status st = op();
        if (st)
            return true;
        const int answer = show(st);
        const Message* m = findMessage(st.message);
        // It loops only while the message is a question answered 1 (Yes); a notice, No, or a
        // message missing from the table ends with false.
        if (!m || m->kind != MessageKind::Question || answer != 1)
            return false;
    }
}

ErrorReporter& errors()
{
    // The single shared reporter, built on first use, so its procedure and fatal hook are seen by
    // every caller.
    static ErrorReporter e;
    return e;
}

} // namespace ven
