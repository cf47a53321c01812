// The browse model: a key order's rows read a page at a time through an
// instance of its own, within range limits and through a filter.
#include "platform/BrowseModel.h"

#include "platform/ErrorReporter.h"
#include "platform/Inspector.h"
#include "platform/Picture.h"

#include <algorithm>

namespace ven {

// ------------------------------------------------------------- columns --

BrowseColumn BrowseColumn::ofField(uint16_t field, const QString& header, int width, const QString& picture)
{
    // A field column keeps the defaults `editable = true` and an empty `value`, so makeRow reads
    // the field itself and flags() can mark the cell editable once the model is editable.
    BrowseColumn c;
    c.header = header;
    c.width = width;
    c.picture = picture;
    c.field = field;
    return c;
}

BrowseColumn BrowseColumn::computed(const QString& header, int width, const QString& picture,
                                    std::function<QVariant(const Record&)> value)
{
    // A computed column keeps `field = -1` and is made not editable, so flags() never marks it
    // editable and the EditRole gives no value for it.
    BrowseColumn c;
    c.header = header;
    c.width = width;
    c.picture = picture;
    c.value = std::move(value);
    c.editable = false;
    return c;
}



// --------------------------------------------------------------- model --

BrowseModel::BrowseModel(const FileDef& def, std::vector<BrowseColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , def_(def)
    , columns_(std::move(columns))
    , ctx_(std::make_unique<Context>())
    , reader_(&ctx_->file(def))
{
}

BrowseModel::~BrowseModel() = default;

// The filter sees the record as read; only a record that passes it goes through the hook, which
// changes `r` in place, so makeRow builds the cells from the hooked values.
bool BrowseModel::accept(Record& r) const
{
    if (filter_ && !filter_(r))
        return false;
    if (hook_)
        hook_(r);
    return true;
}

// Opens the reader on first use. A reversed view swaps First and Last, because read() then walks
// with previous(): the view's first row is the key order's last record.
bool BrowseModel::position(Start from, const Record* probe, int64_t id)
{
    if (!reader_->isOpen() && !reader_->open())
        return false;
    // A reversed view starts where the key order ends.
    if (reversed_ && from == Start::First)
        from = Start::Last;
    else if (reversed_ && from == Start::Last)
        from = Start::First;
    switch (from) {
    case Start::First:
        // With range limits, the buffer is filled with the ranges' low (or high) bounds and the
        // reader is positioned from it, instead of at the very start or end of the key.
        if (ranges_.empty())
            return bool(reader_->set(key_));
        fillBounds(reader_->rec(), false);
        return bool(reader_->setFromBuffer(key_));
    case Start::Last:
        if (ranges_.empty())
            return bool(reader_->setToEnd(key_));
        fillBounds(reader_->rec(), true);
        return bool(reader_->setFromBuffer(key_));
    case Start::Probe:
        reader_->rec() = *probe;
        return bool(reader_->setFromBuffer(key_));
    // The reader is set on the boundary record by id, and read() then steps past it. A boundary
    // deleted meanwhile is found again by its key values in `probe`; with no probe the read fails.
    case Start::After:
    case Start::Before:
        if (!reader_->set(key_))
            return false;
        if (reader_->getById(id))
            return true;
        if (!probe)
            return false;
        // The boundary record is gone: continue from where it stood.
        reader_->rec() = *probe;
        return bool(reader_->setFromBuffer(key_));
    }
    return false;
}

// A computed value comes first, then the field; a column with neither gives an empty cell. The
// picture is parsed again for each cell of each row.
BrowseModel::Row BrowseModel::makeRow(int64_t id, const Record& rec) const
{
    Row row{id, rec, {}};
    row.cells.reserve(int(columns_.size()));
    for (const BrowseColumn& c : columns_) {
        const QVariant v = c.value ? c.value(rec) : (c.field >= 0 ? rec.get(uint16_t(c.field)) : QVariant());
        const Picture pic = Picture::parse(c.picture);
        row.cells << (pic.isValid() ? ven::format(pic, v) : v.toString());
    }
    return row;
}

// Reads up to `rows` accepted records in one direction; returns the count,
// or -1 - count when the view's end was reached in that direction.
int BrowseModel::read(bool forward, int rows, std::vector<Row>& out, Start from, const Record* probe, int64_t id)
{
    // A failed positioning returns -1, the same as -1 - 0: the end was reached with nothing read.
    if (!position(from, probe, id))
        return -1;
    int got = 0;
    while (got < rows) {
        // The step follows the view, not the key. For example, forward on a reversed view calls
        // previous().
        Status st = (forward != reversed_) ? reader_->next() : reader_->previous();
        if (!st) {
            // The end of the file; any other failure is told, not taken for it.
            if (st.code != Err::EndOfFile && st.code != Err::NotFound && readFailed_)
                readFailed_(st);
            return -1 - got;
        }
        Record r = reader_->rec();
        // The first record outside the range limits ends the read, while a record the filter
        // refuses is skipped and does not count toward `rows`. For example, with rows = 10, four
        // accepted records and then the end of the file give -1 - 4 = -5.
        if (!inRange(r))
            return -1 - got;
        if (!accept(r))
            continue;
        out.push_back(makeRow(reader_->currentId(), r));
        ++got;
    }
    return got;
}

void BrowseModel::setKey(int key)
{
    // Counts are forgotten only when the key really changes, so setting the same key again keeps
    // them.
    if (key != key_)
        forgetCounts();
    key_ = key;
}

void BrowseModel::setRanges(std::vector<Range> ranges)
{
    const auto same = [](const Range& a, const Range& b) { return a.field == b.field && a.low == b.low && a.high == b.high; };
    // The four-iterator std::equal also compares the lengths, so adding or dropping a range
    // forgets the counts, and so does changing one.
    if (!std::equal(ranges.begin(), ranges.end(), ranges_.begin(), ranges_.end(), same))
        forgetCounts();
    ranges_ = std::move(ranges);
}

void BrowseModel::resetRows(std::vector<Row> rows, bool atStart, bool atEnd)
{
    beginResetModel();
    // The ends of the view are known places; a write since the count makes
    // it an estimate until the next recount.
    firstPlace_ = atStart ? 0 : -1;
    endGap_ = atEnd ? 0 : -1;
    // This is checked only when a count exists and is not yet stale. Once stale, it stays so until
    // a recount.
    if (placeCount_ >= 0 && !stale_)
        stale_ = reader_->changeStamp() != countStamp_;
    rows_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    atStart_ = atStart;
    atEnd_ = atEnd;
    endResetModel();
}

void BrowseModel::loadFromStart(int rows)
{
    std::vector<Row> out;
    const int n = read(true, rows, out, Start::First);
    // A negative count means the read met the view's end, so the whole view fits in this page.
    resetRows(std::move(out), true, n < 0);
}

void BrowseModel::loadFromEnd(int rows)
{
    std::vector<Row> out;
    // A backward read gives the rows nearest the end first; reversing puts them in display order.
    const int n = read(false, rows, out, Start::Last);
    std::reverse(out.begin(), out.end());
    resetRows(std::move(out), n < 0, true);
}

void BrowseModel::loadFrom(const Record& probe, int rows)
{
    std::vector<Row> out;
    const int n = read(true, rows, out, Start::Probe, &probe);
    // No record at or after the probe: the last page is shown instead.
    if (out.empty())
        return loadFromEnd(rows);
    resetRows(std::move(out), false, n < 0);
    // resetRows marked the page as not at the start. Asking for one row before it either adds that
    // row or shows nothing precedes the probe, which makes the first place 0.
    if (fetchBackward(1) == 0) {
        atStart_ = true;
        firstPlace_ = 0;
    }
}

int BrowseModel::loadAround(int64_t id, const Record& fallback, int rows)
{
    // The record must still exist and still pass the range limits and the filter. Otherwise the
    // rows are loaded where `fallback` would stand and -1 is returned.
    if (position(Start::After, nullptr, id)) {
        Record r = reader_->rec();
        if (inRange(r) && accept(r)) {
            std::vector<Row> before, after;
            // Half a page is read before the record and a full page after it. For example, with
            // rows = 20 and 10 rows found before, the record lands at row 10, which is the value
            // returned.
            const int nb = read(false, rows / 2, before, Start::Before, &fallback, id);
            const int na = read(true, rows, after, Start::After, &fallback, id);
            std::vector<Row> all(std::make_move_iterator(before.rbegin()), std::make_move_iterator(before.rend()));
            const int at = int(all.size());
            all.push_back(makeRow(id, r));
            all.insert(all.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
            resetRows(std::move(all), nb < 0, na < 0);
            return at;
        }
    }
    loadFrom(fallback, rows);
    return -1;
}

int BrowseModel::fetchForward(int rows)
{
    // The last row with an id is the one to read on from; new unstored rows (id 0) are passed
    // over. If only new rows are loaded, nothing is read.
    auto last = std::find_if(rows_.rbegin(), rows_.rend(), [](const Row& r) { return r.id != 0; });
    if (last == rows_.rend()) {
        if (rows_.empty()) {
            loadFromStart(rows);
            return int(rows_.size());
        }
        return 0;
    }
    if (atEnd_)
        return 0;
    std::vector<Row> out;
    const Record probe = last->rec;
    const int n = read(true, rows, out, Start::After, &probe, last->id);
    if (!out.empty()) {
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + out.size()) - 1);
        for (Row& r : out)
            rows_.push_back(std::move(r));
        endInsertRows();
    }
    // The records still past the loaded rows shrink by the rows read, never below 0. For example,
    // a gap of 30 minus 20 rows read leaves 10; reaching the end makes it 0.
    if (endGap_ >= 0)
        endGap_ = std::max<int64_t>(0, endGap_ - int64_t(out.size()));
    if (n < 0) {
        atEnd_ = true;
        endGap_ = 0;
    }
    return int(out.size());
}

int BrowseModel::fetchBackward(int rows)
{
    auto first = std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.id != 0; });
    if (first == rows_.end() || atStart_)
        return 0;
    std::vector<Row> out;
    const Record probe = first->rec;
    // `out` holds the rows nearest the first loaded row first. Pushing each to the front puts the
    // farther ones before it, so the display order is kept.
    const int n = read(false, rows, out, Start::Before, &probe, first->id);
    if (!out.empty()) {
        beginInsertRows({}, 0, int(out.size()) - 1);
        for (Row& r : out)
            rows_.push_front(std::move(r));
        endInsertRows();
    }
    // For example, a first place of 100 with 30 rows read before it becomes 70; reaching the start
    // makes it 0.
    if (firstPlace_ >= 0)
        firstPlace_ = std::max<int64_t>(0, firstPlace_ - int64_t(out.size()));
    if (n < 0) {
        atStart_ = true;
        firstPlace_ = 0;
    }
    return int(out.size());
}

int BrowseModel::trimFront(int keep)
{
    const int n = int(rows_.size()) - keep;
    if (n <= 0)
        return 0;
    beginRemoveRows({}, 0, n - 1);
    rows_.erase(rows_.begin(), rows_.begin() + n);
    atStart_ = false;
    // For example, a first place of 100 with 30 rows dropped becomes 130. The start is no longer
    // loaded.
    if (firstPlace_ >= 0)
        firstPlace_ += n;
    endRemoveRows();
    return n;
}

int BrowseModel::trimBack(int keep)
{
    const int n = int(rows_.size()) - keep;
    if (n <= 0)
        return 0;
    beginRemoveRows({}, keep, int(rows_.size()) - 1);
    rows_.erase(rows_.begin() + keep, rows_.end());
    atEnd_ = false;
    // The dropped rows join the records past the last loaded row, and the end is no longer loaded.
    if (endGap_ >= 0)
        endGap_ += n;
    endRemoveRows();
    return n;
}

const BrowseModel::Row* BrowseModel::row(int r) const
{
    return r >= 0 && r < int(rows_.size()) ? &rows_[r] : nullptr;
}

int BrowseModel::rowOf(int64_t id) const
{
    // A linear search. Since new rows hold id 0, rowOf(0) finds the first new row.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id)
            return int(i);
    return -1;
}

void BrowseModel::insertNewRow(int at, const Record& rec)
{
    // `at` is clamped into 0..rowCount, so any position adds the row, at one end if out of bounds.
    at = std::clamp(at, 0, int(rows_.size()));
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, makeRow(0, rec));
    endInsertRows();
}

void BrowseModel::removeRowAt(int r)
{
    if (!row(r))
        return;
    beginRemoveRows({}, r, r);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
}

void BrowseModel::setRowRecord(int r, const Record& rec, int64_t id)
{
    if (!row(r))
        return;
    // The cells are rebuilt from `rec` and the whole row is repainted.
    rows_[r] = makeRow(id, rec);
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

int BrowseModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int BrowseModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant BrowseModel::data(const QModelIndex& index, int role) const
{
    const Row* r = row(index.row());
    if (!r || index.column() >= int(columns_.size()))
        return {};
    if (role == Qt::DisplayRole)
        return r->cells[index.column()];
    if (role == Qt::EditRole) {
        const BrowseColumn& c = columns_[index.column()];
        // Editing starts from the shown text without its padding; a computed column gives no edit
        // value.
        return c.field >= 0 ? QVariant(r->cells[index.column()].trimmed()) : QVariant();
    }
    if (role == kCutTextRole) {
        const Picture pic = Picture::parse(columns_[index.column()].picture);
        return pic.kind == Picture::Kind::Text && longestText(pic).isEmpty();
    }
    if (role == Qt::TextAlignmentRole) {
        const Picture pic = Picture::parse(columns_[index.column()].picture);
        if (pic.kind == Picture::Kind::Number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::ForegroundRole || role == Qt::BackgroundRole || role == SelectedTextRole
        || role == SelectedBackgroundRole) {
        const CellColours c = coloursOf(*r, index.column());
        const QColor& colour = role == Qt::ForegroundRole   ? c.text
                               : role == Qt::BackgroundRole ? c.background
                               : role == SelectedTextRole   ? c.selectedText
                                                            : c.selectedBackground;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    return {};
}

CellColours BrowseModel::coloursOf(const Row& r, int column) const
{
    const BrowseColumn& c = columns_[column];
    // A column's own rule replaces the row rule whole; the colours are not merged.
    if (c.colours)
        return c.colours(r.rec);
    return rowColours_ ? rowColours_(r.rec) : CellColours{};
}

QVariant BrowseModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(columns_.size()))
        return columns_[section].header;
    return {};
}

Qt::ItemFlags BrowseModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.column() < int(columns_.size()) && columns_[index.column()].field >= 0
        && columns_[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool BrowseModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const Row* r = row(index.row());
    // flags() is asked again, so a cell of a computed or non-editable column, or of a model not
    // set editable, is refused here too.
    if (role != Qt::EditRole || !r || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const BrowseColumn& c = columns_[index.column()];
    QVariant v = value;
    const Picture pic = Picture::parse(c.picture);
    // Text pictures pass the typed value as it is. Any other picture must parse, or the user is
    // shown why and the edit is refused.
    if (pic.isValid() && pic.kind != Picture::Kind::Text) {
        auto parsed = parse(pic, value.toString());
        if (!parsed) {
            messageBox(entryRefusal(pic, value.toString()), QStringLiteral("Invalid Entry"), Icon::Exclamation);
            return false;
        }
        v = *parsed;
    }
    if (const Status st = KeyedFile::checkValue(def_, uint16_t(c.field), v, c.header); !st) {
        errors().show(st);
        return false;
    }
    Record edited = r->rec;
    edited.setVariant(uint16_t(c.field), v);
    // The store callback decides whether the value is kept. Without one, only the loaded row
    // changes, and nothing is written to the file.
    if (store)
        return store(index.row(), edited, uint16_t(c.field));
    setRowRecord(index.row(), edited, r->id);
    return true;
}

} // namespace ven
