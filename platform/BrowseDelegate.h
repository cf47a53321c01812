// The browse list's item delegate: a cell's selected colours, an in-place
// editor that takes no more than its field stores, and Tab from one
// editable cell of a row to the next.
//
// GUI thread only; private to the browse list.
#pragma once

#include "platform/BrowseList.h"

#include <QStyledItemDelegate>

namespace ven {

// Paints a cell's selected colours and lets Tab in an in-place editor go on
// to the row's next editable cell.
class BrowseList::Delegate : public QStyledItemDelegate {
public:
    Delegate(BrowseList* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

protected:
    // An editor takes no more characters than its field stores.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    BrowseList* list_;
};

} // namespace ven
