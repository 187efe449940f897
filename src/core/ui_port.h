#pragma once
// What the transfer needs of the window. The window is one implementation;
// tests drive the transfer through another, without a screen.

#include <QString>

namespace morvane {

enum class MessageStyle {
    Plain = 0,      // no icon
    Question = 32,  // question-mark icon
    Warning = 48,   // exclamation icon
};

// The window's boxes and options as they stand when a transfer starts.
struct TransferInputs {
    bool optAccess = true;   // false: optSQL
    QString priceListPath;   // txtPriceList, as typed
    QString shopFilePath;    // txtDataZentavo, as typed
    QString server;          // txtServer
    QString database;        // txtdbq
    QString login;           // txtuid
    QString password;        // txtpwd
    bool createTable = false;  // chkCreateTable ticked (value 1)
    bool reorganise = false;   // chkLikelAt ticked (value 1)
};

class UiPort {
public:
    virtual ~UiPort() = default;

    virtual TransferInputs readInputs() = 0;
    // Empties or sets the shop-file box (the SQL option empties it).
    virtual void setShopFilePath(const QString& text) = 0;

    virtual void setProgressText(const QString& text) = 0;  // txtQTY
    virtual void setItemText(const QString& text) = 0;      // txtPartNO
    // Lets pending window events through so the window repaints.
    virtual void letEventsThrough() = 0;
    // A message box with the application's title and an OK button.
    virtual void showMessage(const QString& text, MessageStyle style) = 0;
    // Busy: hourglass pointer and the UpDate button disabled; idle: the reverse.
    virtual void setBusyPointer(bool busy) = 0;
    virtual void setUpdateEnabled(bool enabled) = 0;

    // The change-report grid msgDetail (row 0 is the header).
    virtual int gridRows() const = 0;
    virtual void setGridRows(int rows) = 0;
    virtual void setGridText(int row, int col, const QString& text) = 0;
    virtual QString gridText(int row, int col) const = 0;
};

// A screenless window that answers every call and shows nothing: a window that
// looks at only some calls derives from it and overrides those.
class QuietUi : public UiPort {
public:
    TransferInputs readInputs() override { return {}; }
    void setShopFilePath(const QString&) override {}
    void setProgressText(const QString&) override {}
    void setItemText(const QString&) override {}
    void letEventsThrough() override {}
    void showMessage(const QString&, MessageStyle) override {}
    void setBusyPointer(bool) override {}
    void setUpdateEnabled(bool) override {}
    int gridRows() const override { return 0; }
    void setGridRows(int) override {}
    void setGridText(int, int, const QString&) override {}
    QString gridText(int, int) const override { return {}; }
};

}  // namespace morvane
