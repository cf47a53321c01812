// A zone of a status bar: a line of text that ends in "…" where the zone is
// too narrow and then shows whole as the zone's tip. It never widens its
// window; a zone given a width asks for that width and gives way to the
// zones beside it, down to a few letters, when the bar is narrower.
#pragma once

#include <QLabel>

namespace ven {

class StatusZone : public QLabel {
public:
    explicit StatusZone(QWidget* parent = nullptr);
    // The text, its tip following whether it shows whole.
    void setText(const QString& text);
    // The width the zone asks for (0: as wide as its text), or its text's
    // where that is wider and `orText`.
    void setWantedWidth(int pixels, bool orText = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void updateTip();
    int wanted_ = 0;
    bool orText_ = false;
};

} // namespace ven
