// A list's column header that reads a word split over two columns as one:
// a caption that begins with a small letter continues the caption of the
// column before it ("Beg" and "in" read "Begin", "Da" and "te" "Date"), and
// the two are drawn as one section, with no border inside the word.
#pragma once

#include <QHeaderView>

#include <utility>

namespace ven {

class JoinedHeader : public QHeaderView {
public:
    explicit JoinedHeader(QWidget* parent);

    // The logical sections drawn as one with `logical` (first, last), or
    // the section alone.
    std::pair<int, int> joinedWith(int logical) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    QString caption(int logical) const;
};

} // namespace ven
