// The frozen columns: a list's first columns kept in view while it scrolls
// sideways, by a second view over the same rows and selection.
#include "platform/BrowseDelegate.h"
#include "platform/JoinedHeader.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>

namespace ven {

// Keeps the first columns of a list in place when it scrolls sideways: a
// second view over the same rows and selection lies over them.
class BrowseList::FrozenColumns : public QObject {
public:
    FrozenColumns(QTableView* main, int count, QObject* windowFilter)
        : QObject(main), main_(main), frozen_(new QTableView(main)), count_(count)
    {
        frozen_->setObjectName(QStringLiteral("FrozenColumns"));
        frozen_->setModel(main->model());
        frozen_->setSelectionModel(main->selectionModel());
        frozen_->setItemDelegate(new Delegate(nullptr, frozen_));
        frozen_->setPalette(main->palette());
        frozen_->setFocusPolicy(Qt::NoFocus);
        // No frame of its own: its rows lie exactly over the list's, and its
        // viewport is as tall, so at the end both show the same last rows.
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setSelectionBehavior(QAbstractItemView::SelectRows);
        frozen_->setSelectionMode(QAbstractItemView::SingleSelection);
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->setVerticalScrollMode(main->verticalScrollMode());
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->verticalHeader()->hide();
        frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->verticalHeader()->setDefaultSectionSize(main->verticalHeader()->defaultSectionSize());
        frozen_->setHorizontalHeader(new JoinedHeader(frozen_));
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->horizontalHeader()->setHighlightSections(false);
        // Clicks on the frozen part reach the window as clicks on the list.
        frozen_->installEventFilter(windowFilter);
        frozen_->viewport()->installEventFilter(windowFilter);
        main->viewport()->stackUnder(frozen_);
        main->installEventFilter(this);
        main->viewport()->installEventFilter(this);  // its height, once it has grown
        QHeaderView* h = main->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, [this] { sync(); });
        connect(h, &QHeaderView::sectionMoved, this, [this] { sync(); });
        connect(h, &QHeaderView::geometriesChanged, this, [this] { sync(); });
        // The list's scroll bar leads and the frozen part follows it, never
        // the other way: the list reads rows and moves its own scroll bar
        // while a move is being told, and a tie both ways would hand the
        // frozen part's stale range back to it, over and over. What would
        // scroll the frozen part by itself (a row made current, its range
        // catching up with rows read) is put back to the list's place, and
        // its wheel turns are the list's.
        frozen_->setAutoScroll(false);
        frozen_->viewport()->installEventFilter(this);
        QScrollBar* lead = main->verticalScrollBar();
        QScrollBar* follow = frozen_->verticalScrollBar();
        auto align = [lead, follow] {
            if (follow->value() != lead->value())
                follow->setValue(lead->value());
        };
        connect(lead, &QScrollBar::valueChanged, this, align);
        connect(follow, &QScrollBar::valueChanged, this, align);
        connect(follow, &QScrollBar::rangeChanged, this, align);
        sync();
        frozen_->show();
    }
    QTableView* view() const { return frozen_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((o == main_ || o == main_->viewport()) && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            sync();
        if (o == main_ && e->type() == QEvent::PaletteChange)
            frozen_->setPalette(main_->palette());
        if (o == frozen_->viewport() && e->type() == QEvent::Wheel) {
            QCoreApplication::sendEvent(main_->viewport(), e);
            return true;
        }
        return false;
    }

private:
    // Shows the main list's first visual columns at their widths, over them.
    void sync()
    {
        QHeaderView* h = main_->horizontalHeader();
        QHeaderView* fh = frozen_->horizontalHeader();
        int width = 0;
        for (int c = 0; c < h->count(); ++c)
            frozen_->setColumnHidden(c, true);
        for (int v = 0; v < count_ && v < h->count(); ++v) {
            const int l = h->logicalIndex(v);
            frozen_->setColumnHidden(l, false);
            fh->moveSection(fh->visualIndex(l), v);
            frozen_->setColumnWidth(l, h->sectionSize(l));
            width += h->sectionSize(l);
        }
        fh->setFixedHeight(h->height());
        frozen_->setGeometry(main_->frameWidth() + main_->verticalHeader()->width(), main_->frameWidth(), width + 1,
                             main_->viewport()->height() + h->height());
    }

    QTableView* main_;
    QTableView* frozen_;
    int count_;
};

void BrowseList::freezeColumns(int count)
{
    if (view_ && count > 0) {
        new FrozenColumns(view_, count, &owner().window());
        frozen_ = true;
    }
}

} // namespace ven
