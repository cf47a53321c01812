// The browse list's cells: their selected colours, an in-place editor's
// length, and Tab from one editable cell of a row to the next.
#include "platform/BrowseDelegate.h"

#include "platform/PasteLimit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace ven {

QWidget* BrowseList::Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const auto* model = qobject_cast<const BrowseModel*>(index.model());
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (model && line && index.column() < int(model->columns().size())) {
        const int field = model->columns()[index.column()].field;
        // A column with no field (a negative index) or a capacity of 0 keeps the editor's own
        // limit. Otherwise the smaller of the two limits holds.
        if (const int most = field >= 0 ? fieldCapacity(model->fileDef().fields[field]) : 0; most > 0)
            line->setMaxLength(std::min(line->maxLength(), most));
    }
    // Pastes are limited for every line editor, including those in columns with no field.
    if (line)
        limitPastes(line);
    return editor;
}

void BrowseList::Delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Unselected cells keep the default palette. For a selected cell, the text and background
    // roles each override the palette only when the model returns a valid value.
    if (!(option->state & QStyle::State_Selected))
        return;
    if (const QVariant t = index.data(BrowseModel::SelectedTextRole); t.isValid())
        option->palette.setColor(QPalette::HighlightedText, t.value<QColor>());
    if (const QVariant b = index.data(BrowseModel::SelectedBackgroundRole); b.isValid())
        option->palette.setColor(QPalette::Highlight, b.value<QColor>());
}

bool BrowseList::Delegate::eventFilter(QObject* o, QEvent* e)
{
    auto* editor = qobject_cast<QWidget*>(o);
    if (list_ && editor && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // While moving_ is true, the list's editorClosed returns at once, so committing does
            // not complete or place the row meanwhile.
            list_->moving_ = true;
            emit commitData(editor);
            // A cell the list refused stays, to open again as typed.
            list_->moving_ = list_->refusedRow_ < 0;
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (std::exchange(list_->moving_, false))
                list_->editNextCell(key == Qt::Key_Tab);
            // The key press is consumed, so the view's own Tab focus movement does not happen.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

} // namespace ven
