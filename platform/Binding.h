// Bindings: a variable bound to a control, shown in it and read back from it
// through the control's picture.
//
// GUI thread only.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace ven {

// A variable bound to a control: read and written as a QVariant (a number
// or a text), shown and read back through the control's picture.
struct Binding {
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> set;
    // The most characters the variable stores (a text box's line ends
    // counting as CR LF): the control takes no more. 0: the picture's.
    int maxChars = 0;
    // Refuses a value the variable cannot hold: it tells the user why
    // (when `tell`) and returns false; the control keeps the typed text and
    // the cursor.
    std::function<bool(const QVariant&, bool tell)> accepts = {};
};
Binding bindTo(int32_t& v);
Binding bindTo(uint8_t& v);
Binding bindTo(int64_t& v);
Binding bindTo(double& v);
Binding bindTo(QString& v);

} // namespace ven
