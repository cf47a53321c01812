// Line controls and animated pictures: the control kinds that no plain widget
// draws.
#include "platform/WindowKinds.h"

#include <QAbstractButton>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPainter>

namespace ven {

// ------------------------------------------------------------------ line --

LineControl::LineControl(const ControlDef& def, QWidget* parent)
    : QWidget(parent), x_(def.x), y_(def.y), w_(def.w), h_(def.h), stroke_(std::max(1, def.stroke))
{
    // Clicks pass through the line to whatever control lies under it, since the widget covers the
    // line's whole bounding box.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a colour in the definition, the line takes the palette's window-text colour.
    color_ = def.color != kNoColor ? QColor::fromRgb(def.color) : palette().color(QPalette::WindowText);
}

// Scales both ends from dialog units by fx and fy, then makes the widget the line's bounding box,
// normalized so negative w or h work. For example, stroke 3 gives pad 2, and a=(10,20), b=(4,30)
// give box (2,18)-(12,32), from_=(8,2) and to_=(2,12).
void LineControl::placeIn(const DialogUnits& units, double fx, double fy)
{
    const QPoint a(qRound(units.x(x_) * fx), qRound(units.y(y_) * fy));
    const QPoint b(qRound(units.x(x_ + w_) * fx), qRound(units.y(y_ + h_) * fy));
    // The padding keeps the thick round caps from being clipped at the box's edge.
    const int pad = stroke_ / 2 + 1;
    const QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad);
    // The ends are kept relative to the widget so that paintEvent draws in local coordinates;
    // line() adds pos() back.
    from_ = a - box.topLeft();
    to_ = b - box.topLeft();
    setGeometry(box);
    update();
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color_, stroke_, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from_, to_);
}

QWidget* makeLine(const ControlDef& def, QWidget* parent) { return new LineControl(def, parent); }

void placeLine(QWidget* line, const DialogUnits& units, double fx, double fy)
{
    // Does nothing for a widget that is not a LineControl.
    if (auto* l = qobject_cast<LineControl*>(line))
        l->placeIn(units, fx, fy);
}

// ----------------------------------------------------- animated pictures --

namespace {

// Keeps a button's icon on the movie's current frame, sized to the button.
// Each frame's icon is made once and kept: an icon made afresh from every
// frame would leave a new scaled copy in the pixmap cache at each step.
class MovieIcon : public QObject {
public:
    // As the movie's child, the helper is deleted with the movie.
    MovieIcon(QAbstractButton* button, QMovie* movie) : QObject(movie), button_(button), movie_(movie)
    {
        connect(movie, &QMovie::frameChanged, this, [this] { refresh(); });
        button->installEventFilter(this);
    }
    void refresh()
    {
        const int number = movie_->currentFrameNumber();
        // A negative number means the movie has no current frame yet.
        if (number < 0)
            return;
        // The icon gets the button's size less 8 pixels each way, and half that width when the
        // button also shows text, but never less than 1x1.
        QSize room = button_->size() - QSize(8, 8);
        if (!button_->text().isEmpty())
            room.setWidth(room.width() / 2);
        room = room.expandedTo(QSize(1, 1));
        // A new room invalidates every cached frame icon.
        if (room != room_) {
            room_ = room;
            icons_.clear();
        }
        if (size_t(number) >= icons_.size())
            icons_.resize(size_t(number) + 1);
        QIcon& icon = icons_[size_t(number)];
        if (icon.isNull()) {
            const QPixmap frame = movie_->currentPixmap();
            if (frame.isNull())
                return;
            iconSize_ = frame.size().scaled(room, Qt::KeepAspectRatio);
            icon = QIcon(frame.scaled(iconSize_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        button_->setIconSize(iconSize_);
        button_->setIcon(icon);
    }

protected:
    // Returns false so that the button still receives its own resize event.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            refresh();
        return false;
    }

private:
    QAbstractButton* button_;
    QMovie* movie_;
    QSize room_, iconSize_;
    std::vector<QIcon> icons_;  // by frame number, for the current room
};

} // namespace

bool animatePicture(QWidget* w, const QString& file)
{
    if (!w || file.isEmpty())
        return false;
    {
        QImageReader reader(file);
        // An image count of 1 is a still picture; a count of 0 (unknown) is let through.
        if (!reader.canRead() || !reader.supportsAnimation() || reader.imageCount() == 1)
            return false;
    }
    // The movie is w's child and is deleted with it.
    auto* movie = new QMovie(file, QByteArray(), w);
    movie->setObjectName(QStringLiteral("Movie"));
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setMovie(movie);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        auto* icon = new MovieIcon(button, movie);
        // Shows the first frame on the button before playback starts.
        movie->jumpToFrame(0);
        icon->refresh();
    } else {
        delete movie;
        return false;
    }
    movie->start();
    return true;
}

} // namespace ven
