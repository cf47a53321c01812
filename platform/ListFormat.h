// The list format: a list's column order and widths as text, kept in the
// settings file, and the width each column needs to show its values whole.
//
// GUI thread only.
#pragma once

#include "platform/BrowseModel.h"
#include "platform/WindowController.h"

#include <QTableView>

namespace ven {

// The pixels a column needs: its picture's longest text, and its caption in
// the header's font with the header's margins and the room of a sort
// indicator where the header shows one.
int columnWidth(const QTableView* view, const BrowseColumn& c);

// The list's column format as text: the designed columns in the order they
// show, each as "column:width" (1 the first designed column, widths in
// dialog units), separated by commas.
QString listFormat(const QTableView* view, const DialogUnits& du);
// Applies a format; false (and nothing changed) when it is malformed.
// Columns it leaves out follow in designed order at their designed widths;
// a width too narrow for its column's picture is widened.
bool applyListFormat(QTableView* view, const DialogUnits& du, const QString& format, const std::vector<int>& designedWidths);

// Keeps a list's format in the settings file, the first way (designed and
// user format, F12 switches) or the second (one format).
class ListFormat : public WindowPart {
public:
    ListFormat(WindowController& owner, QTableView* view, std::vector<int> designedWidths, FormatWay way, int list,
               const QString& file);
    QString format() const;
    bool showingUser() const { return showingUser_; }
    QString keptDesigned() const { return designed_; }

    void opened() override;
    bool windowEvent(Event e) override;
    void closing() override;

private:
    QString entry(const char* suffix) const;
    QTableView* view_;
    std::vector<int> widths_;
    FormatWay way_;
    int list_;
    QString file_;
    QString designed_, user_;
    bool showingUser_ = false;
};

} // namespace ven
