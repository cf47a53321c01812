// The browse model's places: the rows of its key order counted a stretch of
// the file at a time, so that a loaded row knows its place in the whole view.
#include "platform/BrowseModel.h"

#include <QElapsedTimer>

#include <algorithm>

namespace ven {

void BrowseModel::beginCount()
{
    counting_.reset();
    if (key_ < 0)
        return;
    if (!reader_->isOpen() && !reader_->open()) {
        lowCount_ = placeCount_ = 0;
        stale_ = false;
        return;
    }
    Counting c;
    c.stamp = reader_->changeStamp();
    c.totals = placeCount_ < 0 || stale_ || c.stamp != countStamp_;
    if (c.totals && (!ranges_.empty() || def_.keys[key_].optional)) {
        // The records before the low bound and those up to the high one.
        c.bounds = true;
        Record& probe = reader_->rec();
        fillBounds(probe, false);
        c.probes.push_back({probe, 0});
        fillBounds(probe, true);
        c.probes.push_back({probe, INT64_MAX});
    }
    if (!placeKnown()) {
        // The first stored row is counted by the key; the others follow it.
        const auto at = std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.id != 0; });
        if (at != rows_.end()) {
            c.anchor = at->id;
            c.probes.push_back({at->rec, at->id});
        }
    }
    if (!c.totals && c.anchor == 0)
        return;
    std::tie(c.next, c.last) = reader_->idSpan();
    c.first = c.next;
    c.sums.assign(c.probes.size() + 1, 0);
    counting_ = std::move(c);
}

bool BrowseModel::countStep()
{
    if (counting_ && counting_->stamp != reader_->changeStamp())
        counting_.reset();  // a write since the count began: again from the start
    if (!counting_) {
        if (placesCurrent() || key_ < 0 || (failedStamp_ && *failedStamp_ == reader_->changeStamp()))
            return false;
        beginCount();
        if (!counting_)
            return false;
    }
    Counting& c = *counting_;
    if (c.next <= c.last) {
        QElapsedTimer t;
        t.start();
        const int64_t to = c.last - c.next < c.stretch ? c.last : c.next + c.stretch - 1;
        if (!reader_->countStretch(key_, c.probes, c.next, to, c.sums)) {
            // Unreadable: the bar keeps what it has until the file is written.
            failedStamp_ = c.stamp;
            counting_.reset();
            return false;
        }
        c.next = to + 1;
        // A stretch of about 3 ms: sparse ids and slow keys alike.
        const qint64 us = t.nsecsElapsed() / 1000;
        if (us < 1500)
            c.stretch = std::min<int64_t>(c.stretch * 2, int64_t(1) << 40);
        else if (us > 6000)
            c.stretch = std::max<int64_t>(c.stretch / 2, 256);
    }
    if (c.next > c.last) {
        endCount();
        return false;
    }
    if (c.totals && (placeCount_ < 0 || provisional_)) {
        // Never counted: until the count ends, the part counted stands for
        // the whole, so that the bar spans the file from the first stretch.
        const double part = double(c.next - c.first) / double(c.last - c.first + 1);
        const auto whole = [&](int64_t n) { return int64_t(double(n) / part + 0.5); };
        keyCount_ = whole(c.sums[0]);
        lowCount_ = c.bounds ? whole(c.sums[1]) : 0;
        placeCount_ = std::max<int64_t>(0, (c.bounds ? whole(c.sums[2]) : keyCount_) - lowCount_);
        provisional_ = stale_ = true;
    }
    return true;
}

void BrowseModel::endCount()
{
    const Counting c = std::move(*counting_);
    counting_.reset();
    if (c.totals) {
        provisional_ = false;
        keyCount_ = c.sums[0];
        lowCount_ = c.bounds ? c.sums[1] : 0;
        placeCount_ = std::max<int64_t>(0, (c.bounds ? c.sums[2] : c.sums[0]) - lowCount_);
        countStamp_ = c.stamp;
        stale_ = false;
    }
    if (c.anchor == 0 || placeKnown())
        return;
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.id == c.anchor; });
    if (at == rows_.end())
        return;  // scrolled out of the rows since: the next count takes another
    const int64_t forward = c.sums.back() - lowCount_;
    const int64_t place = reversed_ ? placeCount_ - 1 - forward : forward;
    firstPlace_ = std::max<int64_t>(0, place - (at - rows_.begin()));
}

void BrowseModel::recount()
{
    while (countStep()) {
    }
}

int64_t BrowseModel::places() const
{
    return placeCount_ < 0 ? -1 : std::max<int64_t>(placeCount_, int64_t(rows_.size()));
}

std::optional<int64_t> BrowseModel::placeOf(int row) const
{
    if (row < 0 || row >= int(rows_.size()) || !placeKnown())
        return std::nullopt;
    const int64_t place = firstPlace_ >= 0 ? firstPlace_ + row : placeCount_ - endGap_ - int64_t(rows_.size()) + row;
    return std::clamp<int64_t>(place, 0, std::max<int64_t>(0, places() - 1));
}

int BrowseModel::loadAtPlace(int64_t place, int rows)
{
    if (placeCount_ < 0)
        recount();
    if (key_ < 0 || placeCount_ <= 0) {
        loadFromStart(rows);
        return 0;
    }
    place = std::clamp<int64_t>(place, 0, placeCount_ - 1);
    const int64_t forward = reversed_ ? placeCount_ - 1 - place : place;
    // Stepped to from the nearer end of the key's records.
    const int64_t index = lowCount_ + forward;
    const int64_t id = keyCount_ > 0 && index > keyCount_ / 2
                           ? reader_->idAtPlace(key_, std::max<int64_t>(0, keyCount_ - 1 - index), true)
                           : reader_->idAtPlace(key_, index);
    if (id == 0 || !reader_->getById(id)) {
        loadFromEnd(rows);
        return int(rows_.size()) - 1;
    }
    const Record probe = reader_->rec();
    const int at = loadAround(id, probe, rows);
    // The record read stands at the place.
    if (at >= 0)
        firstPlace_ = std::max<int64_t>(0, place - at);
    return std::max(at, 0);
}

} // namespace ven
