#pragma once
// A screenless window that answers every call and records nothing: a test's own
// window derives from it and overrides only what it looks at.

#include "core/ui_port.h"

namespace morvane::test {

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

}  // namespace morvane::test
