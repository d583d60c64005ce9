// A page of the main window's page control: an editor page (Editor set), the "Disassembly"
// page, or a page embedding a component's window (UI set).
#pragma once
#include <QWidget>

class TComponent;
class TEditor_Window;

class TVUX_TabSheet final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    TEditor_Window* Editor = nullptr;
    bool Disassembly = false;
    TComponent* UI = nullptr;
};
