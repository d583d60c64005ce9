// The windows of an assembly: "Assembly status" (the counts and the file while the source is
// read, Abort, then Close) and "Errors" (one entry per message; a double click asks for the
// entry's line). Both are made once and reused; they only show and forward.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/core/Assembly_Commands.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TAssembly_Statistics final : public QDialog, public TAssembly_Progress {
    Q_OBJECT
public:
    explicit TAssembly_Statistics(QWidget* Parent = nullptr);

    // A run starts: Aborted cleared, "Abort" on the button, labels afresh, the window shown
    // application-modal (only it takes input until the command ends).
    void Begin();
    // The code and data labels as plain numbers.
    void Show_Totals(int64_t Code, int64_t Data);
    // "Close" on the button; returns once the window is closed.
    void Wait_For_Close();

    // TAssembly_Progress
    bool Abort_Requested() const override { return Aborted; }
    void Show_Progress(const std::string& Data, const std::string& Code,
                       const std::string& Warnings, const std::string& Errors,
                       const std::string& File) override;

    QLabel* Data_Label = nullptr;
    QLabel* Code_Label = nullptr;
    QLabel* Warnings_Label = nullptr;
    QLabel* Errors_Label = nullptr;
    QLabel* Filename = nullptr;
    QPushButton* Abort_Button = nullptr;
    bool Aborted = false;

public slots:
    // Escape or the window's close box while the source is read ask to abort; afterwards
    // they close the window.
    void reject() override;

private:
    void Abort_ButtonClick();
    bool Running() const;
};

class TError_Dialog final : public QDialog {
    Q_OBJECT
public:
    explicit TError_Dialog(QWidget* Parent = nullptr);

    // The entries of Status replace the list.
    void Fill(const TVUX_Assembler_Status& Status);

    QListWidget* List_Box = nullptr;
    QPushButton* Close_Button = nullptr;
    std::vector<std::string> Filenames; // parallel to the list box
    std::vector<int32_t> Lines;
    // A double click (or Enter) on an entry: its file name and line.
    std::function<void(const std::string& File, int32_t Line)> On_Select;

protected:
    // A double click on the list's entries.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void List_BoxDblClick(QListWidgetItem* Item);
};

// Both windows, as the assembly commands use them.
class TAssembly_Window_Pair final : public TAssembly_Windows {
public:
    TAssembly_Window_Pair(TAssembly_Statistics& Statistics, TError_Dialog& Errors)
        : _Statistics(Statistics), _Errors(Errors) {}

    void Begin() override { _Statistics.Begin(); }
    void Show_Totals(int64_t Code, int64_t Data) override { _Statistics.Show_Totals(Code, Data); }
    void Wait_For_Close() override { _Statistics.Wait_For_Close(); }
    void Show_Errors(const TVUX_Assembler_Status& Status) override;
    bool Abort_Requested() const override { return _Statistics.Abort_Requested(); }
    void Show_Progress(const std::string& Data, const std::string& Code,
                       const std::string& Warnings, const std::string& Errors,
                       const std::string& File) override {
        _Statistics.Show_Progress(Data, Code, Warnings, Errors, File);
    }

private:
    TAssembly_Statistics& _Statistics;
    TError_Dialog& _Errors;
};
