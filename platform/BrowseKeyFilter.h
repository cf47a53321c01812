// The browse list's event filter on its view: keys typed into the list,
// and the moves and resizes after which the list reads rows or places its
// scroll bar.
//
// GUI thread only; private to the browse list.
#pragma once

#include "platform/BrowseList.h"

#include <QObject>

namespace ven {

class BrowseList::KeyFilter : public QObject {
public:
    KeyFilter(BrowseList* list, QObject* parent) : QObject(parent), list_(list) {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    BrowseList* list_;
};

} // namespace ven
