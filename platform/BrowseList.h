// The browse list: a keyed file shown in a window's list, page by page
// through the engine, with one sort order per tab, a locator, range limits
// and a filter as bound values, the Insert/Change/Delete/Select/Copy
// buttons, the "Browse Actions" popup menu, select mode, in-place row
// editing, and the list's column format kept in the settings file.
//
// GUI thread only. The list reads through instances of its own, so reading
// never disturbs the procedure's record buffer; the highlighted row is
// copied into that buffer.
#pragma once

#include "platform/BrowseModel.h"
#include "platform/WindowController.h"

#include <QAbstractItemDelegate>
#include <QDateTime>
#include <QTableView>

#include <map>
#include <optional>

class QMenu;
class QScrollBar;

namespace ven {

// What a list prepared for an insert: a record form called next takes the
// buffer as it is instead of preparing a new record itself.
void markInsertPrepared(const KeyedFile& file, bool copy);
// True (once) when the buffer of `file` was prepared; `copy` tells whether
// it holds a copy of the highlighted record.
bool takeInsertPrepared(const KeyedFile& file, bool* copy = nullptr);

// The browse list of a window: attach it to the controller in its set-up.
class BrowseList : public WindowPart {
public:
    using FormMaker = std::function<std::unique_ptr<WindowController>()>;

    // `list` names the window's List control; the procedure's instance of
    // the file is the record buffer the list fills.
    BrowseList(WindowController& owner, const FileDef& def, std::vector<BrowseColumn> columns,
               const QString& list = QStringLiteral("List"));
    ~BrowseList() override;

    // Sort orders: one per tab of `sheet` in tab order (or one without a
    // sheet); `locatorField` the first free key component typed into;
    // `reversed` shows the key order backwards.
    void addOrder(int key, int locatorField = -1, bool reversed = false);
    // A locator on a date field reads the typed text as a date (any
    // separator, or none) and finds the first row at or after it: by the
    // picture of the field's column, or by `picture` for a date the list
    // shows in no column of its own.
    void setDateLocator(uint16_t field, const QString& picture) { datePictures_[field] = picture; }
    void setSheet(const QString& sheet) { sheet_ = sheet; }
    // Range limits on the leading key components and a filter over bound
    // values; both apply from the next refill.
    void setRange(uint16_t field, const Value& low, const Value& high);
    void setRange(uint16_t field, const Value& equal) { setRange(field, equal, equal); }
    void clearRanges();
    void setFilter(std::function<bool(const Record&)> filter);
    // Adjusts each record before the list takes it.
    void setFetchHook(std::function<void(Record&)> hook);
    // The update form called for Insert, Change and Delete.
    void setForm(FormMaker form) { form_ = std::move(form); }
    // Runs once the list has refilled after its form, or an edit in place,
    // stored or deleted a record (a window's count of its rows follows).
    void setStored(std::function<void()> stored) { stored_ = std::move(stored); }
    // The list edits its rows in place instead of using a form: the cells
    // of field columns marked editable; Tab and Shift+Tab store the cell and
    // go on to the next or previous editable cell of the row.
    void setEditInPlace(bool on);
    // A rule an edited row must pass before it is stored in place, told
    // the edited field and whether the row is new: Store stores it, Hold
    // keeps a new row's value unstored while its other cells are still to
    // be edited, Refuse keeps the row as it was (the rule tells the user).
    // Enter on a held row checks it once more with the field kWholeRow.
    enum class RowVerdict : uint8_t { Store, Hold, Refuse };
    static constexpr uint16_t kWholeRow = 0xFFFF;
    using StoreCheck = std::function<RowVerdict(const Record& edited, uint16_t field, bool newRow)>;
    void setStoreCheck(StoreCheck check) { storeCheck_ = std::move(check); }
    // Colours for the cells of each row (a column's own rule comes first).
    void setRowColours(ColourRule rule) { model_->setRowColours(std::move(rule)); }
    // The highlighted row's background and text where no rule gives them.
    void setSelectionColours(const QColor& background, const QColor& text);
    // Keeps the first `count` columns in view (in their shown order) while
    // the list scrolls sideways; clicks on them reach the list.
    void freezeColumns(int count);
    // Buttons by control name (those the window lacks are ignored).
    struct Buttons {
        QString insert = QStringLiteral("Insert"), change = QStringLiteral("Change"),
                remove = QStringLiteral("Delete"), select = QStringLiteral("Select"), copy = QStringLiteral("Copy");
    };
    void setButtons(const Buttons& b) { buttons_ = b; }
    // An extra item of the popup menu that presses a control.
    void addPopupItem(const QString& text, const QString& control);
    // The list number n of "?Browse:n:..." for the owner's list format.
    void setFormatList(int n) { formatList_ = n; }

    // Refills the list, keeping the highlighted record where it can.
    void refresh();
    // Reads the rows around the record `id` (its key values in `probe`, for
    // a record gone) and highlights it in view: the record just stored.
    void showRecord(int64_t id, const Record& probe);
    // Positions at the first record whose locator component starts at `text`.
    void locate(const QString& text);
    // The highlighted row's record; nullptr for an empty list.
    const Record* highlighted() const;
    int64_t highlightedId() const;
    // Loads the highlighted record into the buffer as the current record.
    bool loadHighlighted();
    // Prepares the buffer for an insert: a new record with the file's
    // initial values, or, when CopyRequested is set (it is cleared), the
    // highlighted record's values with new numbers where the file numbers.
    bool prepareInsert();
    // Runs the form with a request (1, 2, 3) on this thread; `done` gets
    // the response after the list has refilled.
    void callForm(uint8_t request, Done done = {});
    int order() const { return order_; }
    BrowseModel& model() { return *model_; }
    QTableView* view() const { return view_; }
    QMenu* popupMenu() const { return popup_; }
    KeyedFile& file() const;
    int pageRows() const;

    void opened() override;
    bool windowEvent(Event e) override;
    bool fieldEvent(const QString& control, FieldEvent e) override;
    // The list reads no more rows: its view's signals are cut.
    void closing() override;

private:
    struct Order {
        int key;
        int locatorField;
        bool reversed;
    };
    void fitColumns();
    // The scroll bar over the whole view: it lies over the view's own bar
    // (which moves through the rows loaded) and stands for the top row's
    // place in the whole key order; dragging it reads the rows there.
    void syncPlaceBar();
    void countPlacesSoon();
    void goToPlace(int place);
    void applyOrder();
    void detach();
    void ensureRows();
    void changed();
    void showPopup(const QPoint& at);
    void press(const QString& control);
    void act(uint8_t request);
    void editInPlace(uint8_t request);
    bool storeRow(int row, const Record& edited, uint16_t field);
    bool rowGone(int row, const Record& edited, const Status& read);
    int newRow() const;  // the row being inserted, -1 when none is
    // A row or a cell being edited in place, or about to be edited again.
    bool editingInPlace() const;
    void editorClosed(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void dropNewRow();
    void completeNewRow();
    // A stored row, its editor closed, takes its place in the list's order.
    void placeEditedRow();
    // The first editable cell of a new row that a person must still fill
    // (the column), with the words that say so; -1 when none is blank.
    // Only `field`'s columns are looked at when a field is named.
    int blankRequiredColumn(const Record& r, QString* words = nullptr, int field = -1) const;
    // The window closes with a new row in it: a row that can be stored is,
    // one that cannot is dropped with a word (silently when the program ends).
    void settleNewRowOnClose();
    void reopenNewRow(int field);
    // Opens the cell's editor again with the text that was typed into it.
    void reopenCell(int row, int column, const QString& typed);
    int firstEditableColumn() const;
    void updateButtons();
    // Highlights the row and scrolls it into view.
    void selectRow(int row, QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible);
    bool keyFilter(QKeyEvent* e);
    // Edits the next (previous) editable cell of the row being edited.
    void editNextCell(bool forward);

    const FileDef& def_;
    QString listName_;
    QString sheet_;
    std::vector<Order> orders_;
    std::vector<BrowseModel::Range> ranges_;
    int order_ = 0;
    BrowseModel* model_ = nullptr;
    QPointer<QTableView> view_;
    QMenu* popup_ = nullptr;
    std::vector<std::pair<QString, QString>> extraItems_;
    std::vector<int> widths_;
    FormMaker form_;
    StoreCheck storeCheck_;
    std::function<void()> stored_;
    bool moving_ = false;  // Tab is taking the editor to the row's next cell
    bool reopening_ = false;  // an editor is about to open again on a kept row
    int reopenField_ = -2;    // the kept new row's field to open once the window is active again
    int refusedRow_ = -1;     // the row whose edited cell the file refused
    std::optional<Record> changedElsewhere_;  // that row as another station stored it meanwhile
    bool rowEdited_ = false;  // a stored row's cell was changed in place
    Buttons buttons_;
    bool inPlace_ = false;
    int formatList_ = 1;
    bool frozen_ = false;  // frozen columns: the list scrolls sideways
    bool filling_ = false;
    bool highlightFollowsView_ = false;  // the highlight was moved off dropped rows
    QPointer<QScrollBar> placeBar_;
    bool placing_ = false;  // the place bar is being set from the view
    bool countPending_ = false;  // the places are counted once the rows are shown
    bool countEnded_ = false;
    bool readFailureTold_ = false;  // a damaged file was told (once per list)
    bool detached_ = false;  // closing: the view's signals are cut
    QString locator_;  // the text typed to position the list
    QDateTime locatorTyped_;  // when its last key was typed
    static constexpr qint64 kLocatorPause = 1000;  // milliseconds that end a locator text
    bool locating_ = false;
    std::map<uint16_t, QString> datePictures_;  // date locators without a column of their own
    // The date picture the locator of `field` reads by; empty when it is no date.
    QString datePictureOf(int field) const;
    class KeyFilter;
    KeyFilter* keyFilter_ = nullptr;
    class Delegate;
    class FrozenColumns;
};

} // namespace ven
