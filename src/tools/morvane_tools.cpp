// morvane-tools: commands that the window offers no control for.
//
//   morvane-tools <command> --price-list <path> [--yes]
//   morvane-tools <command> --price-list <path> (--shop-file <path> | --sql --server <host>
//                 --database <name> --login <user> [--password-stdin])
//   morvane-tools delete-blank-part-numbers (--shop-file <path> | --sql ...)
//
// The preparation commands work inside a brand price-list file; two of them also
// read the shop's parts table. Each runs in one transaction on the file: a command
// that stops leaves the file as it was. While one runs it holds the file's lock
// (<price-list file>.lock), which a transfer also holds, so only one of them works
// on a file at a time. Commands that delete rows or overwrite values need --yes, or
// "yes" typed at the terminal.
//
// delete-blank-part-numbers removes the brand's parts whose number is empty, with
// their number and group rows, and sets the brand's part counter to the greatest
// PartID left.
//
// The shop database is opened exactly as a transfer opens it: the same connection
// strings, connection settings and password settings.
//
// Exit status: 0 done, 1 stopped (as printed), 2 wrong command line or not confirmed.

#include "core/build_settings.h"
#include "core/connections.h"
#include "core/detection.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/ui_port.h"
#include "identity/identity.h"
#include "prepare/prepare.h"
#include "text/mdu_value.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>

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

// ---- Progress as lines -------------------------------------------------------------

// Prints a progress text when its label, table or whole percent changes (the count
// still to do left aside), and the last one at the end.
class ProgressLines : public QuietUi {
public:
    void setProgressText(const QString& text) override
    {
        last_ = text;
        const QString key = withoutStillToDo(text);
        if (key != lastKey_ || !anyPrinted_) {
            print(text);
            lastKey_ = key;
        }
    }
    void showMessage(const QString& text, MessageStyle) override { print(text); }

    // The last text, when the line printed last was an earlier one.
    void finish()
    {
        if (!last_.isEmpty() && last_ != printed_)
            print(last_);
        out().flush();
    }

private:
    static QString withoutStillToDo(const QString& text)
    {
        static const QRegularExpression count(QStringLiteral("\\(-?\\d+\\)"));
        QRegularExpressionMatch lastMatch;
        for (auto it = count.globalMatch(text); it.hasNext();)
            lastMatch = it.next();
        if (!lastMatch.hasMatch())
            return text;
        return text.left(lastMatch.capturedStart()) + text.mid(lastMatch.capturedEnd());
    }
    void print(const QString& text)
    {
        out() << text << "\n";
        out().flush();
        printed_ = text;
        anyPrinted_ = true;
    }

    QString last_, lastKey_, printed_;
    bool anyPrinted_ = false;
};

// ---- The shop database -----------------------------------------------------------------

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
// message printed) when the command cannot run on it.
bool openShop(RunState& s, const QString& what)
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
        err() << what
              << " serves only databases whose parts tables are named by BrandID (Pta<BrandID>); this database is "
                 "version "
              << s.strVer << ". Nothing was changed.\n";
        return false;
    }
    s.lngBrandID = 0;
    FindBrandIDByVersion(s);
    if (s.lngBrandID == 0) {
        err() << messages::brandNotFound(s.strBrandName) << "\n";
        return false;
    }
    return true;
}

int deleteBlankPartNumbers(RunState& s)
{
    if (!openShop(s, QStringLiteral("The repair of parts with an empty number")))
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

// ---- The table of commands ------------------------------------------------------------

using Tool = void (*)(RunState&, prepare::PrepareState&);

struct Command {
    const char* name;
    Tool tool;         // nullptr: the shop repair
    bool destructive;  // deletes rows or overwrites values: needs confirming
    bool readsShop;    // opens the shop database as well
    const char* summary;
};

const Command kCommands[] = {
    {"build-price-list-chunks", prepare::BuildPriceListChunks, true, false,
     "Rebuild the chunk tables PriceList_<k> from the raw tables PriceNew_<n>"},
    {"clear-price-list-chunks", prepare::ClearPriceListChunks, true, false,
     "Empty every chunk table that PriceList_Count lists"},
    {"merge-new-prices-to-price-new", prepare::MergeNewPricesToPriceNew, true, false,
     "Bring the prices and new rows of PriceList_New into PriceNew_1"},
    {"merge-new-prices-to-chunks", prepare::MergeNewPricesToChunks, true, false,
     "Write the prices of PriceList_New into the chunk tables and add the rows they lack"},
    {"merge-ford-price-last", prepare::MergeFordPriceLast, true, false,
     "Merge the older lists PriceLast_<n> into PriceNew_1 under folded part numbers"},
    {"fix-kind-codes", prepare::FixKindCodes, false, false,
     "Give the Null kinds of PriceNew_1 the kind 0 and rewrite the kinds 0.00 and 1.00 as 0 and 1"},
    {"fix-kind-codes-all-tables", prepare::FixKindCodesAllTables, false, false,
     "Rewrite the kinds 0.00 and 1.00 as 0 and 1 in every raw table"},
    {"restore-blank-kinds", prepare::RestoreBlankKinds, false, true,
     "Fill the blank Kind and AKind_1 of the raw tables from the shop's parts table, or 0"},
    {"remove-short-part-numbers", prepare::RemoveShortPartNumbers, true, false,
     "Delete the raw rows whose part number has 9 characters or fewer; empty such replacement numbers"},
    {"strip-ford-part-numbers", prepare::StripFordPartNumbers, true, false,
     "Rewrite the part and replacement numbers of every raw table without blanks, / and -"},
    {"fill-honda-part-new", prepare::FillHondaPartNew, false, true,
     "Fill the empty PartNew of the raw tables with the shop's number of the part, or the row's own"},
    {"split-alt-number-lists", prepare::SplitAltNumberLists, true, false,
     "Spread a comma list in AltNO_1 over AltNO_1 to AltNO_5; empty the replacement kinds"},
    {"clean-first-alt-numbers", prepare::CleanFirstAltNumbers, true, false,
     "Replace every AltNO_1 of the raw tables that holds no comma list by its find key"},
    {"trim-price-new-kinds", prepare::TrimPriceNewKinds, true, false,
     "Cut the kind codes of every raw table to one character"},
    {"clear-question-mark-t-names", prepare::ClearQuestionMarkTNames, true, false,
     "Empty the Thai names ???? of PriceNew_1"},
    {"clear-dot-models", prepare::ClearDotModels, true, false, "Empty the models that are a lone . in PriceNew_1"},
    {"clear-latin-t-names", prepare::ClearLatinTNames, true, false,
     "Empty the Thai names of PriceNew_1 that begin with 2018 or a Latin capital other than Q, X, Z"},
    {"tidy-price-new-names", prepare::TidyPriceNewNames, true, false,
     "Fill the empty Thai names of PriceNew_1 from the English ones; delete rows without number or name"},
    {"clear-garbled-e-names", prepare::ClearGarbledENames, true, false,
     "Empty the garbled English names of PriceNew_1, then copy every English name into the Thai name"},
    {"copy-pad-e-names", prepare::CopyPadENames, true, false,
     "Give the names beginning PAD of PriceNew_O to the rows of PriceNew_1 with the same part number"},
    {"strip-star-from-e-names", prepare::StripStarFromENames, true, false,
     "Drop a trailing * from the English names of PriceNew_1, for every row of the part number"},
    {"delete-blank-part-numbers", nullptr, true, true,
     "Remove the brand's parts with an empty number from the shop database"},
};

const Command* findCommand(const QString& name)
{
    for (const Command& c : kCommands) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

QString commandList()
{
    QString text = QStringLiteral("Commands:\n");
    for (const Command& c : kCommands)
        text += QStringLiteral("  %1\n      %2\n").arg(QLatin1String(c.name), QLatin1String(c.summary));
    return text;
}

// "yes" typed at the terminal; never asked when standard input is not a terminal.
bool confirmed(const Command& c, const QString& file)
{
    if (!isatty(STDIN_FILENO))
        return false;
    err() << c.name << " changes " << file << ". Type yes to go on: ";
    err().flush();
    QTextStream in(stdin);
    in.setEncoding(QStringConverter::Utf8);
    return in.readLine().trimmed() == u"yes";
}

// What a user is told when the price-list file typed is not there: message B of
// the window, naming the path typed.
QString priceListPathNotFound(const QString& file)
{
    return QStringLiteral("ที่จัดเก็บข้อมูล  ") + file + QStringLiteral("  หาไม่พบ");
}

int runPreparation(RunState& s, const Command& c, const QString& file)
{
    // One tool or transfer at a time on a file.
    const QString lockPath = QFileInfo(file).canonicalFilePath() + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError)
            err() << "Another command or a transfer is working on " << file << ". Nothing was changed.\n";
        else
            err() << "The lock file " << lockPath << " cannot be created (is the folder read-only?). Nothing was "
                  << "changed.\n";
        return kStopped;
    }
    if (c.readsShop && !openShop(s, QLatin1String(c.name)))
        return kStopped;
    OpenPriceListConnection(s);

    ProgressLines lines;
    s.ui = &lines;
    prepare::PrepareState p;
    try {
        c.tool(s, p);
    } catch (const std::exception& e) {
        lines.finish();
        s.ui = nullptr;
        err() << "Stopped by an error: " << QString::fromUtf8(e.what()) << "\n";
        err() << "Nothing was changed in " << file << ".\n";
        return kStopped;
    }
    lines.finish();
    s.ui = nullptr;
    for (const QString& list : p.emptyCountLists)
        out() << list << " has no row: it lists no table, so nothing was done on the tables it would name.\n";
    out() << "Done: " << c.name << "\n";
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
    parser.setApplicationDescription(
        QStringLiteral("Preparation commands on a brand price-list file and maintenance commands on a Zentavo shop "
                       "database.\n\n") +
        commandList());
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."));
    const QCommandLineOption priceList(QStringLiteral("price-list"),
                                       QStringLiteral("The brand price-list file (txtPriceList)."),
                                       QStringLiteral("path"));
    const QCommandLineOption yes(QStringLiteral("yes"),
                                 QStringLiteral("Go on without asking: the command deletes rows or overwrites values."));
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
    parser.addOptions({priceList, yes, shopFile, sql, server, database, login, passwordStdin});
    // An unknown option or one without its value is a wrong command line like any other.
    const QString usage =
        QStringLiteral("Usage: morvane-tools <command> [options]; morvane-tools --help lists the commands.\n");
    if (!parser.parse(QCoreApplication::arguments())) {
        err() << parser.errorText() << "\n" << usage;
        return kUsage;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(kDone);

    const QString brand = compiledBuildSettings().brand;
    const QStringList args = parser.positionalArguments();
    const Command* command = args.size() == 1 ? findCommand(args.first()) : nullptr;
    if (!command) {
        if (args.size() == 1)
            err() << "Unknown command: " << args.first() << "\n" << commandList();
        err() << usage;
        return kUsage;
    }
    const bool preparation = command->tool != nullptr;
    if (command->readsShop && parser.isSet(sql) == parser.isSet(shopFile)) {
        err() << "Give either --shop-file or --sql.\n";
        return kUsage;
    }
    if (!command->readsShop && (parser.isSet(sql) || parser.isSet(shopFile))) {
        err() << command->name << " does not open the shop database.\n";
        return kUsage;
    }
    const QString file = trimBlanks(parser.value(priceList));
    if (preparation && file.isEmpty()) {
        err() << messages::priceListNotSet(brand) << "\n";
        return kUsage;
    }
    if (preparation && !isNormalFile(file)) {
        err() << priceListPathNotFound(file) << "\n";
        return kStopped;
    }
    // A destructive preparation command is confirmed before anything is opened.
    if (preparation && command->destructive && !parser.isSet(yes) && !confirmed(*command, file)) {
        err() << command->name << " was not confirmed (give --yes). Nothing was changed.\n";
        return kUsage;
    }

    RunState s;
    s.strBrandName = brand;
    try {
        s.secrets = loadSecrets();
    } catch (const SettingsError& e) {
        err() << e.message() << "\n";
        return kStopped;
    }
    s.inputs.optAccess = !parser.isSet(sql);
    s.inputs.priceListPath = file;
    if (parser.isSet(shopFile)) {
        s.inputs.shopFilePath = parser.value(shopFile);
    } else if (parser.isSet(sql)) {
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
        status = preparation ? runPreparation(s, *command, file) : deleteBlankPartNumbers(s);
    } catch (const std::exception& e) {
        err() << "Stopped by an error: " << QString::fromUtf8(e.what()) << "\n";
        status = kStopped;
    }
    try {
        s.rsData.close();
        s.rsFind.close();
        s.rsCheck.close();
        if (s.cnPriceList)
            s.cnPriceList->close();
        if (s.cnADO2)
            s.cnADO2->close();
    } catch (...) {
    }
    out().flush();
    err().flush();
    return status;
}
