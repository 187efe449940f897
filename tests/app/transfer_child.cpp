// One transfer run headless, as a click runs it, for the tests that kill it:
//
//   transfer_child <shop file> <price-list file> <kill at>
//
// With a kill number n above 0 the program kills itself (SIGKILL) when the transfer
// starts its n-th SQL statement. At the end it prints the number of statements the
// transfer started and the message it showed.

#include "app/transfer.h"
#include "core/ui_port.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

namespace {

long long killAt = 0;
long long started = 0;

int onStatement(unsigned, void*, void*, void*)
{
    if (++started == killAt)
        std::raise(SIGKILL);
    return 0;
}

int watchConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return SQLITE_OK;
}

class HeadlessUi : public morvane::QuietUi {
public:
    morvane::TransferInputs inputs;
    QString message;
    int rows = 30;

    morvane::TransferInputs readInputs() override { return inputs; }
    void setShopFilePath(const QString& text) override { inputs.shopFilePath = text; }
    void showMessage(const QString& text, morvane::MessageStyle) override { message = text; }
    int gridRows() const override { return rows; }
    void setGridRows(int r) override { rows = r; }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: transfer_child <shop file> <price-list file> <kill at>\n");
        return 2;
    }
    killAt = std::atoll(argv[3]);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection));

    HeadlessUi ui;
    ui.inputs.optAccess = true;
    ui.inputs.shopFilePath = QString::fromLocal8Bit(argv[1]);
    ui.inputs.priceListPath = QString::fromLocal8Bit(argv[2]);
    morvane::RunState s;
    s.ui = &ui;
    s.strBrandName = QStringLiteral("VADUDA");
    s.intUpdateNames = 1;
    morvane::ClickUpDate(s);
    std::printf("%lld\n%s\n", started, ui.message.toUtf8().constData());
    return 0;
}
