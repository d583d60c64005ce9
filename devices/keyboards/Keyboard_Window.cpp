// Building and drawing the keyboard window from its family's tables.
#include "Keyboard_Window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace keyboards {

namespace {

// Turns a family's tRGB into a QColor with the same red, green and blue and full opacity.
QColor Colour(tRGB C) { return QColor(C.R, C.G, C.B); }

// Quarters of the key pitch to pixels, rounded.
int Pixels(const tKeyboard_Family& Family, int Quarters) {
    // Adding 2 before dividing by 4 rounds to the nearest pixel: with Trelby's pitch of 46, 6
    // quarters give (276 + 2) / 4 = 69 pixels, and 4 quarters give exactly 46.
    return (Quarters * Family.Pitch + 2) / 4;
}

QFont Small_Font(const QFont& Base, int Pixel_Size) {
    QFont Font = Base;
    Font.setPixelSize(Pixel_Size);
    return Font;
}

} // namespace

QRect TMain_Form::Key_Rectangle(const tKeyboard_Family& Family, const tKey_Definition& Key) {
    // Each edge is converted from its own quarter position rather than adding a converted width,
    // so a key starting where its neighbour ends shares that neighbour's pixel edge. This keeps
    // rounding from opening gaps or overlaps between keys.
    const int Left = Family.Left + Pixels(Family, Key.X);
    const int Right = Family.Left + Pixels(Family, Key.X + Key.Width);
    // The last row is clamped to Row_Top, so a key claiming more rows than the table has stops at
    // the bottom row.
    const size_t Last_Row = std::min<size_t>(Key.Row + Key.Rows - 1, Family.Row_Top.size() - 1);
    const int Top = Family.Row_Top[Key.Row];
    // The bottom is the last row's top plus one key height, so a key spanning two rows also covers
    // the gap between them. Trelby's space bar in row 4 runs from 194 to 238.
    const int Bottom = Family.Row_Top[Last_Row] + Family.Key_Height;
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

TMain_Form::TMain_Form(const tKeyboard_Family& Family, TClick_Handler On_Click)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), _Family(Family) {
    setObjectName("Main_Form");
    setWindowTitle(QString::fromUtf8(Family.Title));
    // The panel never takes keyboard focus, and keyPressEvent ignores any key that still reaches
    // it, so only clicks produce key events.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(Family.Width, Family.Height);

    const QColor Key_Colour = Colour(Family.Key_Colour);
    _Keys.reserve(Family.Keys.size());
    for (size_t I = 0; I < Family.Keys.size(); ++I) {
        const tKey_Definition& Key = Family.Keys[I];
        auto* Button = new TKey_Button(Key, Key_Colour, Family.Legend_Pixels, this);
        Button->setGeometry(Key_Rectangle(Family, Key));
        connect(Button, &QAbstractButton::clicked, this, [On_Click, I] { On_Click(I); });
        _Keys.push_back(Button);
    }

    const QFont Label_Font = Small_Font(font(), 10);
    for (const tLED_Definition& L : Family.LEDs) {
        auto* LED = new TLED(L, Colour(Family.LED_On), Colour(Family.LED_Off), this);
        LED->move(L.X, L.Y);
        _LEDs.push_back(LED);
        auto* Label = new QLabel(QString::fromUtf8(L.Label), this);
        Label->setFont(Label_Font);
        Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Each label is 80 pixels wide and centred on L.X + 8, starting 18 pixels below the LED's
        // top edge.
        Label->setGeometry(L.X + 8 - 40, L.Y + 18, 80, 14);
    }
    for (const tPanel_Label& T : Family.Labels) {
        // Centred over its key and free to reach half a key further on each side, where the
        // neighbours' short texts leave room.
        auto* Label = new QLabel(QString::fromUtf8(T.Text), this);
        Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // T.Width / 2 is integer division. For X 12 and Width 4, the label spans quarters 10 to
        // 18, half a key past each side.
        const int Left = Family.Left + Pixels(Family, T.X - T.Width / 2);
        const int Right = Family.Left + Pixels(Family, T.X + T.Width + T.Width / 2);
        // The size steps down from 9 until the text fits with 4 pixels to spare on each side. It
        // stops at 6 even if the text is still too wide.
        int Size = 9;
        while (Size > 6 && QFontMetrics(Small_Font(font(), Size)).horizontalAdvance(Label->text()) >
                               Right - Left - 8)
            --Size;
        Label->setFont(Small_Font(font(), Size));
        Label->setGeometry(Left, T.Y, Right - Left, 14);
    }
    // Families with no display leave _Display null, which Show_State checks before writing to it.
    if (Family.Display_Width > 0) {
        // Red text on gray, right-aligned: position 0 is the rightmost character.
        _Display = new QLabel(this);
        _Display->setObjectName("Setup_Display");
        _Display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        _Display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A fixed-width font keeps each character position the same width, so a count from the
        // right lands on the same spot.
        QFont Fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        Fixed.setPixelSize(16);
        _Display->setFont(Fixed);
        QPalette Palette = _Display->palette();
        Palette.setColor(QPalette::Window, QColor(160, 160, 160));
        Palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        _Display->setPalette(Palette);
        // Without autofill the label paints no background, and the gray Window colour set above
        // would not show.
        _Display->setAutoFillBackground(true);
        _Display->setGeometry(Family.Display_X, Family.Display_Y, Family.Display_W,
                              Family.Display_H);
    }
}

void TMain_Form::Show_State(const TKeyboard_Logic& Logic) {
    for (size_t I = 0; I < _Keys.size(); ++I)
        _Keys[I]->Set_Latched(Logic.Latched(I));
    for (size_t I = 0; I < _LEDs.size(); ++I)
        _LEDs[I]->Set_Lit(Logic.LED_Lit(I));
    // Latin-1 maps each byte of the display text to exactly one character.
    if (_Display != nullptr) _Display->setText(QString::fromLatin1(Logic.Display_Text()));
}

void TMain_Form::paintEvent(QPaintEvent*) {
    QPainter P(this);
    // The key buttons, LEDs and labels are child widgets and paint over this fill.
    P.fillRect(rect(), Colour(_Family.Panel_Colour));
}

void TMain_Form::closeEvent(QCloseEvent* Event) {
    // The component owns the window until Terminate: closing only hides it.
    Event->ignore();
    hide();
}

void TMain_Form::keyPressEvent(QKeyEvent* Event) { Event->ignore(); }

void TMain_Form::mousePressEvent(QMouseEvent* Event) {
    // The grab point is stored as an offset from the window's top-left corner. This is done only
    // while the panel is a top-level window.
    if (isWindow() && Event->button() == Qt::LeftButton)
        _Drag_Offset = Event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(Event);
}

void TMain_Form::mouseMoveEvent(QMouseEvent* Event) {
    // The offset keeps the same point under the cursor: with an offset of (30, 10) and the cursor
    // at (500, 300), the window moves to (470, 290).
    if (isWindow() && (Event->buttons() & Qt::LeftButton))
        move(Event->globalPosition().toPoint() - _Drag_Offset);
    // The base handler still runs, so default mouse handling is kept.
    QWidget::mouseMoveEvent(Event);
}

} // namespace keyboards
