// Bindings: variables shown in their controls through pictures and read back,
// a refused text told once and kept for the user to mend.
#include "platform/Binding.h"

#include "platform/ControlWidgets.h"
#include "platform/ErrorReporter.h"
#include "platform/Messages.h"
#include "platform/PictureSpin.h"
#include "platform/Window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ven {

Binding bindTo(int32_t& v) { return {[&v] { return QVariant(v); }, [&v](const QVariant& x) { v = int32_t(x.toLongLong()); }}; }
Binding bindTo(uint8_t& v) { return {[&v] { return QVariant(int(v)); }, [&v](const QVariant& x) { v = uint8_t(x.toLongLong()); }}; }
Binding bindTo(int64_t& v) { return {[&v] { return QVariant::fromValue<qlonglong>(v); }, [&v](const QVariant& x) { v = x.toLongLong(); }}; }
Binding bindTo(double& v) { return {[&v] { return QVariant(v); }, [&v](const QVariant& x) { v = x.toDouble(); }}; }
Binding bindTo(QString& v) { return {[&v] { return QVariant(v); }, [&v](const QVariant& x) { v = x.toString(); }}; }

void Window::bind(const QString& control, Binding b)
{
    if (!item(control)) {
        qWarning("window \"%s\": binding to unknown control \"%s\"", def_.title, qPrintable(control));
        return;
    }
    if (b.maxChars > 0) {
        QWidget* w = item(control)->widget;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setMaxLength(std::min(e->maxLength(), b.maxChars));
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            limitTextBox(t, b.maxChars);
    }
    bindings_[control] = std::move(b);
    display(control);
}

void Window::display()
{
    for (const auto& [name, b] : bindings_) {
        // A refused text stays as typed for the user to mend, also when
        // the window is shown afresh (its activation coming back).
        if (refusalTold_ && refusalTold_->first == name && control(name).text() == refusalTold_->second)
            continue;
        display(name);
    }
}

void Window::display(const QString& name)
{
    auto it = bindings_.find(name);
    if (it != bindings_.end() && it->second.get) {
        Control c = control(name);
        c.setValue(it->second.get());
        // The opening field shown afresh stays selected.
        if (QWidget* f = focusWidget(); selectsOpeningField_ && f && c.widget() && (f == c.widget() || c.widget()->isAncestorOf(f)))
            selectWholeText(c.widget());
        if (c.kind() == Kind::Text)
            shownTexts_[name] = c.text();
        else if (c.kind() == Kind::Entry)
            shownEntries_[name] = c.text();
    }
}

void Window::takeTextBoxes(const QString& except)
{
    for (const auto& [name, shown] : std::map<QString, QString>(shownTexts_)) {
        if (name == except || control(name).text() == shown)
            continue;
        update(name);
        fieldEvent(name, FieldEvent::Accepted);
    }
}

// The words a message names a control by: the prompt named after it
// ("TelPrompt" for "Tel"), else the prompt declared just before it ("&Age:"
// gives "Age"), else its tip's first line ("Days to Display Before the
// Day.\nZero = ..." gives "Days to Display Before the Day") unless that
// tells a mouse gesture, else `fallback`.
QString Window::promptOf(const QString& control, const QString& fallback) const
{
    const QStringList names = controlNames();
    const qsizetype at = names.indexOf(control);
    for (const ControlDef* p : {controlDef(control + QStringLiteral("Prompt")), at > 0 ? controlDef(names[at - 1]) : nullptr})
        if (p && p->kind == Kind::Prompt) {
            QString text = QString::fromUtf8(p->text).remove(u'&').trimmed();
            while (text.endsWith(u':'))
                text.chop(1);
            if (!text.isEmpty())
                return text;
        }
    if (const ControlDef* d = controlDef(control); d && d->tip && *d->tip) {
        QString tip = QString::fromUtf8(d->tip).trimmed().section(u'\n', 0, 0).trimmed();
        while (tip.endsWith(u'.'))
            tip.chop(1);
        // A tip that tells a gesture ("Double Click for Calendar") names no field.
        if (!tip.isEmpty() && !tip.contains(QLatin1String("Click"), Qt::CaseInsensitive))
            return tip;
    }
    return fallback;
}

bool Window::update(const QString& name, bool tell)
{
    auto it = bindings_.find(name);
    if (it == bindings_.end() || !it->second.set)
        return true;
    if (refusing_)
        return false;  // the refusal being told keeps the control as it is
    Control c = control(name);
    const ControlDef* d = controlDef(name);
    const Picture pic = Picture::parse(QString::fromUtf8(d->picture));
    // Refused: the user is told, and the typed text and the cursor stay.
    // A refusal already told for this very text is not told again before
    // the user has acted: the value stays refused, quietly.
    if (tell && refusalTold_ && refusalTold_->first == name && refusalTold_->second == c.text())
        tell = false;
    auto refuse = [&](const std::function<bool()>& check) {
        // Telling and taking the cursor back move the focus: the controls
        // it passes are not read meanwhile, or they would refuse in turn.
        refusing_ = true;
        const bool taken = check();
        if (!taken && tell) {
            refusalTold_.emplace(name, c.text());
            c.select();
        }
        refusing_ = false;
        return taken;
    };
    auto unreadable = [&] {
        if (tell)
            messageBox(entryRefusal(pic, c.text(), d->low, d->high), QStringLiteral("Invalid Entry"), Icon::Exclamation);
        return false;
    };
    if (auto* spin = dynamic_cast<PictureSpin*>(c.widget())) {
        switch (spin->read()) {
        case PictureSpin::Read::Kept: break;
        case PictureSpin::Read::Unreadable: return refuse(unreadable);
        case PictureSpin::Read::OutOfRange:
            return refuse([&] {
                if (tell) {
                    MessageArgs a;
                    a.field = promptOf(name, name);
                    a.message = spin->rangeText();
                    messageBox(messageText(16, a), messageTitle(16), Icon::Exclamation);
                }
                return false;
            });
        }
    }
    QVariant v = c.value();
    if (d->kind == Kind::Text)
        shownTexts_[name] = c.text();
    const bool typed = d->kind == Kind::Entry || d->kind == Kind::Spin;
    if (typed && pic.isValid() && pic.kind != Picture::Kind::Text && !v.isValid()) {
        // A value its picture cannot show ("######") keeps the value while
        // the text stays as it was shown.
        if (auto shown = shownEntries_.find(name); shown != shownEntries_.end() && shown->second == c.text())
            return true;
        return refuse(unreadable);
    }
    if (d->kind == Kind::Option && !v.isValid())
        return true;
    if (it->second.accepts && !refuse([&] { return it->second.accepts(v, tell); }))
        return false;
    it->second.set(v);
    return true;
}

void Window::showAccepted(const QString& name)
{
    const ControlDef* d = controlDef(name);
    if (!d || (d->kind != Kind::Entry && d->kind != Kind::Spin))
        return;
    const Picture pic = Picture::parse(QString::fromUtf8(d->picture));
    if (!pic.isValid() || pic.kind == Picture::Kind::Text)
        return;
    // A text shown, not typed, that the picture cannot read back keeps the
    // value unread: it stays as shown.
    if (!control(name).value().isValid())
        return;
    display(name);
}

} // namespace ven
