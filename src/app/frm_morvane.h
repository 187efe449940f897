#pragma once
// The program's one window: every control the user sees, and the run state of the
// transfers it starts. It is the window side of UiPort.

#include "app/event_gate.h"
#include "core/build_settings.h"
#include "core/run_state.h"
#include "core/settings.h"
#include "core/ui_port.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace morvane {

class frmMorvane : public QWidget, public UiPort {
    Q_OBJECT
public:
    // Loads the window (brand, captions, profile presets, grid) before it is shown.
    // The program's folder serves the presets of the named profiles.
    explicit frmMorvane(const BuildSettings& build = compiledBuildSettings(), const Secrets& secrets = {},
                        const QString& programFolder = {}, QWidget* parent = nullptr);
    ~frmMorvane() override;

    RunState& state() { return state_; }

    // Messages go to the sink instead of a message box while one is set (tests).
    using MessageSink = std::function<void(const QString& text, MessageStyle style)>;
    void setMessageSink(MessageSink sink) { sink_ = std::move(sink); }
    // The clock that times the letting through of events (tests set their own).
    using EventClock = std::function<EventGate::Clock::time_point()>;
    void setEventClock(EventClock clock) { eventClock_ = std::move(clock); }

    // Twips to pixels of this window (15 twips a pixel).
    static int px(int twips);

    // UiPort
    TransferInputs readInputs() override;
    void setShopFilePath(const QString& text) override;
    void setProgressText(const QString& text) override;
    void setItemText(const QString& text) override;
    void letEventsThrough() override;
    void showMessage(const QString& text, MessageStyle style) override;
    void setBusyPointer(bool busy) override;
    void setUpdateEnabled(bool enabled) override;
    int gridRows() const override;
    void setGridRows(int rows) override;
    void setGridText(int row, int col, const QString& text) override;
    QString gridText(int row, int col) const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Load(const BuildSettings& build, const QString& programFolder);
    void InitDetailGrid();
    void cmdUpDate_Click();
    void showNewestTexts();

    RunState state_;
    MessageSink sink_;
    bool transferRunning_ = false;
    bool closeRequested_ = false;
    EventGate eventGate_;
    EventClock eventClock_ = [] { return EventGate::Clock::now(); };
    // The newest texts for the progress boxes, not yet in them.
    std::optional<QString> newestProgress_;
    std::optional<QString> newestItem_;

    // Grid column alignments as the grid keeps them: 1 = left and vertically
    // centred, 9 = general (numbers to the right, texts to the left).
    std::array<int, 8> colAlignment_{};

    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* lblBrandName = nullptr;
    QRadioButton* optAccess = nullptr;
    QLineEdit* txtDataZentavo = nullptr;
    QRadioButton* optSQL = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtServer = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtdbq = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtuid = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtpwd = nullptr;
    QCheckBox* chkCreateTable = nullptr;
    QCheckBox* chkLikelAt = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtPriceList = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtQTY = nullptr;
    QPushButton* cmdUpDate = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtPartNO = nullptr;
    QTableWidget* msgDetail = nullptr;
};

}  // namespace morvane
