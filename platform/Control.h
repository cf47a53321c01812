// The control handle: one control of a window found by its name, read and
// set whatever widget it is made of.
//
// GUI thread only.
#pragma once

#include "platform/WindowDef.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace ven {

class Window;

// A handle on one control, safe to use when the name is unknown: then
// every call does nothing and reads give empty values.
class Control {
public:
    Control() = default;
    Control(Window* w, const ControlDef* def, QWidget* widget);

    bool exists() const { return widget_ != nullptr; }
    const QString& name() const { return name_; }
    Kind kind() const;
    QWidget* widget() const { return widget_; }
    template <class W> W* as() const { return qobject_cast<W*>(widget_.data()); }

    QString text() const;               // what it shows (an entry's typed text)
    void setText(const QString& text);  // caption, prompt, entry text, window of a string
    // An image's picture file (found as findPictureFile finds it); blank clears it.
    void setPicture(const QString& file);
    QString picture() const;            // the file an image was last given
    QVariant value() const;             // the value read through the picture
    void setValue(const QVariant& v);   // shown through the picture
    void show(bool on = true);
    void hide() { show(false); }
    bool isVisible() const;             // shown by its own state (tabs aside)
    bool isShown() const;               // shown by its own state and its parents' (tabs aside)
    void enable(bool on = true);
    void disable() { enable(false); }
    bool isEnabled() const;
    void select();                      // gives it the focus
    QString tip() const;
    // A line's extent in dialog units (signed: the far end is its anchor
    // plus w, h); other controls ignore it and read as 0, 0.
    void setLine(int w, int h);
    QSize lineSize() const;

private:
    Window* window_ = nullptr;
    const ControlDef* def_ = nullptr;
    QPointer<QWidget> widget_;
    QString name_;
};

} // namespace ven
