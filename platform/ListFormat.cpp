// The list format: a list's column order and widths as text, the width each
// column needs, and the format kept in the settings file.
#include "platform/ListFormat.h"

#include "platform/Ini.h"
#include "platform/Picture.h"
#include "platform/SettingsFile.h"
#include "platform/TellOnce.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <set>

namespace ven {

namespace {

// The pixels a cell needs to show its picture's longest text whole in the
// view's font: the widest digit in every digit's place (a short text may
// hold any letter: the widest letter in every place), and the delegate's
// margins on both sides and the grid line.
int pictureWidth(const QTableView* view, const QString& code)
{
    const Picture pic = Picture::parse(code);
    const QString longest = longestText(pic);
    if (longest.isEmpty())
        return 0;
    // Measured in fractions of a pixel, as the cell lays its text out: a
    // text a fraction wider than its room shows cut ("10.…").
    const QFontMetricsF fm(view->font());
    qreal text = 0;
    if (pic.kind == Picture::Kind::Text) {
        qreal widest = 0;
        for (QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"))
            widest = std::max(widest, fm.horizontalAdvance(c));
        text = widest * qreal(longest.size());
    }
    for (QChar d = '0'; d <= '9'; d = QChar(d.unicode() + 1)) {
        QString s = longest;
        for (QChar& c : s)
            if (c.isDigit())
                c = d;
        text = std::max(text, fm.horizontalAdvance(s));
    }
    text = std::max(text, fm.averageCharWidth() * qreal(longest.size()));
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return int(std::ceil(text)) + 2 * margin + 1;
}

} // namespace

// The pixels a column needs: its picture's longest text, and its caption in
// the header's font with the header's margins and the room of a sort
// indicator where the header shows one.
int columnWidth(const QTableView* view, const BrowseColumn& c)
{
    const QHeaderView* h = view->horizontalHeader();
    int caption = 0;
    if (!c.header.isEmpty())
        caption = int(std::ceil(QFontMetricsF(h->font()).horizontalAdvance(c.header)))
                  + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h)
                  + (h->isSortIndicatorShown() ? h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) : 0);
    int samples = 0;
    if (!c.samples.isEmpty()) {
        const QFontMetricsF fm(view->font());
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        for (const QString& t : c.samples)
            samples = std::max(samples, int(std::ceil(fm.horizontalAdvance(t))) + 2 * margin + 1);
    }
    return std::max({pictureWidth(view, c.picture), caption, samples});
}

QString listFormat(const QTableView* view, const DialogUnits& du)
{
    const QHeaderView* h = view->horizontalHeader();
    QStringList parts;
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        parts << QString::number(l + 1) + ':' + QString::number(du.toUnitsX(h->sectionSize(l)));
    }
    return parts.join(',');
}

bool applyListFormat(QTableView* view, const DialogUnits& du, const QString& format, const std::vector<int>& widths)
{
    QHeaderView* h = view->horizontalHeader();
    const int count = h->count();
    std::vector<std::pair<int, int>> cols;
    std::set<int> seen;
    for (const QString& part : format.split(',', Qt::SkipEmptyParts)) {
        const QStringList cw = part.trimmed().split(':');
        bool ok1 = false, ok2 = false;
        if (cw.size() != 2)
            return false;
        const int c = cw[0].toInt(&ok1), w = cw[1].toInt(&ok2);
        if (!ok1 || !ok2 || c < 1 || c > count || w < 0 || w > 4000 || !seen.insert(c).second)
            return false;
        cols.emplace_back(c - 1, w);
    }
    if (cols.empty())
        return false;
    for (int l = 0; l < count; ++l)
        if (!seen.count(l + 1))
            cols.emplace_back(l, l < int(widths.size()) ? widths[l] : 40);
    // A stored width too narrow for the column's picture is widened, as
    // the designed widths are.
    const auto* model = qobject_cast<const BrowseModel*>(view->model());
    for (int v = 0; v < int(cols.size()); ++v) {
        auto [l, w] = cols[v];
        h->moveSection(h->visualIndex(l), v);
        const int need = model && l < int(model->columns().size()) ? columnWidth(view, model->columns()[l]) : 0;
        while (du.x(w) < need)
            ++w;
        h->resizeSection(l, du.x(w));
    }
    return true;
}

ListFormat::ListFormat(WindowController& owner, QTableView* view, std::vector<int> widths, FormatWay way, int list,
                       const QString& file)
    : WindowPart(owner), view_(view), widths_(std::move(widths)), way_(way), list_(list), file_(file)
{
}

QString ListFormat::format() const
{
    return listFormat(view_, owner().window().units());
}

QString ListFormat::entry(const char* suffix) const
{
    return way_ == FormatWay::Single ? QStringLiteral("?Browse:1Format")
                                     : QStringLiteral("?Browse:%1:%2").arg(list_).arg(QLatin1String(suffix));
}

void ListFormat::opened()
{
    const DialogUnits& du = owner().window().units();
    const QString current = format();
    const QString section = owner().procedure();
    if (way_ == FormatWay::Single) {
        applyListFormat(view_, du, readIni(file_, section, entry(""), current), widths_);
        return;
    }
    designed_ = readIni(file_, section, entry("ORIG"), current);
    user_ = readIni(file_, section, entry("USER"), current);
    applyListFormat(view_, du, user_, widths_);
    showingUser_ = true;
    owner().armAlertKey(Qt::Key_F12);
}

bool ListFormat::windowEvent(Event e)
{
    if (way_ != FormatWay::Switchable || e != Event::AlertKey || owner().alertKey() != Qt::Key_F12)
        return false;
    applyListFormat(view_, owner().window().units(), showingUser_ ? designed_ : user_, widths_);
    showingUser_ = !showingUser_;
    owner().window().display();
    return true;
}

void ListFormat::closing()
{
    const QString section = owner().procedure();
    if (way_ == FormatWay::Switchable)
        writeIniTold(file_, section, entry("ORIG"), designed_);
    writeIniTold(file_, section, entry("USER"), format());
}

} // namespace ven
