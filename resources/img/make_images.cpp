// Draws every picture the program compiles in, in one dark-teal look, and writes the resource list for them:
// make_images OUTPUT_DIR  ->  OUTPUT_DIR/*.png and OUTPUT_DIR/pictures.qrc (prefix /bg/img).
// make_images --icons OUTPUT_DIR NAME  ->  the program's logo as desktop icons, OUTPUT_DIR/hicolor/NxN/apps/NAME.png
//                                        (NAME is the desktop's id of the program, which its launcher names).
// make_images --windows-icon FILE.ico  ->  the program's logo as the icon of quillet.exe.
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

const QColor kTealDark(0, 38, 50);
const QColor kTeal(0, 96, 112);
const QColor kTealLight(0, 174, 164);
const QColor kWhite(255, 255, 255);
// Marks what is switched off or disabled: the outline of the switch in its off state and the
// comboind_dis arrow.
const QColor kGray(128, 128, 128);

using Draw = std::function<void(QPainter&, const QSize&)>;

// One entry of the list that pictures() builds. The name becomes both the PNG's file name and its
// line in pictures.qrc, and drawn() hands size to draw, so a draw function can work out its shapes
// from the size it is given.
struct Picture {
    QString name;
    QSize size;
    Draw draw;
    // Stored in 256 colours of its own (see in_own_palette): for the window's background, which is decoded on the
    // way to the first frame.
    bool own_palette = false;
};

// A pen only, so the painter's brush stays as it was, and a function that draws an outline after a
// filled shape has to reset the brush itself. Round caps let strokes drawn as separate lines meet
// without a notch.
QPen line(const QColor& color, qreal width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Every measure is a share of the box, so the same drawing serves the 36-pixel mark in the
// background, the 63x64 logo and the icons from 16 to 256 pixels. The ring's pen is 6% of the
// width and reaches 3% outwards from its line, which the 5% inset keeps inside the box.
void draw_logo(QPainter& p, const QRectF& box) {
    // A stylised "V" in a teal ring.
    p.setPen(line(kTealLight, box.width() * 0.06));
    p.setBrush(QColor(0, 48, 64));
    p.drawEllipse(box.adjusted(box.width() * 0.05, box.height() * 0.05, -box.width() * 0.05, -box.height() * 0.05));
    QPainterPath v;
    v.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.30);
    v.lineTo(box.center().x(), box.top() + box.height() * 0.72);
    v.lineTo(box.right() - box.width() * 0.28, box.top() + box.height() * 0.30);
    p.setPen(line(kWhite, box.width() * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
}

// Paints in layers, each over the one before: gradient, diagonal lines, glow, separators, texts
// and logo. The gradient, lines and glow follow the size, but the separators, texts and logo sit
// at fixed pixels for 800x600, so another size in pictures() needs new numbers here.
void draw_background(QPainter& p, const QSize& s) {
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0.0, QColor(0, 30, 40));
    g.setColorAt(0.18, QColor(0, 42, 54));
    g.setColorAt(0.5, QColor(0, 78, 90));
    g.setColorAt(0.82, QColor(0, 42, 54));
    g.setColorAt(1.0, QColor(0, 26, 34));
    // An opaque gradient over the whole area leaves no transparent pixel, which in_own_palette
    // counts on, as it drops the alpha channel.
    p.fillRect(QRect(QPoint(0, 0), s), g);
    // Fine diagonal lines give the panel some texture.
    p.setPen(QPen(QColor(255, 255, 255, 8), 1));
    // Each line climbs from the bottom edge to the top at 45 degrees and so moves right by the
    // picture's height. Starting at -height covers the top left corner too: for 800x600, x runs
    // from -600 to 786 in steps of 14, which makes 100 lines.
    for (int x = -s.height(); x < s.width(); x += 14) {
        p.drawLine(x, s.height(), x + s.height(), 0);
    }
    // The light band through the middle, where the device picture sits.
    QRadialGradient glow(s.width() / 2.0, s.height() / 2.0, s.width() * 0.45);
    // Both stops have the same colour and differ only in alpha, so the glow fades out without a
    // change of hue. Past its radius of 360 pixels (0.45 of 800) the last stop goes on at alpha 0,
    // so filling the whole picture leaves no visible edge.
    glow.setColorAt(0, QColor(0, 174, 164, 60));
    glow.setColorAt(1, QColor(0, 174, 164, 0));
    p.fillRect(QRect(QPoint(0, 0), s), glow);
    // Separators above the selectors and above the page buttons.
    p.setPen(QPen(QColor(0, 174, 164, 110), 1));
    p.drawLine(20, 44, s.width() - 60, 44);
    p.drawLine(20, 505, s.width() - 20, 505);
    // The maker's name at the top left.
    QFont font(QStringLiteral("DejaVu Sans"));
    // Sizes are set in pixels, not points, so the text keeps its place in the fixed layout
    // whatever resolution the platform reports.
    font.setPixelSize(20);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(font);
    p.setPen(kWhite);
    p.drawText(QRect(20, 8, 300, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VELKOR"));
    font.setPixelSize(11);
    font.setBold(false);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    // The painter holds its own copy of the font, so a change to the variable shows only after
    // another setFont.
    p.setFont(font);
    p.setPen(QColor(0, 174, 164));
    // This box begins inside the one of the name before it, which starts at 20. The name therefore
    // has 112 pixels before the two texts run into each other.
    p.drawText(QRect(132, 8, 200, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MOUSE SOFTWARE"));
    // The logo area at the bottom left, under the invisible site button.
    draw_logo(p, QRectF(32, 532, 36, 36));
    font.setPixelSize(15);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(font);
    p.setPen(kWhite);
    // Same top and height as the logo's box, so the text is centred on the logo. It begins 6
    // pixels after the logo's right edge at 68.
    p.drawText(QRect(74, 532, 90, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velkor"));
}

// The margin is taken from the width for both directions, which suits sizes that are nearly
// square: at 26x25 it is 7.28, and the first stroke runs from (7.28, 7.28) to (18.72, 17.72).
void draw_cross(QPainter& p, const QSize& s, const QColor& color) {
    const qreal m = s.width() * 0.28;
    p.setPen(line(color, s.width() * 0.1));
    p.drawLine(QPointF(m, m), QPointF(s.width() - m, s.height() - m));
    p.drawLine(QPointF(s.width() - m, m), QPointF(m, s.height() - m));
}

// Works from the width alone and so needs a square size. It sets no brush before the roof and
// walls, and relies on the fresh painter from drawn(), whose default of no brush keeps them
// outlines.
void draw_house(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    p.setPen(line(kWhite, w * 0.05));
    QPainterPath roof;
    roof.moveTo(w * 0.18, w * 0.5);
    roof.lineTo(w * 0.5, w * 0.2);
    roof.lineTo(w * 0.82, w * 0.5);
    p.drawPath(roof);
    p.drawRect(QRectF(w * 0.28, w * 0.46, w * 0.44, w * 0.34));
    p.setBrush(kTealLight);
    // The door ends at 0.8 of the width, exactly where the walls end (0.46 + 0.34), so both stand
    // on one line.
    p.drawRect(QRectF(w * 0.44, w * 0.6, w * 0.12, w * 0.2));
}

// Draws into any rectangle, with its strokes and corner radius taken from the width and the button
// line at 38% of the height. The dot for the wheel is added only when markers is set, and it
// leaves the painter without a pen.
void draw_mouse(QPainter& p, const QRectF& r, bool markers) {
    p.setPen(line(kWhite, r.width() * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, r.width() * 0.45, r.width() * 0.45);
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() * 0.38));
    p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.38), QPointF(r.right(), r.top() + r.height() * 0.38));
    if (markers) {
        p.setBrush(kTealLight);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.2), r.width() * 0.1, r.width() * 0.1);
    }
}

void draw_buttons(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    // The margins are equal on opposite sides (0.3 + 0.4 + 0.3 and 0.18 + 0.64 + 0.18), which
    // centres the shape in a square picture.
    draw_mouse(p, QRectF(w * 0.3, w * 0.18, w * 0.4, w * 0.64), true);
}

void draw_macros(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    p.setPen(line(kWhite, w * 0.05));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(w * 0.16, w * 0.3, w * 0.68, w * 0.4), w * 0.06, w * 0.06);
    p.setBrush(kWhite);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 5; ++col) {
            // Keys of 0.07 at steps of 0.12 leave gaps of 0.05. The last column ends at 0.77 and
            // the second row at 0.52, inside the frame, which ends at 0.84 and 0.7, and above the
            // long key, which starts at 0.57.
            p.drawRect(QRectF(w * (0.22 + col * 0.12), w * (0.36 + row * 0.1), w * 0.07, w * 0.06));
        }
    }
    p.setBrush(kTealLight);
    p.drawRect(QRectF(w * 0.3, w * 0.57, w * 0.4, w * 0.06));
}

// Walks once round the centre in 16 steps of 22.5 degrees, with corners in turn at the full radius
// and at 78% of it, which gives eight pointed teeth.
void draw_gear(QPainter& p, const QPointF& c, qreal r, const QColor& color) {
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = M_PI * i / teeth;
        const qreal rr = (i % 2 == 0) ? r : r * 0.78;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0) {
            gear.moveTo(pt);
        } else {
            gear.lineTo(pt);
        }
    }
    gear.closeSubpath();
    gear.addEllipse(c, r * 0.35, r * 0.35);
    // With odd-even filling the inner ellipse stays open, because a point in it lies inside two
    // outlines. The background shows through the hub.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(gear);
}

void draw_bin(QPainter& p, const QRectF& r, const QColor& color) {
    p.setPen(line(color, r.width() * 0.1));
    // Needed when another shape came first on the same painter: in the moddel picture draw_gear
    // leaves a white brush behind, which would fill the body of the bin.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.18), QPointF(r.right(), r.top() + r.height() * 0.18));
    p.drawLine(QPointF(r.center().x() - r.width() * 0.15, r.top()),
               QPointF(r.center().x() + r.width() * 0.15, r.top()));
    QPainterPath body;
    // The body is left open at the top, under the line of the lid. Its sides lean inwards, from
    // 12% of the width at the top to 20% at the bottom.
    body.moveTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.3);
    body.lineTo(r.left() + r.width() * 0.2, r.bottom());
    body.lineTo(r.right() - r.width() * 0.2, r.bottom());
    body.lineTo(r.right() - r.width() * 0.12, r.top() + r.height() * 0.3);
    p.drawPath(body);
}

void draw_arrow(QPainter& p, const QSize& s, bool down) {
    const qreal w = s.width();
    p.setPen(line(kWhite, w * 0.1));
    // y0 is the tail and y1 the tip, so the direction only swaps the two. At 19 pixels the down
    // arrow runs from 2.85 to 11.4 and its head strokes go back up to 7.6; the bar below is the
    // same for both directions.
    const qreal y0 = down ? w * 0.15 : w * 0.6;
    const qreal y1 = down ? w * 0.6 : w * 0.15;
    p.drawLine(QPointF(w / 2, y0), QPointF(w / 2, y1));
    p.drawLine(QPointF(w / 2, y1), QPointF(w * 0.28, y1 + (down ? -w * 0.2 : w * 0.2)));
    p.drawLine(QPointF(w / 2, y1), QPointF(w * 0.72, y1 + (down ? -w * 0.2 : w * 0.2)));
    p.drawLine(QPointF(w * 0.15, w * 0.85), QPointF(w * 0.85, w * 0.85));
}

void draw_plus(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    p.setPen(line(kTealLight, w * 0.06));
    p.setBrush(QColor(0, 48, 64));
    p.drawEllipse(QRectF(w * 0.12, w * 0.12, w * 0.76, w * 0.76));
    p.setPen(line(kWhite, w * 0.09));
    p.drawLine(QPointF(w * 0.5, w * 0.3), QPointF(w * 0.5, w * 0.7));
    p.drawLine(QPointF(w * 0.3, w * 0.5), QPointF(w * 0.7, w * 0.5));
}

void draw_record(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    p.setPen(line(kWhite, w * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(w * 0.12, w * 0.12, w * 0.76, w * 0.76));
    // Without a pen the disc keeps to its own 0.36 of the width, so a gap stays between it and the
    // ring.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 70, 70));
    p.drawEllipse(QRectF(w * 0.32, w * 0.32, w * 0.36, w * 0.36));
}

void draw_script(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    p.setPen(line(kWhite, w * 0.07));
    p.drawLine(QPointF(w * 0.36, w * 0.3), QPointF(w * 0.16, w * 0.5));
    p.drawLine(QPointF(w * 0.16, w * 0.5), QPointF(w * 0.36, w * 0.7));
    p.drawLine(QPointF(w * 0.64, w * 0.3), QPointF(w * 0.84, w * 0.5));
    p.drawLine(QPointF(w * 0.84, w * 0.5), QPointF(w * 0.64, w * 0.7));
    p.setPen(line(kTealLight, w * 0.07));
    p.drawLine(QPointF(w * 0.56, w * 0.22), QPointF(w * 0.44, w * 0.78));
}

void draw_reset(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    p.setPen(line(kWhite, w * 0.07));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc goes from 60 to 340 degrees and leaves a gap of 80 on the right; the arrow head below
    // sits over its start, near (0.65, 0.24) of the width.
    p.drawArc(QRectF(w * 0.2, w * 0.2, w * 0.6, w * 0.6), 60 * 16, 280 * 16);
    p.setBrush(kWhite);
    QPolygonF head;
    head << QPointF(w * 0.62, w * 0.1) << QPointF(w * 0.78, w * 0.3) << QPointF(w * 0.54, w * 0.34);
    p.drawPolygon(head);
}

// The digit takes its colour from the pen of the circle, as drawText uses the current pen. At 36
// pixels the font is 18 pixels high, and the text box is the whole square, so the digit is centred
// in the circle.
void draw_number(QPainter& p, const QSize& s, int n) {
    const qreal w = s.width();
    p.setPen(line(kWhite, 2));
    p.setBrush(QColor(0, 96, 112, 200));
    p.drawEllipse(QRectF(w * 0.1, w * 0.1, w * 0.8, w * 0.8));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(w * 0.5));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, w, w), Qt::AlignCenter, QString::number(n));
}

// A triangle pointing down, one pixel inside the edges so its smoothed sides are not cut off. At
// 18x11 the corners are (1, 1), (17, 1) and (9, 10).
void draw_indicator(QPainter& p, const QSize& s, const QColor& color) {
    QPolygonF tri;
    tri << QPointF(1, 1) << QPointF(s.width() - 1, 1) << QPointF(s.width() / 2.0, s.height() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(tri);
}

// The indicator upside down: the up arrow of a number field.
void draw_indicator_up(QPainter& p, const QSize& s, const QColor& color) {
    QPolygonF tri;
    tri << QPointF(1, s.height() - 1) << QPointF(s.width() - 1, s.height() - 1) << QPointF(s.width() / 2.0, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(tri);
}

// The knob keeps 3 pixels from the track on every side that it is near. At 72x36 the track is
// 68x32 from (2, 2) and the knob 26 wide, so its left edge is at 41 when on (70 - 3 - 26) and at 5
// when off.
void draw_switch(QPainter& p, const QSize& s, bool on) {
    const QRectF r(2, 2, s.width() - 4, s.height() - 4);
    p.setPen(line(on ? kTealLight : kGray, 2));
    p.setBrush(on ? kTeal : QColor(40, 50, 55));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const qreal d = r.height() - 6;
    const qreal x = on ? r.right() - 3 - d : r.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? kWhite : QColor(170, 170, 170));
    p.drawEllipse(QRectF(x, r.top() + 3, d, d));
}

// The ring is the same in both states, so two pictures that are swapped for each other do not
// jump; the dot is simply added. It stays 0.14 of the width inside the ring's line.
void draw_ring_mark(QPainter& p, const QSize& s, bool filled) {
    const qreal w = s.width();
    p.setPen(line(kWhite, w * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(w * 0.18, w * 0.18, w * 0.64, w * 0.64));
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(kTealLight);
        p.drawEllipse(QRectF(w * 0.32, w * 0.32, w * 0.36, w * 0.36));
    }
}

void draw_check(QPainter& p, const QSize& s, bool checked) {
    const qreal w = s.width();
    p.setPen(line(checked ? kTealLight : kWhite, w * 0.06));
    p.setBrush(checked ? kTeal : Qt::NoBrush);
    p.drawRoundedRect(QRectF(w * 0.15, w * 0.15, w * 0.7, w * 0.7), w * 0.12, w * 0.12);
    if (checked) {
        p.setPen(line(kWhite, w * 0.09));
        // The two strokes of the tick share the point (0.45, 0.66), where their round caps form
        // the corner.
        p.drawLine(QPointF(w * 0.3, w * 0.52), QPointF(w * 0.45, w * 0.66));
        p.drawLine(QPointF(w * 0.45, w * 0.66), QPointF(w * 0.72, w * 0.36));
    }
}

// The list main() draws from, in the order the resource list gets. Names have to be unique, since
// each one is a file in the same directory. The entries are filled by position in the order of
// Picture's fields, and an entry without a fourth value is stored in full colour.
std::vector<Picture> pictures() {
    std::vector<Picture> list = {
        {"bg", {800, 600}, draw_background, true},
        {"close", {26, 25}, [](QPainter& p, const QSize& s) { draw_cross(p, s, kWhite); }},
        {"close_w", {24, 24}, [](QPainter& p, const QSize& s) { draw_cross(p, s, kWhite); }},
        {"min",
         {30, 26},
         [](QPainter& p, const QSize& s) {
             p.setPen(line(kWhite, 2.5));
             p.drawLine(QPointF(8, s.height() - 8), QPointF(s.width() - 8, s.height() - 8));
         }},
        {"main", {92, 92}, draw_house},
        {"buttons", {92, 92}, draw_buttons},
        {"macros", {92, 92}, draw_macros},
        {"settings",
         {48, 48},
         [](QPainter& p, const QSize& s) {
             draw_gear(p, {s.width() / 2.0, s.height() / 2.0}, 17, kWhite);
         }},
        {"imp", {19, 19}, [](QPainter& p, const QSize& s) { draw_arrow(p, s, false); }},
        {"exp", {19, 19}, [](QPainter& p, const QSize& s) { draw_arrow(p, s, true); }},
        {"add", {36, 36}, draw_plus},
        {"del", {36, 36}, [](QPainter& p, const QSize&) { draw_bin(p, QRectF(9, 7, 18, 22), kWhite); }},
        {"keymap", {36, 36}, draw_record},
        {"script", {36, 36}, draw_script},
        {"reset", {36, 36}, draw_reset},
        {"comboind", {18, 11}, [](QPainter& p, const QSize& s) { draw_indicator(p, s, kWhite); }},
        {"comboind_dis", {18, 12}, [](QPainter& p, const QSize& s) { draw_indicator(p, s, kGray); }},
        {"spinup", {18, 11}, [](QPainter& p, const QSize& s) { draw_indicator_up(p, s, kWhite); }},
        {"combo_bg",
         {27, 29},
         [](QPainter& p, const QSize& s) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0, 48, 64));
             p.drawRoundedRect(QRectF(0, 0, s.width(), s.height()), 5, 5);
         }},
        {"moddel",
         {72, 36},
         [](QPainter& p, const QSize&) {
             // The picture is two halves of 36 pixels: the gear is centred at (18, 18) and the bin
             // at (54, 18).
             draw_gear(p, {18, 18}, 11, kWhite);
             draw_bin(p, QRectF(46, 8, 16, 20), kWhite);
         }},
        {"logo", {63, 64}, [](QPainter& p, const QSize& s) { draw_logo(p, QRectF(0, 0, s.width(), s.height())); }},
        {"eq_on", {72, 36}, [](QPainter& p, const QSize& s) { draw_switch(p, s, true); }},
        {"eq_off", {72, 36}, [](QPainter& p, const QSize& s) { draw_switch(p, s, false); }},
        {"off", {56, 56}, [](QPainter& p, const QSize& s) { draw_ring_mark(p, s, false); }},
        {"set", {56, 56}, [](QPainter& p, const QSize& s) { draw_ring_mark(p, s, true); }},
        {"select", {56, 56}, [](QPainter& p, const QSize& s) { draw_ring_mark(p, s, true); }},
        {"deselect", {56, 56}, [](QPainter& p, const QSize& s) { draw_ring_mark(p, s, false); }},
        {"checked", {52, 52}, [](QPainter& p, const QSize& s) { draw_check(p, s, true); }},
        {"unchecked", {32, 32}, [](QPainter& p, const QSize& s) { draw_check(p, s, false); }},
    };
    // The names run from 01 to 09. The zero is part of the pattern and not padding, so a tenth
    // picture would come out as 010.
    for (int n = 1; n <= 9; ++n) {
        // n is captured by value because the drawing runs later, in drawn(), when this loop and
        // its variable are gone.
        list.push_back(
            {QStringLiteral("0%1").arg(n), {36, 36}, [n](QPainter& p, const QSize& s) { draw_number(p, s, n); }});
    }
    return list;
}

// Gives each picture a painter of its own, so no draw function sees a pen, brush or font left by
// another picture.
QImage drawn(const Picture& picture) {
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it has to be cleared before shapes that leave parts of
    // it uncovered are drawn.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is returned; an image must not be
        // passed on while a painter is still active on it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        picture.draw(painter, picture.size);
    }
    return image;
}

int channel(QRgb colour, int which) { return which == 0 ? qRed(colour) : which == 1 ? qGreen(colour) : qBlue(colour); }

// The picture in `count` colours chosen from its own by median cut: the colours it uses, each weighted by its pixels,
// are split into boxes, always the box widest in one channel (the width weighted by the root of its pixels) at the
// median pixel of that channel; each box gives the mean of its pixels. Every pixel then takes the nearest colour.
// The background so keeps its gradients within a few steps of the drawn colours (on average half a step), and
// decodes in 40% of the time of RGB.
QImage in_own_palette(const QImage& drawn_image, int count) {
    // RGB32 has no alpha to keep, so this suits only pictures that are opaque all over. It also
    // gives the rows below the 32-bit layout they are read in.
    const QImage image = drawn_image.convertToFormat(QImage::Format_RGB32);
    struct Colour {
        QRgb rgb;
        qint64 pixels;
    };
    // Ordered by colour: a QHash's order changes from run to run (its seed is random), and with it the boxes the ties
    // fall into, so two builds would store different pictures.
    std::map<QRgb, qint64> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            ++histogram[row[x]];
        }
    }
    std::vector<Colour> colours;
    for (const auto& [rgb, pixels] : histogram) {
        colours.push_back({rgb, pixels});
    }
    // A half-open range of indices into colours. The boxes together cover the whole vector without
    // overlap, and each split keeps that so: {0, 10} cut at 4 becomes {0, 4} and {4, 10}.
    struct Box {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    // Each round turns one box into two, so 256 colours take 255 rounds. It ends sooner when every
    // box is down to one colour, and the palette is then shorter than count.
    while (static_cast<int>(boxes.size()) < count) {
        std::size_t widest = boxes.size();
        int widest_channel = 0;
        double widest_score = -1;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2) {
                continue;
            }
            qint64 pixels = 0;
            // Low and high start at the opposite ends, so the first colour of the box sets both.
            int low[3] = {255, 255, 255};
            int high[3] = {0, 0, 0};
            for (std::size_t c = boxes[b].begin; c < boxes[b].end; ++c) {
                pixels += colours[c].pixels;
                for (int which = 0; which < 3; ++which) {
                    low[which] = std::min(low[which], channel(colours[c].rgb, which));
                    high[which] = std::max(high[which], channel(colours[c].rgb, which));
                }
            }
            for (int which = 0; which < 3; ++which) {
                // For example, 100 pixels spread over 60 steps score 600, while 2500 pixels over
                // 20 steps score 1000 and are split first.
                const double score = (high[which] - low[which]) * std::sqrt(static_cast<double>(pixels));
                // Only a strictly higher score wins, so a tie goes to the earlier box, and within
                // a box to red before green before blue. That keeps the result the same from run
                // to run.
                if (score > widest_score) {
                    widest_score = score;
                    widest = b;
                    widest_channel = which;
                }
            }
        }
        if (widest == boxes.size()) {
            break;
        }
        // A copy, because the entry is overwritten below before its old end is read for the second
        // half.
        const Box box = boxes[widest];
        // Only this box's range is sorted, so the indices held by the other boxes still point at
        // their own colours.
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [widest_channel](const Colour& a, const Colour& b) {
                      return channel(a.rgb, widest_channel) < channel(b.rgb, widest_channel);
                  });
        qint64 total = 0;
        for (std::size_t c = box.begin; c < box.end; ++c) {
            total += colours[c].pixels;
        }
        // Both halves keep at least one colour.
        std::size_t split = box.begin + 1;
        // below counts the pixels of the colours before split, and the walk stops once they make
        // up half. With pixel counts 1, 2, 3, 4 it goes 1, 3, 6 and cuts before the last colour;
        // stopping at end - 1 leaves that one for the second half.
        for (qint64 below = colours[box.begin].pixels; split < box.end - 1 && 2 * below < total; ++split) {
            below += colours[split].pixels;
        }
        boxes[widest] = {box.begin, split};
        boxes.push_back({split, box.end});
    }
    QVector<QRgb> palette;
    for (const Box& box : boxes) {
        double sum[3] = {0, 0, 0};
        qint64 pixels = 0;
        for (std::size_t c = box.begin; c < box.end; ++c) {
            for (int which = 0; which < 3; ++which) {
                // Weighted by pixels, so a value of 100 on three pixels and 104 on one gives 101
                // rather than 102.
                sum[which] += static_cast<double>(channel(colours[c].rgb, which)) * colours[c].pixels;
            }
            pixels += colours[c].pixels;
        }
        palette.append(qRgb(qRound(sum[0] / pixels), qRound(sum[1] / pixels), qRound(sum[2] / pixels)));
    }
    return image.convertToFormat(QImage::Format_Indexed8, palette);
}

// Reads each row as 32-bit pixels, so it must not be given an indexed image. save_png tests the
// format first and relies on && to skip this call.
bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; })) {
            return false;
        }
    }
    return true;
}

bool save_png(const QImage& drawn_image, const QString& dir, const QString& file) {
    // A picture opaque all over is stored without an alpha channel: it decodes faster and needs no premultiplying.
    const bool to_rgb = drawn_image.format() != QImage::Format_Indexed8 && opaque(drawn_image);
    const QImage image = to_rgb ? drawn_image.convertToFormat(QImage::Format_RGB32) : drawn_image;
    // The directory is made first, since saving does not create it; mkpath also succeeds when it
    // is already there.
    if (!QDir().mkpath(dir) || !image.save(dir + QLatin1Char('/') + file, "PNG")) {
        QTextStream(stderr) << "cannot write " << dir << '/' << file << "\n";
        return false;
    }
    return true;
}

// Each size is drawn on its own rather than scaled, so the small ones stay sharp.
int make_icons(const QString& dir, const QString& name) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const Picture icon{
            name, {size, size}, [](QPainter& p, const QSize& s) { draw_logo(p, QRectF(0, 0, s.width(), s.height())); }};
        // arg() replaces every %1, so size 16 gives /hicolor/16x16/apps. The first failure ends
        // the run with 1 and leaves the sizes already written in place.
        if (!save_png(drawn(icon), dir + QStringLiteral("/hicolor/%1x%1/apps").arg(size), icon.name + ".png")) {
            return 1;
        }
    }
    return 0;
}

// The logo at the sizes Windows shows a program's icon at, each drawn on its own: Qt's ICO writer stores a single
// image, which Windows would scale. The small ones are 32-bit bitmaps, which every reader takes; 256 pixels is
// stored as PNG, as Windows does itself.
int make_windows_icon(const QString& path) {
    // The entries, the count in the header and the offsets all follow this list, in this order.
    const std::vector<int> sizes{16, 24, 32, 48, 256};
    std::vector<QByteArray> entries;
    for (const int size : sizes) {
        const Picture icon{QStringLiteral("quillet"), {size, size}, [](QPainter& p, const QSize& s) {
                               draw_logo(p, QRectF(0, 0, s.width(), s.height()));
                           }};
        // The bitmaps hold plain colours beside their alpha, so the premultiplied form used for
        // painting is undone here.
        const QImage image = drawn(icon).convertToFormat(QImage::Format_ARGB32);
        QByteArray data;
        if (size == 256) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        } else {
            QDataStream out(&data, QIODevice::WriteOnly);
            // QDataStream writes big-endian unless told otherwise, and both the bitmap and the
            // icon file are little-endian. At 16 pixels an entry comes to 1128 bytes: 40 of
            // header, 1024 of colour and 64 of mask.
            out.setByteOrder(QDataStream::LittleEndian);
            // BITMAPINFOHEADER: the height counts the colour rows and the transparency mask's rows.
            out << quint32(40) << qint32(size) << qint32(2 * size) << quint16(1) << quint16(32) << quint32(0)
                << quint32(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
            // A positive height in the header means the rows are stored from the bottom up.
            for (int y = size - 1; y >= 0; --y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < size; ++x) {
                    out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
                        << quint8(qAlpha(row[x]));
                }
            }
            // The mask stays clear: the alpha channel says what is transparent. Its rows are padded to 4 bytes.
            data.append(QByteArray(((size + 31) / 32) * 4 * size, '\0'));
        }
        entries.push_back(data);
    }
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(sizes.size());
    // The images follow the 6-byte header and one 16-byte record for each size, so with five sizes
    // the first begins at 86. The next begins at 86 + 1128 = 1214.
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // A width or height of 0 stands for 256.
        const quint8 side = quint8(sizes[i] % 256);
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(entries[i].size())
            << offset;
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries) {
        // Raw, because streaming the QByteArray with << would put its length in front and shift
        // every offset.
        out.writeRawData(entry.constData(), entry.size());
    }
    QFile target(path);
    // The order matters: the directory has to exist before the file is opened, and the file has to
    // be open before it is written. The absolute path gives a directory even when only a file name
    // was passed.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(file) != file.size()) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Returns 0 when everything was written, 1 when a file could not be written and 2 for a wrong
// command line.
int main(int argc, char* argv[]) {
    // Drawing text needs the application object, so it comes before any picture. It also takes the
    // options Qt knows out of argc and argv, so the counts below see only what is left.
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--icons") {
        return make_icons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 3 && QByteArray(argv[1]) == "--windows-icon") {
        return make_windows_icon(QString::fromLocal8Bit(argv[2]));
    }
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_images OUTPUT_DIR | make_images --icons OUTPUT_DIR NAME"
                               " | make_images --windows-icon FILE.ico\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/bg/img\">\n");
    for (const Picture& picture : pictures()) {
        const QString file = picture.name + QStringLiteral(".png");
        const QImage image = drawn(picture);
        // 256 is the most an 8-bit indexed image can hold. The result is already Indexed8, so
        // save_png stores it as it is.
        if (!save_png(picture.own_palette ? in_own_palette(image, 256) : image, dir, file)) {
            return 1;
        }
        // The names are relative to the list, which is written to the same directory after the
        // last picture. With the prefix, close.png is reached as :/bg/img/close.png.
        qrc += QStringLiteral("    <file>%1</file>\n").arg(file);
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    QFile list(dir + QStringLiteral("/pictures.qrc"));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) || list.write(qrc.toUtf8()) < 0) {
        QTextStream(stderr) << "cannot write pictures.qrc\n";
        return 1;
    }
    return 0;
}
