// Editing a browse list's rows in place: a cell's editor, the row stored as
// it is left, and a new row kept until its required cells are filled.
#include "platform/BrowseList.h"

#include "platform/ErrorReporter.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>

namespace ven {

void BrowseList::setEditInPlace(bool on)
{
    inPlace_ = on;
    model_->setEditable(on);
    if (!view_)
        return;
    view_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    if (on)
        QObject::connect(view_->itemDelegate(), &QAbstractItemDelegate::closeEditor, model_,
                         [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) { editorClosed(editor, hint); });
}

void BrowseList::editorClosed(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (moving_ || detached_ || !view_)
        return;  // Tab: the row goes on to its next cell
    // A change the file refused opens again as typed, the cursor in its cell.
    if (refusedRow_ >= 0) {
        const int row = std::exchange(refusedRow_, -1);
        const auto* line = qobject_cast<QLineEdit*>(editor);
        // A record another station changed is shown once the typed text is taken.
        if (const auto theirs = std::exchange(changedElsewhere_, std::nullopt); theirs && model_->row(row))
            model_->setRowRecord(row, *theirs, model_->row(row)->id);
        if (hint != QAbstractItemDelegate::RevertModelCache && line)
            reopenCell(row, view_->currentIndex().column(), line->text());
        return;
    }
    // Esc drops a new row.
    if (hint == QAbstractItemDelegate::RevertModelCache)
        return dropNewRow();
    const int r = newRow();
    if (r < 0)
        return placeEditedRow();
    // The window was left (another window or child of the frame, a message
    // of its own), or its frame's title bar was pressed: the new row waits
    // as typed until the person comes back to it. A child of the frame that
    // leaves clears its focus before the frame's active child changes, and
    // a press on its title bar gives the focus to its frame, so a focus
    // gone from the window's own controls tells.
    const QWidget* focus = QApplication::focusWidget();
    if (!owner().isActiveWindow() || !focus || !owner().window().isAncestorOf(focus)) {
        const int column = view_->currentIndex().column();
        return reopenNewRow(column >= 0 ? model_->columns()[column].field : -1);
    }
    // Enter, or a click elsewhere in the window, completes the row.
    completeNewRow();
}

bool BrowseList::editingInPlace() const
{
    return inPlace_ && view_ && (reopening_ || newRow() >= 0 || view_->indexWidget(view_->currentIndex()));
}

namespace {
// No text but blanks, or a number zero.
bool blankValue(const Value& v)
{
    if (const auto* text = std::get_if<QString>(&v))
        return text->trimmed().isEmpty();
    if (const auto* n = std::get_if<int64_t>(&v))
        return *n == 0;
    return std::get<double>(v) == 0;
}
} // namespace

int BrowseList::blankRequiredColumn(const Record& r, QString* words, int field) const
{
    for (int c = 0; c < int(model_->columns().size()); ++c) {
        const BrowseColumn& col = model_->columns()[c];
        if (!col.required || col.field < 0 || (field >= 0 && col.field != field)
            || !blankValue(r.value(uint16_t(col.field))))
            continue;
        if (words)
            *words = col.header;
        return c;
    }
    return -1;
}

void BrowseList::settleNewRowOnClose()
{
    const int r = newRow();
    if (r < 0 || !view_)
        return;
    // The cell still being typed in belongs to the row.
    if (QWidget* typing = QApplication::focusWidget(); typing && view_->isAncestorOf(typing))
        emit view_->itemDelegate()->commitData(typing);
    const Record edited = model_->row(r)->rec;
    if (owner().endingUnasked())
        return dropNewRow();  // no question holds the program's end
    const QString notStored = QStringLiteral("Row Not Stored");
    if (QString missing; blankRequiredColumn(edited, &missing) >= 0) {
        messageBox(QStringLiteral("The new row was not stored: its %1 is blank.").arg(missing), notStored,
                   Icon::Exclamation);
        return dropNewRow();
    }
    bool stored = !storeCheck_ || storeCheck_(edited, kWholeRow, true) != RowVerdict::Refuse;
    if (stored) {
        KeyedFile& f = file();
        f.rec() = edited;
        if (Status st = f.insert(); !st) {
            errors().show(st);
            stored = false;
        }
    }
    if (!stored) {
        messageBox(QStringLiteral("The new row was not stored."), notStored, Icon::Exclamation);
        dropNewRow();
    }
}

int BrowseList::newRow() const
{
    for (int r = 0; r < model_->rowCount(); ++r)
        if (model_->row(r)->id == 0)
            return r;
    return -1;
}

void BrowseList::dropNewRow()
{
    // A new row left without being stored is dropped with its number.
    if (const int r = newRow(); r >= 0) {
        model_->removeRowAt(r);
        file().cancelAutoInc();
        updateButtons();
    }
}

void BrowseList::completeNewRow()
{
    const int r = newRow();
    if (r < 0)
        return;
    const Record edited = model_->row(r)->rec;
    QString missing;
    if (const int blank = blankRequiredColumn(edited, &missing); blank >= 0) {
        reopening_ = true;  // the message's activation must not refill the list
        messageBox(QStringLiteral("The new row has no %1: type it, or press Esc to drop the row.").arg(missing),
                   QStringLiteral("Incomplete Row"), Icon::Exclamation);
        return reopenNewRow(model_->columns()[blank].field);
    }
    if (storeCheck_ && storeCheck_(edited, kWholeRow, true) == RowVerdict::Refuse)
        return reopenNewRow(-1);
    KeyedFile& f = file();
    f.rec() = edited;
    if (Status st = f.insert(); !st) {
        // The row stays as typed, the cursor on the field the file refused.
        int field = -1;
        for (const BrowseColumn& c : model_->columns())
            if (c.field >= 0 && c.editable && !f.validateField(uint16_t(c.field))) {
                field = c.field;
                break;
            }
        errors().show(st);
        return reopenNewRow(field);
    }
    // The stored row takes its place in the list's order.
    const int64_t id = f.currentId();
    const Record stored = f.rec();
    filling_ = true;
    model_->removeRowAt(r);
    const int row = model_->loadAround(id, stored, pageRows() * 2);
    filling_ = false;
    selectRow(std::max(0, row));
    ensureRows();
    updateButtons();
    if (stored_)
        stored_();
}

void BrowseList::reopenNewRow(int field)
{
    reopening_ = true;
    QTimer::singleShot(0, model_, [this, field] {
        reopening_ = false;
        const int r = newRow();
        if (r < 0 || !view_)
            return;
        // An editor given the focus would bring a child of the frame
        // forward again: it opens when the window is active again.
        if (!owner().isActiveWindow()) {
            reopenField_ = field;
            return;
        }
        int column = firstEditableColumn();
        for (int c = 0; c < int(model_->columns().size()); ++c)
            if (model_->columns()[c].field == field)
                column = c;
        const QModelIndex at = model_->index(r, column);
        view_->setCurrentIndex(at);
        view_->edit(at);
    });
}

void BrowseList::reopenCell(int row, int column, const QString& typed)
{
    reopening_ = true;
    QTimer::singleShot(0, model_, [this, row, column, typed] {
        reopening_ = false;
        if (!view_ || detached_ || row >= model_->rowCount() || column < 0)
            return;
        const QModelIndex at = model_->index(row, column);
        view_->setCurrentIndex(at);
        view_->edit(at);
        if (auto* line = qobject_cast<QLineEdit*>(view_->indexWidget(at)))
            line->setText(typed);
    });
}

int BrowseList::firstEditableColumn() const
{
    const QHeaderView* h = view_->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        const BrowseColumn& c = model_->columns()[l];
        if (!h->isSectionHidden(l) && c.field >= 0 && c.editable)
            return l;
    }
    return 0;
}

void BrowseList::editNextCell(bool forward)
{
    if (!view_)
        return;
    const QModelIndex cur = view_->currentIndex();
    const BrowseModel::Row* r = model_->row(cur.row());
    if (!r)
        return;
    const QHeaderView* h = view_->horizontalHeader();
    for (int v = h->visualIndex(cur.column()) + (forward ? 1 : -1); v >= 0 && v < h->count(); v += forward ? 1 : -1) {
        const int l = h->logicalIndex(v);
        const QModelIndex next = model_->index(cur.row(), l);
        if (h->isSectionHidden(l) || !(model_->flags(next) & Qt::ItemIsEditable))
            continue;
        view_->setCurrentIndex(next);
        view_->edit(next);
        return;
    }
    if (r->id == 0)
        completeNewRow();  // Tab past the last cell leaves the row
    else
        placeEditedRow();
}

void BrowseList::placeEditedRow()
{
    if (!std::exchange(rowEdited_, false) || !view_ || detached_)
        return;
    const BrowseModel::Row* r = model_->row(view_->currentIndex().row());
    if (!r || r->id == 0)
        return;
    // A changed key moves the row to its place in the order at once.
    const int64_t id = r->id;
    const Record rec = r->rec;
    showRecord(id, rec);
}

void BrowseList::editInPlace(uint8_t request)
{
    if (!view_)
        return;
    const int cur = std::max(0, view_->currentIndex().row());
    const int firstEditable = firstEditableColumn();
    switch (request) {
    case InsertRecord: {
        if (!prepareInsert())
            return;
        takeInsertPrepared(file());
        const int at = model_->rowCount() ? cur + 1 : 0;
        model_->insertNewRow(at, file().rec());
        filling_ = true;
        view_->setCurrentIndex(model_->index(at, firstEditable));
        filling_ = false;
        view_->edit(model_->index(at, firstEditable));
        break;
    }
    case ChangeRecord:
        if (model_->rowCount()) {
            view_->setCurrentIndex(model_->index(cur, firstEditable));
            view_->edit(model_->index(cur, firstEditable));
        }
        break;
    case DeleteRecord: {
        if (!loadHighlighted())
            return;
        if (errors().show(9) != 1)
            return;
        if (Status st = file().deleteWithChildren(); !st) {
            errors().show(st);
            return;
        }
        refresh();
        if (stored_)
            stored_();
        break;
    }
    default:
        break;
    }
}

namespace {
constexpr int kChangedElsewhere = 6;  // "Record Was Not Updated": changed by another station
constexpr int kDeletedElsewhere = 42;  // ... deleted by another station: save as a new record?
} // namespace

// The edited row's record could not be read. Deleted by another station:
// Yes stores the row as a new record, No lets the row go from the list.
bool BrowseList::rowGone(int row, const Record& edited, const Status& read)
{
    if (read.code != Err::NotFound)
        return errors().show(read), false;
    if (errors().show(kDeletedElsewhere) != 1) {
        QTimer::singleShot(0, model_, [this] { refresh(); });
        return false;
    }
    KeyedFile& f = file();
    f.rec() = edited;
    if (const Status st = f.insert(); !st) {
        errors().show(st);
        return refusedRow_ = row, false;
    }
    model_->setRowRecord(row, f.rec(), f.currentId());
    rowEdited_ = true;
    return true;
}

bool BrowseList::storeRow(int row, const Record& edited, uint16_t field)
{
    const BrowseModel::Row* r = model_->row(row);
    if (!r)
        return false;
    // A new row is kept as typed until it is completed.
    if (r->id == 0)
        return model_->setRowRecord(row, edited, 0), true;
    // A refused change keeps its typed text: the cell opens again once its editor has closed.
    if (QString missing; blankRequiredColumn(edited, &missing, field) >= 0) {
        messageBox(QStringLiteral("The row's %1 may not be blank: type it, or press Esc to keep it as it was.").arg(missing),
                   QStringLiteral("Incomplete Row"), Icon::Exclamation);
        return refusedRow_ = row, false;
    }
    if (storeCheck_ && storeCheck_(edited, field, false) == RowVerdict::Refuse)
        return refusedRow_ = row, false;
    KeyedFile& f = file();
    Status st;
    f.set(model_->key());
    if (!(st = f.getById(r->id)))
        return rowGone(row, edited, st);
    // Changed by another station since the list read the row: nothing is
    // stored over that change. The row shows the record as it now is (once
    // its editor has closed), and the cell opens again with the typed text,
    // to be stored over it or dropped with Esc.
    if (!(f.rec() == r->rec)) {
        changedElsewhere_ = f.rec();
        errors().show(kChangedElsewhere);
        return refusedRow_ = row, false;
    }
    f.rec() = edited;
    st = f.updateWithChildren();
    if (!st) {
        errors().show(st);
        refusedRow_ = row;
        return false;
    }
    model_->setRowRecord(row, f.rec(), f.currentId());
    file().rec() = f.rec();
    rowEdited_ = true;
    return true;
}

} // namespace ven
