// morvane-tools: maintenance commands on a shop database that the window offers
// no control for. The shop database is opened exactly as a transfer opens it:
// the same connection strings, connection settings and password settings.
//
//   morvane-tools delete-blank-part-numbers --shop-file <path>
//   morvane-tools delete-blank-part-numbers --sql --server <host> --database <name> --login <user>
//                 [--password-stdin]
//
// delete-blank-part-numbers removes the brand's parts whose number is empty, with
// their number and group rows, and sets the brand's part counter to the greatest
// PartID left. Exit status: 0 done, 1 stopped (nothing or only part of the work
// done, as printed), 2 wrong command line.

#include "core/build_settings.h"
#include "core/connections.h"
#include "core/detection.h"
#include "core/messages.h"
#include "core/settings.h"
#include "identity/identity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <string>

using namespace morvane;

namespace {

constexpr int kDone = 0;
constexpr int kStopped = 1;
constexpr int kUsage = 2;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString ids(const std::vector<qint32>& list)
{
    QStringList parts;
    for (qint32 id : list)
        parts << QString::number(id);
    return parts.join(QStringLiteral(", "));
}

void printRemoved(const BlankNumberRepair& report, const QString& b)
{
    for (qint32 id : report.removedPartIds)
        out() << "Removed part " << id << " from Pta" << b << " with its rows of Alt" << b << " and AltG" << b
              << "\n";
}

// Opens the shop database and finds the brand as a transfer does; false (with a
// message printed) when the repair cannot run on it.
bool openShop(RunState& s)
{
    if (s.inputs.optAccess) {
        const QString problem = ShopFilePathMessage(s.inputs.shopFilePath);
        if (!problem.isEmpty()) {
            err() << problem << "\n";
            return false;
        }
    }
    OpenShopConnection(s);
    if (CheckVersion(s) == 0) {
        err() << messages::wrongVersion() << "\n";
        return false;
    }
    if (s.brandCodeScheme()) {
        err() << "The repair of parts with an empty number serves only databases whose parts tables are named "
                 "by BrandID (Pta<BrandID>); this database is version "
              << s.strVer << ". Nothing was changed.\n";
        return false;
    }
    FindBrandIDByVersion(s);
    if (s.lngBrandID == 0) {
        err() << messages::brandNotFound(s.strBrandName) << "\n";
        return false;
    }
    return true;
}

int deleteBlankPartNumbers(RunState& s)
{
    if (!openShop(s))
        return kStopped;
    const QString b = QString::number(s.lngBrandID);
    out() << "Shop database version " << s.strVer << ", brand " << s.strBrandName << " (BrandID " << b << ")\n";

    BlankNumberRepair report;
    try {
        DeleteBlankPartNumbers(s, &report);
    } catch (const std::exception& e) {
        printRemoved(report, b);
        err() << "Stopped by an error: " << QString::fromUtf8(e.what()) << "\n";
        switch (report.failedStep) {
        case RepairStep::RemovingPart:
            err() << "The removal of part " << report.partInHand << " failed: part " << report.partInHand
                  << " keeps all its rows.\n";
            break;
        case RepairStep::SettingCounter:
            err() << "The update of the counter Pta" << b << " failed.\n";
            break;
        case RepairStep::FindingParts:
        case RepairStep::None:
            err() << "Reading the parts with an empty number failed.\n";
            break;
        }
        err() << "Parts removed before the error: "
              << (report.removedPartIds.empty() ? QStringLiteral("none") : ids(report.removedPartIds))
              << ". The counter Pta" << b << " was not changed.\n";
        return kStopped;
    }
    printRemoved(report, b);
    out() << "Parts removed: " << report.removedPartIds.size() << "\n";
    if (report.counterSet)
        out() << "Counter Pta" << b << " set to " << report.greatestPartId << "\n";
    else
        out() << "Pta" << b << " holds no part: counter Pta" << b << " left as it was\n";
    return kDone;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The same name as the window, so the same settings file is read.
    QCoreApplication::setApplicationName(QStringLiteral("Morvane"));
    out().setEncoding(QStringConverter::Utf8);
    err().setEncoding(QStringConverter::Utf8);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Maintenance commands on a Zentavo shop database."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("delete-blank-part-numbers"));
    const QCommandLineOption shopFile(QStringLiteral("shop-file"),
                                      QStringLiteral("The shop's Access file (the Access option)."),
                                      QStringLiteral("path"));
    const QCommandLineOption sql(QStringLiteral("sql"), QStringLiteral("Use the SQL Server option."));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("SQL Server (txtServer)."),
                                    QStringLiteral("host"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database (txtdbq)."),
                                      QStringLiteral("name"));
    const QCommandLineOption login(QStringLiteral("login"), QStringLiteral("Login (txtuid)."),
                                   QStringLiteral("user"));
    const QCommandLineOption passwordStdin(
        QStringLiteral("password-stdin"),
        QStringLiteral("Read the SQL Server password (txtpwd) from the first line of standard input."));
    parser.addOptions({shopFile, sql, server, database, login, passwordStdin});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || args.first() != u"delete-blank-part-numbers") {
        err() << "Usage: morvane-tools delete-blank-part-numbers (--shop-file <path> | --sql --server <host> "
                 "--database <name> --login <user> [--password-stdin])\n";
        return kUsage;
    }
    if (parser.isSet(sql) == parser.isSet(shopFile)) {
        err() << "Give either --shop-file or --sql.\n";
        return kUsage;
    }

    RunState s;
    s.strBrandName = compiledBuildSettings().brand;
    try {
        s.secrets = loadSecrets();
    } catch (const SettingsError& e) {
        err() << e.message() << "\n";
        return kStopped;
    }
    s.inputs.optAccess = parser.isSet(shopFile);
    if (s.inputs.optAccess) {
        s.inputs.shopFilePath = parser.value(shopFile);
    } else {
        s.inputs.server = parser.value(server);
        s.inputs.database = parser.value(database);
        s.inputs.login = parser.value(login);
        if (parser.isSet(passwordStdin)) {
            QTextStream in(stdin);
            in.setEncoding(QStringConverter::Utf8);
            s.inputs.password = in.readLine();
        }
    }

    int status;
    try {
        status = deleteBlankPartNumbers(s);
    } catch (const std::exception& e) {
        err() << "Stopped by an error: " << QString::fromUtf8(e.what()) << "\n";
        status = kStopped;
    }
    try {
        s.rsData.close();
        s.rsFind.close();
        if (s.cnADO2)
            s.cnADO2->close();
    } catch (...) {
    }
    out().flush();
    err().flush();
    return status;
}
