// The control handle: a control's text, value, picture, state and focus,
// whatever widget it is made of.
#include "platform/Control.h"

#include "platform/ControlWidgets.h"
#include "platform/PictureFiles.h"
#include "platform/PictureSpin.h"
#include "platform/Window.h"
#include "platform/WindowKinds.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace ven {

// The name is read from `def` at once, so this constructor needs a non-null `def`; the empty
// handle, with no window, definition or widget, comes from the default constructor.
Control::Control(Window* w, const ControlDef* def, QWidget* widget)
    : window_(w), def_(def), widget_(widget), name_(QString::fromUtf8(def->name))
{
}

// A handle without a definition reads as a Region.
Kind Control::kind() const { return def_ ? def_->kind : Kind::Region; }

QString Control::text() const
{
    // `widget_` is a QPointer, so a widget destroyed since the handle was made reads as null here
    // and the call returns empty.
    QWidget* w = widget_;
    if (!w)
        return {};
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    // A progress bar's text is its value as a decimal number: a value of 42 reads as "42".
    if (auto* p = qobject_cast<QProgressBar*>(w))
        return QString::number(p->value());
    return {};
}

void Control::setText(const QString& text)
{
    QWidget* w = widget_;
    if (!w)
        return;
    // Each widget takes the text its own way: a combo selects the matching item or edits its line
    // when editable, a spin box has its inner line edit rewritten without going through its value
    // setter, and a progress bar or any other widget ignores the call.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w); s && s->findChild<QLineEdit*>())
        s->findChild<QLineEdit*>()->setText(text);
}

void Control::setPicture(const QString& file)
{
    // Only a label holds a picture; every other widget ignores the call.
    auto* l = qobject_cast<QLabel*>(widget_.data());
    if (!l)
        return;
    // The name is kept as a property, so picture() returns the name last given even when no file
    // loaded and the label was cleared.
    l->setProperty("venPicture", file);
    const QPixmap pm(findPictureFile(file));
    // A file that does not load gives a null pixmap, which clears the label rather than leaving
    // the old image.
    if (pm.isNull())
        l->clear();
    else
        l->setPixmap(pm);
}

QString Control::picture() const
{
    auto* l = qobject_cast<QLabel*>(widget_.data());
    return l ? l->property("venPicture").toString() : QString();
}

QVariant Control::value() const
{
    QWidget* w = widget_;
    if (!w || !def_)
        return {};
    // A spin's numeric value is returned as a 64-bit integer, not its shown text read back through
    // the picture.
    if (auto* s = dynamic_cast<PictureSpin*>(w))
        return QVariant::fromValue<qlonglong>(s->value());
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? 1 : 0;
    if (auto* p = qobject_cast<QProgressBar*>(w))
        return p->value();
    // An option group's value is the `venValue` property of its checked button; a group the window
    // does not hold, or one with nothing checked, gives an invalid QVariant.
    if (def_->kind == Kind::Option) {
        auto it = window_->options_.find(QString::fromUtf8(def_->name));
        if (it == window_->options_.end() || !it->second->checkedButton())
            return {};
        return it->second->checkedButton()->property("venValue");
    }
    // A box showing "a", LF, "b" returns "a", CR LF, "b".
    if (def_->kind == Kind::Text)  // the system's texts end their lines with CR LF
        return text().replace(u'\n', QStringLiteral("\r\n"));
    // Any other control reads its text through its picture, unless the picture is invalid or of
    // text kind; a text the picture cannot parse gives an invalid QVariant rather than the raw
    // text.
    const Picture pic = Picture::parse(QString::fromUtf8(def_->picture));
    if (pic.isValid() && pic.kind != Picture::Kind::Text) {
        auto v = parse(pic, text());
        return v ? *v : QVariant();
    }
    return text();
}

void Control::setValue(const QVariant& v)
{
    QWidget* w = widget_;
    if (!w || !def_)
        return;
    if (auto* s = dynamic_cast<PictureSpin*>(w))
        return s->setValue(v.toLongLong());
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // Signals are blocked, so setting the box from the program raises none of the signals that
        // a user's click would.
        QSignalBlocker b(c);
        return c->setChecked(v.toLongLong() != 0);
    }
    if (auto* p = qobject_cast<QProgressBar*>(w))
        return p->setValue(v.toInt());
    if (def_->kind == Kind::Option) {
        auto it = window_->options_.find(QString::fromUtf8(def_->name));
        if (it == window_->options_.end())
            return;
        // Buttons match by their `venValue` string, so a value of 2 checks the button whose
        // property is "2"; a value matching no button leaves the group as it was.
        for (QAbstractButton* b : it->second->buttons()) {
            if (b->property("venValue").toString() == v.toString()) {
                QSignalBlocker block(b);
                b->setChecked(true);
            }
        }
        return;
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        // Lines end with LF in the box; a box already showing the text is
        // not rewritten, so its cursor stays where the user left it.
        const QString shown = v.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (t->toPlainText() != shown)
            t->setPlainText(shown);
        return;
    }
    // A string value loses the trailing blanks of its field: "Smith     " shows as "Smith".
    const Picture pic = Picture::parse(QString::fromUtf8(def_->picture));
    QString shown = pic.isValid() ? format(pic, v) : v.toString();
    if (v.typeId() == QMetaType::QString)
        shown = unpadded(shown);
    setText(shown);
}

void Control::show(bool on)
{
    if (!window_ || !def_)
        return;
    // Only the item's own hidden flag changes; applyTabs then works out which widgets actually
    // show. A name the window does not hold does nothing.
    if (Window::Item* it = window_->item(QString::fromUtf8(def_->name))) {
        it->ownHidden = !on;
        window_->applyTabs();
    }
}

bool Control::isVisible() const
{
    if (!window_ || !def_)
        return false;
    const Window::Item* it = window_->item(QString::fromUtf8(def_->name));
    // Only the control's own flag counts here; a hidden parent does not make it read as hidden.
    return it && !it->ownHidden;
}

bool Control::isShown() const
{
    if (!window_ || !def_)
        return false;
    // Walks up through the parents by name until a lookup finds no item; the first hidden one
    // found makes the control not shown.
    for (const Window::Item* it = window_->item(QString::fromUtf8(def_->name)); it; it = window_->item(QString::fromUtf8(it->def->parent)))
        if (it->ownHidden)
            return false;
    return true;
}

void Control::enable(bool on)
{
    if (widget_)
        widget_->setEnabled(on);
}

bool Control::isEnabled() const { return widget_ && widget_->isEnabled(); }

void Control::select()
{
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

QString Control::tip() const { return widget_ ? widget_->toolTip() : QString(); }

// Only a line control takes an extent; the window then places its item again, so the widget's
// geometry follows the new extent.
void Control::setLine(int w, int h)
{
    auto* line = qobject_cast<LineControl*>(widget_.data());
    if (!line || !window_)
        return;
    line->setExtent(w, h);
    if (Window::Item* it = window_->item(name_))
        window_->place(*it);
}

QSize Control::lineSize() const
{
    auto* line = qobject_cast<LineControl*>(widget_.data());
    return line ? line->extent() : QSize(0, 0);
}

} // namespace ven
