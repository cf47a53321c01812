// The browse model: the rows of a keyed file in one key order, within range
// limits and through a filter, read a page at a time as the view scrolls,
// with their cells' texts and colours by column.
//
// GUI thread only. The model reads through an instance of its own, so
// reading never disturbs the procedure's record buffer.
#pragma once

#include "platform/KeyedFile.h"
#include "platform/RangeLimit.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ven {

// The colours of a cell, chosen by its row's record. An invalid colour
// keeps the list's own; the selected pair applies while the row is
// highlighted (a selected text colour equal to `text` keeps it).
struct CellColours {
    QColor text, background;
    QColor selectedText, selectedBackground;
};
using ColourRule = std::function<CellColours(const Record&)>;

// One column of a list: its heading, width in dialog units, picture and
// where its value comes from (a field of the record or a computation).
struct BrowseColumn {
    QString header;
    int width = 40;
    QString picture;
    int field = -1;  // the record's field, -1 for a computed column
    std::function<QVariant(const Record&)> value;
    bool editable = true;  // in-place editing: a field column may be edited
    bool required = false; // in-place editing: a new row is not stored while this cell is blank
    QStringList samples;   // texts the column shows whole (a computed column's widest values)
    ColourRule colours;    // the cell's colours by row; none: the row's or the list's

    static BrowseColumn ofField(uint16_t field, const QString& header, int width, const QString& picture);
    static BrowseColumn computed(const QString& header, int width, const QString& picture,
                                 std::function<QVariant(const Record&)> value);
};


// The rows of a keyed file in one key order, within range limits and
// through a filter, held as a window of loaded rows that grows and slides
// as the view scrolls: opening reads one page, however large the file.
class BrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    BrowseModel(const FileDef& def, std::vector<BrowseColumn> columns, QObject* parent = nullptr);
    ~BrowseModel() override;

    using Range = RangeLimit;
    struct Row {
        int64_t id = 0;  // 0: a new row not stored yet
        Record rec;
        QStringList cells;
    };

    void setKey(int key);
    int key() const { return key_; }
    // Shows the key order backwards (newest first on a date key).
    void setReversed(bool on) { reversed_ = on; }
    bool reversed() const { return reversed_; }
    void setRanges(std::vector<Range> ranges);
    void setFilter(std::function<bool(const Record&)> f) { filter_ = std::move(f); }
    void setFetchHook(std::function<void(Record&)> h) { hook_ = std::move(h); }
    // Heard when a read fails other than at the end of the file (a damaged
    // page): the rows read so far stay, and no more are read that way.
    void setReadFailed(std::function<void(const Status&)> f) { readFailed_ = std::move(f); }
    void setEditable(bool on) { editable_ = on; }
    // Colours for every cell of a row; a column's own rule comes first.
    void setRowColours(ColourRule rule) { rowColours_ = std::move(rule); }
    // The roles under which data() gives a cell's selected colours.
    static constexpr int SelectedTextRole = Qt::UserRole + 1;
    static constexpr int SelectedBackgroundRole = Qt::UserRole + 2;

    // Loads rows from the first record of the view on.
    void loadFromStart(int rows);
    // Loads rows ending with the last record of the view.
    void loadFromEnd(int rows);
    // Loads rows from the first record whose key is >= `probe`'s key values
    // (the last page when there is none).
    void loadFrom(const Record& probe, int rows);
    // Loads rows around the record with that id (or, when it is gone, where
    // `fallback` would stand); the row of the record, -1 when not shown.
    int loadAround(int64_t id, const Record& fallback, int rows);
    // Reads up to `rows` more rows at the end / the start; the count read.
    int fetchForward(int rows);
    int fetchBackward(int rows);
    // Drops rows from the start / the end so that at most `keep` remain.
    int trimFront(int keep);
    int trimBack(int keep);
    bool atStart() const { return atStart_; }
    bool atEnd() const { return atEnd_; }
    // Places in the whole view (the key order within the range limits, as
    // shown), counted by the engine's key; the filter is left out, so they
    // are estimates where one applies. The count is made a stretch of the
    // file at a time by countStep() (or at once by recount()) and kept while
    // the file is not written; after a write it stands as an estimate until
    // the next count. A loaded row's place follows from the first row's,
    // known without a count after Home (0) and End (the count less the rows)
    // and carried along as rows are read and dropped at either end; after
    // another jump the next count counts it.
    int64_t places() const;  // -1: never counted
    std::optional<int64_t> placeOf(int row) const;
    // Counted, no write since, and the rows' places known.
    bool placesCurrent() const { return placeCount_ >= 0 && !stale_ && placeKnown(); }
    // Counts the next stretch of the file toward what is not current; true
    // while more is to count. Each step reads a stretch sized to take a few
    // milliseconds, so that keys and painting go on between the steps.
    bool countStep();
    // Counts whatever is not current at once.
    void recount();
    // Loads rows from the record at a place (the count made when it is not
    // current); the row of that record.
    int loadAtPlace(int64_t place, int rows);

    const Row* row(int r) const;
    int rowOf(int64_t id) const;
    // A new row (not stored) holding `rec`, placed at `at`.
    void insertNewRow(int at, const Record& rec);
    void removeRowAt(int r);
    void setRowRecord(int r, const Record& rec, int64_t id);
    const std::vector<BrowseColumn>& columns() const { return columns_; }
    const FileDef& fileDef() const { return def_; }

    // Storing an edited cell (in-place editing); false refuses the value.
    std::function<bool(int row, const Record& edited, uint16_t field)> store;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    enum class Start { First, Last, Probe, After, Before };
    int read(bool forward, int rows, std::vector<Row>& out, Start from, const Record* probe = nullptr, int64_t id = 0);
    bool position(Start from, const Record* probe, int64_t id);
    bool inRange(const Record& r) const { return withinRanges(def_, ranges_, r); }
    bool accept(Record& r) const;
    Row makeRow(int64_t id, const Record& rec) const;
    void fillBounds(Record& r, bool high) const { fillKeyBounds(def_, key_, ranges_, r, high); }
    void resetRows(std::vector<Row> rows, bool atStart, bool atEnd);

    const FileDef& def_;
    std::vector<BrowseColumn> columns_;
    std::unique_ptr<Context> ctx_;
    KeyedFile* reader_;
    CellColours coloursOf(const Row& r, int column) const;

    int key_ = -1;
    bool reversed_ = false;
    ColourRule rowColours_;
    std::vector<Range> ranges_;
    std::function<bool(const Record&)> filter_;
    std::function<void(Record&)> hook_;
    std::function<void(const Status&)> readFailed_;
    std::deque<Row> rows_;
    bool atStart_ = true, atEnd_ = true;
    // The records before the view's start in the key order and in it,
    // counted under the file's change stamp `countStamp_`; stale once the
    // file was written since.
    int64_t lowCount_ = 0, placeCount_ = -1;
    int64_t keyCount_ = 0;  // all the records the key holds
    bool provisional_ = false;  // the counts estimated from a count under way
    std::optional<uint64_t> failedStamp_;  // a count failed under this stamp
    uint64_t countStamp_ = 0;
    bool stale_ = false;
    // A count in progress: the ids still to read, the probes counted (the
    // view's low and high bounds when the totals are counted, then the row
    // whose place is counted) and their sums so far.
    struct Counting {
        uint64_t stamp = 0;
        bool totals = false, bounds = false;
        int64_t anchor = 0;  // the id of the row counted, 0: none
        std::vector<KeyedFile::CountProbe> probes;
        std::vector<int64_t> sums;
        int64_t first = 1, next = 1, last = 0, stretch = 2048;
    };
    std::optional<Counting> counting_;
    void beginCount();
    void endCount();
    void forgetCounts()
    {
        placeCount_ = -1;
        provisional_ = false;
        failedStamp_.reset();
        counting_.reset();
    }
    // The place of the first loaded row, or the records after the last
    // loaded row: whichever is known (-1 when not).
    int64_t firstPlace_ = -1, endGap_ = -1;
    bool placeKnown() const { return firstPlace_ >= 0 || (endGap_ >= 0 && placeCount_ >= 0); }
    bool editable_ = false;
};

} // namespace ven
