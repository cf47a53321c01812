// What the windows show, answered over a local socket for the end-to-end
// tests (see Inspector.h).
#include "platform/Inspector.h"

#include "platform/Picture.h"
#include "platform/WindowController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace ven {
namespace {

InspectorStart& inspectorStart()
{
    static InspectorStart start;
    return start;
}

// A rectangle on the screen in the X server's pixels, where a test's
// clicks land: at a scale factor the program's own coordinates are fewer.
QJsonObject rectJson(const QRect& r)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double k = screen ? screen->devicePixelRatio() : 1.0;
    return {{"x", qRound(r.x() * k)}, {"y", qRound(r.y() * k)}, {"w", qRound(r.width() * k)}, {"h", qRound(r.height() * k)}};
}

QRect onScreen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A caption as drawn: the mnemonic's "&" is not shown ("&&" shows one).
QString shownCaption(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The window a widget belongs to: a child of the frame, or a top-level one.
QWidget* windowOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p) || p->isWindow())
            return p;
    return nullptr;
}

WindowController* controllerOf(const QWidget* outer)
{
    for (WindowController* c : WindowController::openWindows())
        if (c->window().outer() == outer)
            return c;
    return nullptr;
}

QString procedureOf(const QWidget* outer)
{
    const WindowController* c = controllerOf(outer);
    return c ? c->procedure() : QString();
}

// Every shown window: the frame's children first by their frame, then the
// top-level windows, popup menus among them.
std::vector<QWidget*> shownWindows()
{
    std::vector<QWidget*> v;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        v.push_back(top);
        for (QMdiArea* area : top->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->isVisible())
                    v.push_back(sub);
    }
    return v;
}

// A number that names a shown window for as long as it lives: neither its
// title (a clock's changes each second) nor its X id (the frame's children
// share the frame's) does.
QString serialOf(QWidget* w)
{
    static quint64 next = 0;
    QVariant id = w->property("inspectorSerial");
    if (!id.isValid()) {
        id = ++next;
        w->setProperty("inspectorSerial", id);
    }
    return id.toString();
}

QWidget* windowTitled(const QString& title)
{
    // "id:<serial>" names one shown window.
    if (title.startsWith(QLatin1String("id:"))) {
        for (QWidget* w : shownWindows())
            if (serialOf(w) == title.mid(3))
                return w;
        return nullptr;
    }
    // "xid:<id>" names one window of several with the same title (the alarm windows have none).
    if (title.startsWith(QLatin1String("xid:"))) {
        for (QWidget* w : shownWindows())
            if (QString::number(quintptr(w->window()->winId())) == title.mid(4))
                return w;
        return nullptr;
    }
    for (QWidget* w : shownWindows())
        if (w->windowTitle() == title || (qobject_cast<QMenu*>(w) && shownCaption(static_cast<QMenu*>(w)->title()) == title))
            return w;
    for (QWidget* w : shownWindows())  // a title that changes (the frame's clock) is found by its start
        if (!title.isEmpty() && w->windowTitle().startsWith(title))
            return w;
    for (QWidget* w : shownWindows())  // or by its procedure's name
        if (!title.isEmpty() && procedureOf(w) == title)
            return w;
    return nullptr;
}

QString shownText(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return shownCaption(b->text());
    if (auto* l = qobject_cast<QLabel*>(w))
        return shownCaption(l->text());
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->echoMode() == QLineEdit::Normal ? e->text() : QString(e->text().size(), QLatin1Char('*'));
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return shownCaption(g->title());
    if (auto* s = qobject_cast<QMdiSubWindow*>(w))
        return s->windowTitle();
    return {};
}

// The name of the control a widget is, or is part of.
QString controlName(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow() && !qobject_cast<QMdiSubWindow*>(p); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    return {};
}

QJsonObject clippedItem(QWidget* w, const QString& what, const QString& text, int needs, int has)
{
    return {{"window", windowOf(w) ? windowOf(w)->windowTitle() : QString()},
            {"control", controlName(w)},
            {"class", QString::fromLatin1(w->metaObject()->className())},
            {"what", what},
            {"text", text},
            {"needs", needs},
            {"has", has}};
}

// The font a cell is drawn in: its own, else the view's.
QFont cellFont(const QAbstractItemView* view, const QModelIndex& i)
{
    const QVariant f = i.data(Qt::FontRole);
    return f.isValid() ? f.value<QFont>() : view->font();
}

// A value its picture cannot show ("#######"): as cut as a text can be.
bool hashed(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t.count(u'#') == t.size();
}

// The width of `r` that lies within `shown`.
int shownWidth(const QRect& r, const QRect& shown)
{
    return std::max(0, std::min(r.right(), shown.right()) - std::max(r.left(), shown.left()) + 1);
}

// Columns that could all be shown on the screen are cut by the list's edge;
// a list whose window, widened to show them all, would be wider than the
// screen scrolls sideways by design.
bool columnsFitScreen(const QAbstractItemView* view)
{
    auto* table = qobject_cast<const QTableView*>(view);
    const QScreen* screen = view->screen();
    if (!table || !screen)
        return true;
    const int around = view->window()->frameGeometry().width() - view->viewport()->width();
    return table->horizontalHeader()->length() + around <= screen->availableGeometry().width();
}

void clippedCells(QAbstractItemView* view, QJsonArray& out)
{
    QAbstractItemModel* m = view->model();
    if (!m)
        return;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    auto* table = qobject_cast<QTableView*>(view);
    const QRect vp = view->viewport()->rect();
    const bool fitsScreen = columnsFitScreen(view);
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex first = m->index(r, 0);
        const QRect rowRect = view->visualRect(first);
        if (rowRect.bottom() < vp.top() || rowRect.top() > vp.bottom())
            continue;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (table && table->isColumnHidden(c))
                continue;
            const QModelIndex i = m->index(r, c);
            const QRect cell = view->visualRect(i);
            if (cell.isEmpty() || cell.right() < vp.left() || cell.left() > vp.right())
                continue;
            const QString text = i.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            if (hashed(text)) {
                out.append(clippedItem(view, QStringLiteral("cell %1,%2 hashed").arg(r).arg(c), text, 0, 0));
                continue;
            }
            // In fractions of a pixel, as the cell lays its text out.
            const int needs = int(std::ceil(QFontMetricsF(cellFont(view, i)).horizontalAdvance(text)));
            // What the viewport shows of it: a column past the list's edge
            // is cut there.
            const int has = (fitsScreen ? shownWidth(cell, vp) : cell.width()) - 2 * margin;
            if (needs > has) {
                QJsonObject item = clippedItem(view, QStringLiteral("cell %1,%2").arg(r).arg(c), text, needs, has);
                if (i.data(kCutTextRole).toBool())
                    item["free"] = true;
                out.append(item);
            }
        }
    }
    if (table && table->horizontalHeader()->isVisible()) {
        QHeaderView* h = table->horizontalHeader();
        const int pad = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const QString text = m->headerData(c, Qt::Horizontal).toString();
            int needs = int(std::ceil(QFontMetricsF(h->font()).horizontalAdvance(text))) + pad;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == c)
                needs += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
            const QRect section(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height());
            const int has = fitsScreen ? shownWidth(section, h->viewport()->rect()) : h->sectionSize(c);
            if (!text.isEmpty() && has > 0 && needs > has)
                out.append(clippedItem(view, QStringLiteral("header %1").arg(c), text, needs, has));
        }
    }
}

QJsonArray rowsOf(QAbstractItemView* view)
{
    QJsonArray rows;
    QAbstractItemModel* m = view->model();
    if (!m)
        return rows;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    auto* table = qobject_cast<QTableView*>(view);
    const QRect vp = view->viewport()->rect();
    const bool fitsScreen = columnsFitScreen(view);
    for (int r = 0; r < m->rowCount(); ++r) {
        const QRect rowRect = view->visualRect(m->index(r, 0));
        if (rowRect.bottom() < vp.top() || rowRect.top() > vp.bottom())
            continue;
        QJsonArray cells;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (table && table->isColumnHidden(c))
                continue;
            const QModelIndex i = m->index(r, c);
            const int width = view->visualRect(i).width() - 2 * margin;
            cells.append(QFontMetrics(cellFont(view, i)).elidedText(i.data(Qt::DisplayRole).toString(), view->textElideMode(), width));
        }
        const QModelIndex first = m->index(r, 0);
        const QRect shown = QRect(view->viewport()->mapToGlobal(rowRect.topLeft()), rowRect.size());
        rows.append(QJsonObject{{"row", r},
                                {"current", view->currentIndex().row() == r},
                                {"selected", view->selectionModel() && view->selectionModel()->isRowSelected(r, first.parent())},
                                {"rect", rectJson(shown)},
                                {"cells", cells}});
    }
    return rows;
}

int textRoom(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
        const QMargins tm = e->textMargins();
        return r.width() - tm.left() - tm.right() - 4;  // the entry's own horizontal margin, 2 a side
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width();
    }
    return w->contentsRect().width();
}

void clippedOf(QWidget* w, QJsonArray& out)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        clippedCells(view, out);
        return;
    }
    const QFontMetrics fm = w->fontMetrics();
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QString text = shownCaption(bar->tabText(i));
            const QRect r = bar->tabRect(i);
            const int needs = fm.horizontalAdvance(text);
            if (r.right() > bar->width() || r.width() < needs)
                out.append(clippedItem(w, QStringLiteral("tab %1").arg(i), text, needs, std::min(r.width(), bar->width() - r.left())));
        }
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return;
        const QString text = label->textFormat() == Qt::PlainText ? label->text() : shownCaption(label->text());
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap()) {
            const int needsH = label->heightForWidth(label->width());
            if (needsH > label->height())
                out.append(clippedItem(w, QStringLiteral("height"), text, needsH, label->height()));
            return;
        }
        int needs = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            needs = std::max(needs, fm.horizontalAdvance(line));
        if (needs > room.width()) {
            QJsonObject item = clippedItem(w, QStringLiteral("text"), text, needs, room.width());
            if (label->property("elides").toBool())
                item["free"] = true;  // ends in "…", whole in its tip
            out.append(item);
        }
        return;
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        const QString text = shownCaption(box->title());
        const int needs = fm.horizontalAdvance(text);
        if (!text.isEmpty() && needs > box->width() - 8)
            out.append(clippedItem(w, QStringLiteral("title"), text, needs, box->width() - 8));
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = shownCaption(b->text());
        if (text.isEmpty() || qobject_cast<QToolButton*>(w))
            return;
        int needs = fm.horizontalAdvance(text);
        int has = b->width() - 6;
        if (!b->icon().isNull())
            needs += b->iconSize().width() + 4;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            const int indicator = w->style()->pixelMetric(qobject_cast<QCheckBox*>(w) ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
            has = b->width() - indicator - w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        }
        if (needs > has)
            out.append(clippedItem(w, QStringLiteral("caption"), text, needs, has));
        return;
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
        const QString text = shownText(w);
        if (text.isEmpty())
            return;
        if (hashed(text)) {
            out.append(clippedItem(w, QStringLiteral("value hashed"), text, 0, 0));
            return;
        }
        const int needs = fm.horizontalAdvance(text);
        const int has = textRoom(w);
        if (needs > has)
            out.append(clippedItem(w, QStringLiteral("value"), text, needs, has));
    }
}

// Where a one-line text's glyphs are inked, drawn as a control draws it:
// its line box of the font's height centred in `room` (or at its top or
// bottom), the glyphs about the line's baseline. The ink that lies past
// `room`, where the control's painting is clipped, is cut off.
struct Ink {
    QRectF glyphs;
    QRect room;
    bool cut() const { return glyphs.top() < room.top() - 0.01 || glyphs.bottom() > room.top() + room.height() + 0.01; }
};

// The line box's top in `room` as a control aligns it; an entry keeps one
// pixel from the top or bottom.
int lineTop(const QFont& font, const QString& text, const QRect& room, Qt::Alignment align, int margin = 0)
{
    const QFontMetrics fm(font);
    const int lineHeight = std::max(fm.boundingRect(text).height(), fm.height());
    return (align & Qt::AlignTop)      ? room.top() + margin
           : (align & Qt::AlignBottom) ? room.bottom() + 1 - lineHeight - margin
                                       : room.top() + (room.height() - lineHeight + 1) / 2;
}

Ink inkOf(const QFont& font, const QString& text, const QRect& room, Qt::Alignment align, int margin = 0)
{
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    return {ink.translated(0, lineTop(font, text, room, align, margin) + QFontMetrics(font).ascent()), room};
}

// The glyphs of `sample` (and of the text shown) in an entry, a spin's or
// combo's entry, a combo's shown item and a list's rows: each whose ink its
// control's edge cuts, with the height it needs and the height it has.
void glyphsCutOf(QWidget* w, const QString& sample, QJsonArray& out)
{
    auto tell = [&](QWidget* c, const QString& what, const QString& text, const Ink& ink) {
        QJsonObject item = clippedItem(c, what, text, int(std::ceil(ink.glyphs.height())), ink.room.height());
        item["above"] = ink.room.top() - ink.glyphs.top();
        item["below"] = ink.glyphs.bottom() - (ink.room.top() + ink.room.height());
        out.append(item);
    };
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // As the entry paints: the contents less the text margins, the line
        // one pixel from the top for a top-aligned entry.
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins());
        for (const QString& text : {sample, shownText(e)})
            if (const Ink ink = inkOf(e->font(), text, room, e->alignment(), 1); !text.isEmpty() && ink.cut())
                return tell(e, QStringLiteral("glyphs"), text, ink);
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable()) {
        QStyleOptionComboBox o;
        o.initFrom(c);
        const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        for (const QString& text : {sample, c->currentText()})
            if (const Ink ink = inkOf(c->font(), text, room, Qt::AlignVCenter); !text.isEmpty() && ink.cut())
                return tell(c, QStringLiteral("glyphs"), text, ink);
        return;
    }
    if (auto* table = qobject_cast<QTableView*>(w); table && table->model() && table->model()->columnCount() > 0) {
        // A row as the list paints its cells: the row less its grid line,
        // the text centred in it. Every row is of one height.
        QAbstractItemModel* m = table->model();
        const int grid = table->showGrid() ? 1 : 0;
        const QRect room(0, 0, 100, table->verticalHeader()->defaultSectionSize() - grid);
        const QModelIndex first = m->index(0, 0);
        const QFont font = first.isValid() ? cellFont(table, first) : table->font();
        if (const Ink ink = inkOf(font, sample, room, Qt::AlignVCenter); ink.cut())
            tell(table, QStringLiteral("row glyphs"), sample, ink);
    }
}

QJsonObject windowJson(QWidget* w)
{
    QWidget* active = QApplication::activeWindow();
    bool isActive = w == active;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
        isActive = sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub && sub->window() == active;
    const QRect frame = w->isWindow() ? w->frameGeometry() : onScreen(w);
    QString title = w->windowTitle();
    if (auto* menu = qobject_cast<QMenu*>(w))
        title = shownCaption(menu->title());
    QJsonObject o{{"title", title},
            {"procedure", procedureOf(w)},
            {"class", QString::fromLatin1(w->metaObject()->className())},
            {"rect", rectJson(frame)},
            {"inner", rectJson(onScreen(w))},
            {"active", isActive},
            {"minimized", w->isMinimized()},
            {"enabled", w->isEnabled()},
            {"child", qobject_cast<QMdiSubWindow*>(w) != nullptr},
            {"xid", QString::number(quintptr(w->window()->winId()))},
            {"id", serialOf(w)}};
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        // The close box the frame draws on its child's title bar.
        QStyleOptionTitleBar t;
        t.initFrom(sub);
        t.titleBarFlags = sub->windowFlags();
        t.titleBarState = uint(sub->windowState());
        t.subControls = QStyle::SC_All;
        const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &t, sub);
        t.rect = QRect(border, border, sub->width() - 2 * border, height);
        const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &t, QStyle::SC_TitleBarCloseButton, sub);
        if (!box.isEmpty() && !sub->isMinimized())
            o["closeBox"] = rectJson(QRect(sub->mapToGlobal(box.topLeft()), box.size()));
    }
    return o;
}

// A window's shown controls; a menu's or menu bar's items and a tab bar's
// tabs are controls too, so that a test can click them.
QJsonArray controlsOf(QWidget* win)
{
    QJsonArray out;
    auto actionsOf = [&out](QWidget* holder, const QList<QAction*>& actions, auto geometry, const char* kind) {
        for (QAction* a : actions) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            const QRect r = geometry(a);
            if (r.isEmpty())
                continue;
            out.append(QJsonObject{{"name", QString()},
                                   {"class", QString::fromLatin1(kind)},
                                   {"text", shownCaption(a->text())},
                                   {"rect", rectJson(QRect(holder->mapToGlobal(r.topLeft()), r.size()))},
                                   {"enabled", a->isEnabled()},
                                   {"focused", false}});
        }
    };
    if (auto* menu = qobject_cast<QMenu*>(win)) {
        actionsOf(menu, menu->actions(), [menu](QAction* a) { return menu->actionGeometry(a); }, "MenuItem");
        return out;
    }
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w : win->findChildren<QWidget*>()) {
        if (!w->isVisible() || windowOf(w) != win)
            continue;
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            actionsOf(bar, bar->actions(), [bar](QAction* a) { return bar->actionGeometry(a); }, "MenuBarItem");
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                const QRect r = tabs->tabRect(i);
                out.append(QJsonObject{{"name", controlName(w)},
                                       {"class", QStringLiteral("Tab")},
                                       {"text", shownCaption(tabs->tabText(i))},
                                       {"rect", rectJson(QRect(tabs->mapToGlobal(r.topLeft()), r.size()))},
                                       {"enabled", tabs->isTabEnabled(i)},
                                       {"focused", tabs->currentIndex() == i}});
            }
        QJsonArray clipped;
        clippedOf(w, clipped);
        QJsonObject o{{"name", controlName(w)},
                      {"class", QString::fromLatin1(w->metaObject()->className())},
                      {"text", shownText(w)},
                      {"rect", rectJson(onScreen(w))},
                      {"enabled", w->isEnabled()},
                      {"focused", w == focus},
                      {"clipped", !clipped.isEmpty()}};
        if (!w->toolTip().isEmpty())
            o["tip"] = w->toolTip();
        // A button's key: its mnemonic ("Alt+O" for "&OK").
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !QKeySequence::mnemonic(b->text()).isEmpty())
            o["mnemonic"] = QKeySequence::mnemonic(b->text()).toString(QKeySequence::PortableText);
        out.append(o);
    }
    return out;
}

void clippedUnder(QWidget* win, QJsonArray& out)
{
    clippedOf(win, out);
    for (QWidget* w : win->findChildren<QWidget*>())
        if (w->isVisible() && windowOf(w) == win)
            clippedOf(w, out);
}

// The widest value a control shows through its picture: a number's most
// digits (negative where the picture takes a minus), the longest date or
// time, a spin's widest end of its range, a short code typed in its widest
// letter. Empty for free texts (they scroll in their entry) and for texts
// the window itself shows.
QString widestValue(const ControlDef& d)
{
    const Picture pic = Picture::parse(QString::fromUtf8(d.picture));
    if (!pic.isValid() || (d.kind != Kind::Entry && d.kind != Kind::Spin && d.kind != Kind::String))
        return {};
    if (pic.kind == Picture::Kind::Text)
        return d.kind == Kind::Entry && pic.size <= kWholeText ? QString(pic.size, u'W') : QString();
    if (d.kind == Kind::Spin && d.high > d.low) {
        QString widest;
        for (int64_t v : {d.low, d.high})
            if (const QString s = format(pic, QVariant::fromValue<qlonglong>(v)); s.size() > widest.size())
                widest = s;
        return widest;
    }
    return longestText(pic);
}

// What the window's shown entries, spins and values would cut holding the
// widest values their pictures show. Each text is put back as it was, with
// no signal on the way: the window's variables and rules never see them.
QJsonArray clippedWhenFilled(QWidget* win)
{
    QJsonArray out;
    WindowController* c = controllerOf(win);
    if (!c)
        return out;
    Window& w = c->window();
    for (const QString& name : w.controlNames()) {
        const QString widest = widestValue(*w.controlDef(name));
        Control control = w.control(name);
        QWidget* widget = control.widget();
        if (widest.isEmpty() || !widget || !widget->isVisible())
            continue;
        QList<QWidget*> drawn{widget};
        for (QLineEdit* e : widget->findChildren<QLineEdit*>())
            drawn << e;
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (QWidget* d : drawn)
            quiet.push_back(std::make_unique<QSignalBlocker>(d));
        const QString shown = control.text();
        control.setText(widest);
        for (QWidget* d : drawn)
            clippedOf(d, out);
        control.setText(shown);
    }
    return out;
}

QJsonObject focusJson()
{
    QWidget* f = QApplication::focusWidget();
    QWidget* win = f ? windowOf(f) : nullptr;
    return {{"window", win ? win->windowTitle() : QString()},
            {"control", f ? controlName(f) : QString()},
            {"class", f ? QString::fromLatin1(f->metaObject()->className()) : QString()},
            {"active", QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QString()}};
}

} // namespace

QJsonArray clippedTexts(QWidget* root)
{
    QJsonArray out;
    if (root)
        clippedUnder(root, out);
    return out;
}

QJsonValue inspect(const QString& question)
{
    const QStringList q = question.split(QLatin1Char('\t'));
    const QString verb = q.value(0).trimmed();
    if (verb == u"windows") {
        QJsonArray a;
        for (QWidget* w : shownWindows())
            a.append(windowJson(w));
        return a;
    }
    if (verb == u"screen") {
        QScreen* s = QGuiApplication::primaryScreen();
        return QJsonObject{{"rect", rectJson(s->geometry())}, {"available", rectJson(s->availableGeometry())}};
    }
    if (verb == u"controls") {
        QWidget* w = windowTitled(q.value(1));
        return w ? QJsonValue(controlsOf(w)) : QJsonValue(QJsonValue::Null);
    }
    if (verb == u"rows") {
        QWidget* w = windowTitled(q.value(1));
        if (!w)
            return QJsonValue::Null;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (controlName(c) == q.value(2)) {
                auto* view = qobject_cast<QAbstractItemView*>(c);
                if (!view)
                    view = c->findChild<QAbstractItemView*>();
                if (view)
                    return rowsOf(view);
            }
        return QJsonValue::Null;
    }
    if (verb == u"clipped") {
        QJsonArray out;
        if (q.size() > 1 && !q.value(1).isEmpty()) {
            if (QWidget* w = windowTitled(q.value(1)))
                clippedUnder(w, out);
            return out;
        }
        for (QWidget* w : shownWindows())
            if (!qobject_cast<QMenu*>(w))
                clippedUnder(w, out);
        return out;
    }
    if (verb == u"filled") {
        QWidget* w = windowTitled(q.value(1));
        return w ? QJsonValue(clippedWhenFilled(w)) : QJsonValue(QJsonValue::Null);
    }
    if (verb == u"glyphs") {
        // glyphs <title> <sample>: the entries, combos and list rows whose
        // edge would cut the sample's glyphs or the text they show.
        QJsonArray out;
        if (QWidget* win = windowTitled(q.value(1))) {
            glyphsCutOf(win, q.value(2), out);
            for (QWidget* w : win->findChildren<QWidget*>())
                if (w->isVisible() && windowOf(w) == win)
                    glyphsCutOf(w, q.value(2), out);
        }
        return out;
    }
    if (verb == u"start") {
        // Started once the answer is on its way: a window that opens modal
        // questions or runs a loop of its own does not hold the answer up.
        if (!inspectorStart())
            return QJsonObject{{"error", QStringLiteral("no way to start a procedure")}};
        const QString name = q.value(1), parameter = q.value(3);
        const uint8_t request = uint8_t(q.value(2).toUInt());
        QTimer::singleShot(0, qApp, [name, request, parameter] { inspectorStart()(name, request, parameter); });
        return QJsonObject{{"started", name}};
    }
    if (verb == u"focus")
        return focusJson();
    if (verb == u"clipboard")
        return QApplication::clipboard()->text();
    return QJsonObject{{"error", QStringLiteral("unknown question: ") + verb}};
}

void setInspectorStart(InspectorStart start)
{
    inspectorStart() = std::move(start);
}

bool startInspector()
{
    const QString name = qEnvironmentVariable("VENDROLIX_INSPECT");
    if (name.isEmpty())
        return true;
    auto* server = new QLocalServer(QCoreApplication::instance());
    QLocalServer::removeServer(name);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name))
        return false;
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* s = server->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
                while (s->canReadLine()) {
                    const QString question = QString::fromUtf8(s->readLine()).chopped(1);
                    QJsonArray wrap{inspect(question)};
                    QByteArray answer = QJsonDocument(wrap).toJson(QJsonDocument::Compact);
                    answer = answer.mid(1, answer.size() - 2);  // the value itself, on one line
                    s->write(answer + '\n');
                    s->flush();
                }
            });
        }
    });
    return true;
}

} // namespace ven
