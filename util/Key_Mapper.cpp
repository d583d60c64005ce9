// The key mapper and its dialog. Every operation catches: nothing leaves it as an exception.
// The dialog is made for each Query and gone when Query returns, so no widget of this library
// outlives the application or a caller that unloads it.
#include "util/Key_Mapper.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

// Compares only ASCII letters without regard to case; other bytes must match exactly. B is checked
// for its terminator before each compare, so it is never read past its end: "Ctrl" against "CTRL"
// is true, against "CtrlX" false (B[4] is left over), against "Ct" false.
bool Same_Name(const std::string& A, const char* B) {
    size_t I = 0;
    for (; I < A.size(); ++I) {
        const char X = A[I], Y = B[I];
        if (Y == '\0') return false;
        auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; };
        if (Lower(X) != Lower(Y)) return false;
    }
    return B[I] == '\0';
}

} // namespace

// Example: 5 keys, W 60, Combo_Height 24, scroll bar 16, panel 40 give Combo_Width 78, Right_X
// max(180, 154) = 180, and a switch at index 2. Rows are (8,8) and (8,36), then (180,8), (180,36)
// and (180,64). Y ends at 92, so the height is 80 + 92 = 172 and the width is 180 + 60 + 78 + 4 =
// 322.
TKey_Mapper_Layout Lay_Out_Key_Mapper(size_t Keys, int32_t W, int32_t Combo_Height,
                                      int32_t Scroll_Bar_Width, int32_t Panel_Height) {
    TKey_Mapper_Layout Layout;
    constexpr int32_t Margin = 8, Row_Gap = 4;
    Layout.Combo_Width = W + Scroll_Bar_Width + 2;
    // The right column starts at 3 W, or further right when the left column's drop-downs
    // would reach into it (short key names).
    const int32_t Right_X = std::max(3 * W, Margin + W + Layout.Combo_Width + Margin);
    const size_t Switch_At = Keys / 2;
    int32_t X = Margin, Y = Margin;
    for (size_t I = 0; I < Keys; ++I) {
        // With one key, Switch_At is 0; the I != 0 test keeps that single row in the left column.
        if (I == Switch_At && I != 0) {
            X = Right_X;
            Y = Margin;
        }
        Layout.Rows.push_back({X, Y});
        Y += Combo_Height + Row_Gap;
    }
    Layout.Client_Height = 2 * Panel_Height + Y;
    Layout.Client_Width = X + W + Layout.Combo_Width + 4;
    return Layout;
}

// Linear search; the first case-insensitive match wins.
int TKey_Mapper::Find(const std::vector<std::string>& Names, const char* Name) {
    if (Name == nullptr) return -1;
    for (size_t I = 0; I < Names.size(); ++I)
        if (Same_Name(Names[I], Name)) return int(I);
    return -1;
}

// A name differing only in case from an existing key is dropped. If the _Mappings emplace throws
// after _Keys grew, the resize in the handler adds the missing empty mapping.
void TKey_Mapper::Add_Key(const char* Name) {
    try {
        if (Name == nullptr || Find(_Keys, Name) >= 0) return;
        _Keys.emplace_back(Name);
        _Mappings.emplace_back();
    } catch (...) {
        _Mappings.resize(_Keys.size()); // keep the lists aligned
    }
}

void TKey_Mapper::Add_Mapping(const char* Name) {
    try {
        if (Name != nullptr && Find(_Choices, Name) < 0) _Choices.emplace_back(Name);
    } catch (...) {
    }
}

void TKey_Mapper::Clear_Keys(bool Mappings_Only) {
    if (Mappings_Only) {
        for (std::string& M : _Mappings)
            M.clear();
    } else {
        _Keys.clear();
        _Mappings.clear();
    }
}

void TKey_Mapper::Clear_Mappings() { _Choices.clear(); }

// The copy into _Text keeps the returned pointer valid through later Set_Mapping or Clear_Keys
// calls. An unmapped key gives "", while an unknown key gives null.
const char* TKey_Mapper::Mapping(const char* Key) {
    try {
        const int I = Find(_Keys, Key);
        if (I < 0) return nullptr;
        _Text = _Mappings[size_t(I)];
        return _Text.c_str();
    } catch (...) {
        return nullptr;
    }
}

void TKey_Mapper::Set_Mapping(const char* Key, const char* Value) {
    try {
        const int I = Find(_Keys, Key);
        // A null Value unmaps the key, the same as "".
        if (I >= 0) _Mappings[size_t(I)] = Value != nullptr ? Value : "";
    } catch (...) {
    }
}

bool TKey_Mapper::Query() {
    try {
        if (_Keys.empty() || _Choices.empty()) return false;
        // Gives false, showing nothing, when there is no application instance or it is only a
        // QCoreApplication.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;

        QDialog Dialog;
        Dialog.setWindowTitle(QStringLiteral("Key mappings"));
        // The panel and its buttons are children of the stack dialog, so Qt deletes them when
        // Query returns.
        auto* Panel = new QWidget(&Dialog);
        Panel->setObjectName(QStringLiteral("Button_Panel"));
        auto* Buttons = new QHBoxLayout(Panel);
        Buttons->addStretch();
        auto* OK = new QPushButton(QStringLiteral("OK"), Panel);
        auto* Cancel = new QPushButton(QStringLiteral("Cancel"), Panel);
        OK->setDefault(true);
        Buttons->addWidget(OK);
        Buttons->addWidget(Cancel);
        QObject::connect(OK, &QPushButton::clicked, &Dialog, &QDialog::accept);
        QObject::connect(Cancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
        const int32_t Panel_Height = Panel->sizeHint().height();

        const QFontMetrics Metrics(Dialog.font());
        int32_t W = 0;
        for (const std::string& Key : _Keys)
            W = std::max<int32_t>(W, Metrics.horizontalAdvance(QString::fromStdString(Key + ":")));
        W += 4;
        // A throw-away drop-down, used only to read the platform's height for one.
        QComboBox Probe;
        const int32_t Combo_Height = Probe.sizeHint().height();
        const int32_t Scroll_Bar = Dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const TKey_Mapper_Layout Layout =
            Lay_Out_Key_Mapper(_Keys.size(), W, Combo_Height, Scroll_Bar, Panel_Height);

        std::vector<QComboBox*> Combos;
        for (size_t I = 0; I < _Keys.size(); ++I) {
            const QString Key = QString::fromStdString(_Keys[I]);
            auto* Label = new QLabel(Key + QLatin1Char(':'), &Dialog);
            Label->move(Layout.Rows[I].X, Layout.Rows[I].Y + 4);
            Label->adjustSize();
            auto* Combo = new QComboBox(&Dialog);
            Combo->setObjectName(Key);
            Combo->setEditable(false);
            // The blank entry unmaps a key; a mapping set outside the choices stays on offer,
            // so pressing OK never loses it.
            Combo->addItem(QString());
            for (const std::string& Choice : _Choices)
                Combo->addItem(QString::fromStdString(Choice));
            const std::string& Current = _Mappings[I];
            // Item 0 is the blank, so a choice's item index is its choice index + 1. With choices
            // {"A","B"}, "b" selects item 2, and OK stores "B". "Z" is not found, so Find gives
            // -1, Selected becomes 0, and "Z" is appended as item 3.
            int Selected = Current.empty() ? 0 : Find(_Choices, Current.c_str()) + 1;
            if (Selected == 0 && !Current.empty()) {
                Combo->addItem(QString::fromStdString(Current));
                Selected = Combo->count() - 1;
            }
            Combo->setCurrentIndex(Selected);
            Combo->setGeometry(Layout.Rows[I].X + W, Layout.Rows[I].Y, Layout.Combo_Width,
                               Combo_Height);
            Combos.push_back(Combo);
        }
        Dialog.setFixedSize(Layout.Client_Width, Layout.Client_Height);
        // The panel sits along the bottom of the client area, below the last row.
        Panel->setGeometry(0, Layout.Client_Height - Panel_Height, Layout.Client_Width,
                           Panel_Height);

        // Cancel or closing the dialog leaves every mapping as it was.
        if (Dialog.exec() != QDialog::Accepted) return false;
        for (size_t I = 0; I < Combos.size() && I < _Mappings.size(); ++I)
            _Mappings[I] = Combos[I]->currentText().toStdString();
        return true;
    } catch (...) {
        return false;
    }
}

// The mapper must have come from new, as Get_Key_Mapper makes it, and must not be used afterwards.
void TKey_Mapper::Terminate() { delete this; }
