/*
 * Builds the window's controls, presets them from the build's brand and site profile, and serves
 * as the screen side of a running transfer. A click on UpDate hands state_ to ClickUpDate, and
 * state_.ui leads back to this window. Texts reported meanwhile wait in newestProgress_ and
 * newestItem_ until showNewestTexts writes them. Closing the window during a transfer sets
 * closeRequested_, which letEventsThrough turns into a TransferCancelled exception. Grid calls
 * count the header as row 0, so their row numbers run one ahead of the table's own.
 */
#include "app/frm_morvane.h"

#include "app/transfer.h"
#include "text/mdu_value.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace morvane {

namespace {

constexpr int kTwipsPerPixel = 15;
const QColor kBlack(0, 0, 0);
// &H00FFC0C0& (blue 255, green 192, red 192)
const QColor kLightBlue(192, 192, 255);

constexpr int kGridCols = 8;
constexpr int kGridRows = 30;  // the header row included
constexpr int kAlignLeftCenter = 1;
constexpr int kAlignGeneral = 9;

// The window's font family: the designed one where it exists, else one that
// writes Thai.
QString fontFamily()
{
    // Worked out once, at the first call, and kept. That call needs a running QApplication, since
    // the font database and the application font depend on it.
    static const QString family = [] {
        const QString designed = QStringLiteral("MS Sans Serif");
        if (QFontDatabase::families().contains(designed))
            return designed;
        // The names are tried in order and must be among the families that support Thai. If none
        // is, the first Thai family serves, and without one the application's own font.
        const QStringList thai = QFontDatabase::families(QFontDatabase::Thai);
        for (const char* name : {"Microsoft Sans Serif", "Tahoma", "Leelawadee UI", "Loma", "Garuda",
                                 "Noto Sans Thai", "Waree", "Norasi"}) {
            if (thai.contains(QLatin1String(name)))
                return QString::fromLatin1(name);
        }
        return thai.isEmpty() ? QApplication::font().family() : thai.first();
    }();
    return family;
}

QFont windowFont(double points, bool bold)
{
    QFont font(fontFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void fillBackground(QWidget* w, const QColor& colour)
{
    // A plain child widget lets its parent show through, so the colour in the palette would not
    // appear without the automatic fill.
    w->setAutoFillBackground(true);
    w->setBackgroundRole(QPalette::Window);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

template <typename W>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    // The parent owns the new widget and deletes it. Position and size are given in twips, and
    // each is rounded to pixels on its own.
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(frmMorvane::px(left), frmMorvane::px(top), frmMorvane::px(width), frmMorvane::px(height));
    return w;
}

// Masks a password box with "*".
class PasswordMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool looksNumeric(const QString& text)
{
    bool ok = false;
    trimBlanks(text).toDouble(&ok);
    return ok;
}

}  // namespace

frmMorvane::frmMorvane(const BuildSettings& build, const Secrets& secrets, const QString& programFolder,
                       QWidget* parent)
    : QWidget(parent)
{
    // The order matters: Load writes into the controls that buildControls creates, so the pointers
    // must be set by then.
    state_.ui = this;
    state_.secrets = secrets;
    buildControls();
    Load(build, programFolder);
}

frmMorvane::~frmMorvane()
{
    // The members are destroyed after this body, so state_ no longer points at the window while it
    // is being torn down.
    state_.ui = nullptr;
}

int frmMorvane::px(int twips)
{
    // Half a pixel is added before the whole-number division, which rounds to the nearest pixel:
    // 375 twips give 382 / 15 = 25, 8 twips give 1 and 7 twips give 0.
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

void frmMorvane::buildControls()
{
    setObjectName(QStringLiteral("frmMorvane"));
    setFixedSize(px(15120), px(10395));
    fillBackground(this, kBlack);

    const QFont textFont = windowFont(12, false);
    const QFont labelFont = windowFont(12, true);
    const QFont optionFont = windowFont(14.25, false);

    // Later siblings are stacked above earlier ones, so a shape must be created before the
    // controls that lie on it, or it would cover them.
    const auto shape = [&](const char* name, int l, int t, int w, int h) {
        auto* s = place<QFrame>(this, name, l, t, w, h);
        s->setFrameShape(QFrame::NoFrame);
        fillBackground(s, kLightBlue);
        return s;
    };
    const auto label = [&](const char* name, int l, int t, int w, int h, const QString& caption) {
        auto* lb = place<QLabel>(this, name, l, t, w, h);
        lb->setTextFormat(Qt::PlainText);
        lb->setText(caption);
        lb->setFont(labelFont);
        lb->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return lb;
    };
    const auto textBox = [&](const char* name, int l, int t, int w, int h) {
        auto* tb = place<QLineEdit>(this, name, l, t, w, h);
        tb->setFont(textFont);
        return tb;
    };
    const auto option = [&](const char* name, int l, int t, int w, int h, const QString& caption) {
        auto* o = place<QRadioButton>(this, name, l, t, w, h);
        o->setText(caption);
        o->setFont(optionFont);
        fillBackground(o, kLightBlue);
        return o;
    };
    const auto checkBox = [&](const char* name, int l, int t, int w, int h, const QString& caption) {
        auto* c = place<QCheckBox>(this, name, l, t, w, h);
        c->setText(caption);
        c->setFont(labelFont);
        fillBackground(c, kLightBlue);
        return c;
    };

    Shape1 = shape("Shape1", 120, 120, 14895, 810);
    lblBrandName = label("lblBrandName", 240, 330, 14655, 495, QStringLiteral("Quorwel UD"));
    lblBrandName->setFont(windowFont(18, false));
    lblBrandName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Shape2 = shape("Shape2", 120, 960, 14895, 3675);
    optAccess = option("optAccess", 240, 1080, 4215, 375, QStringLiteral("ข้อมูล Access ที่จัดเก็บ Zentavo"));
    // Radio buttons with the same parent exclude each other, so this is the starting choice until
    // Load or the user checks optSQL.
    optAccess->setChecked(true);
    txtDataZentavo = textBox("txtDataZentavo", 4560, 1080, 10215, 375);
    optSQL = option("optSQL", 240, 1560, 1695, 375, QStringLiteral("ข้อมูล SQL"));
    Label4 = label("Label4", 2880, 1560, 1575, 375, QStringLiteral("Server Name"));
    txtServer = textBox("txtServer", 4560, 1560, 3375, 360);
    Label1 = label("Label1", 2520, 1920, 1935, 375, QStringLiteral("Autherntication"));
    txtdbq = textBox("txtdbq", 4560, 1920, 3375, 360);
    Label8 = label("Label8", 3720, 2280, 735, 375, QStringLiteral("Login"));
    txtuid = textBox("txtuid", 4560, 2280, 1815, 360);
    Label7 = label("Label7", 3120, 2640, 1335, 375, QStringLiteral("Password"));
    txtpwd = textBox("txtpwd", 4560, 2640, 1815, 360);
    txtpwd->setEchoMode(QLineEdit::Password);
    auto* mask = new PasswordMaskStyle;
    // setStyle does not take ownership of the style. As a child of the box, it is deleted along
    // with it.
    mask->setParent(txtpwd);
    txtpwd->setStyle(mask);
    chkCreateTable = checkBox("chkCreateTable", 8040, 1560, 4695, 375, QStringLiteral("สร้างฐานข้อมูล PriceList ใหม่"));
    chkLikelAt = checkBox("chkLikelAt", 8040, 1920, 6735, 375, QStringLiteral("จัดระเบียบเบอร์แทน  UD"));
    Label5 = label("Label5", 1920, 3120, 2535, 375, QStringLiteral("ที่จัดเก็บข้อมูลPriceList"));
    txtPriceList = textBox("txtPriceList", 4560, 3120, 10215, 375);
    Label2 = label("Label2", 2520, 3720, 1935, 375, QStringLiteral("ลำดับการทำงาน"));
    txtQTY = textBox("txtQTY", 4560, 3720, 9255, 375);
    txtQTY->setReadOnly(true);
    cmdUpDate = place<QPushButton>(this, "cmdUpDate", 13920, 3720, 855, 735);
    cmdUpDate->setText(QStringLiteral("UpDate"));
    connect(cmdUpDate, &QPushButton::clicked, this, &frmMorvane::cmdUpDate_Click);
    Label3 = label("Label3", 3120, 4080, 1335, 375, QStringLiteral("เบอร์อะไหล่"));
    txtPartNO = textBox("txtPartNO", 4560, 4080, 9255, 360);
    txtPartNO->setReadOnly(true);

    msgDetail = place<QTableWidget>(this, "msgDetail", 120, 4680, 14895, 5610);
    // Row 0 of the grid is the table's header row; column 0 is an ordinary column
    // kept out of sight.
    msgDetail->verticalHeader()->hide();
    // Column 0 is 1 twip wide, which px turns into 0 pixels, so the header must allow sections of
    // no width.
    msgDetail->horizontalHeader()->setMinimumSectionSize(0);
    msgDetail->horizontalHeader()->setSectionsClickable(false);
    msgDetail->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    msgDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgDetail->setWordWrap(false);

    setCursor(Qt::ArrowCursor);
}

void frmMorvane::Load(const BuildSettings& build, const QString& programFolder)
{
    state_.intUpdateNames = 1;
    QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // inFolder adds its own separator, so trailing ones are cut here. The size check keeps a
    // folder that is a single "/" from becoming empty.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    const auto inFolder = [&](const QString& fileName) {
        return QDir::toNativeSeparators(folder + u'/' + fileName);
    };

    state_.strBrandName = build.brand;
    const QString& brand = state_.strBrandName;
    const QString title = QStringLiteral("Quorwel ") + brand + QStringLiteral("  ") + build.releaseDateText;
    setWindowTitle(title);
    lblBrandName->setText(title);
    chkLikelAt->setText(QStringLiteral("จัดระเบียบเบอร์แทน  ") + brand);
    // Stays 0 except for the profile WODU with brand VADUDA or TOYOTA, which sets it to 1 below.
    state_.intTryFoldedNo = 0;

    const QString stem = brand == u"ISUZU (ใหม่)" ? QStringLiteral("PriceList_ISUZU_New")
                                                : QStringLiteral("PriceList_") + brand;
    const QString& profile = build.siteProfile;
    // These profiles work on an SQL server and keep the price list in the program's folder. With
    // brand TOYOTA, WIXE gets PriceList_TOYOTA_1.mdb and the other two PriceList_TOYOTA.mdb.
    if (profile == u"QOM_New" || profile == u"WODU" || profile == u"WIXE") {
        const bool wixe = profile == u"WIXE";
        optSQL->setChecked(true);  // the options are exclusive: optAccess is cleared
        txtDataZentavo->setText(QString());
        txtServer->setText(wixe ? build.profileServerName : build.defaultServerHost);
        txtdbq->setText(profile);
        txtuid->setText(QStringLiteral("sa"));
        txtpwd->setText(wixe ? state_.secrets.profileSqlPassword2 : state_.secrets.profileSqlPassword);
        txtPriceList->setText(inFolder(stem + (wixe ? QStringLiteral("_1") : QString()) + QStringLiteral(".mdb")));
        if (profile == u"WODU" && (brand == u"VADUDA" || brand == u"TOYOTA"))
            state_.intTryFoldedNo = 1;
    } else {
        // Any other profile, an empty one included, keeps the Access option that buildControls
        // checked, and the server boxes stay empty.
        txtDataZentavo->setText(QStringLiteral("E:\\DataZentavo\\Zentavo.accdb"));
        txtServer->setText(QString());
        txtdbq->setText(QString());
        txtuid->setText(QString());
        txtpwd->setText(QString());
        txtPriceList->setText(QStringLiteral("E:\\DataZentavo\\") + stem + QStringLiteral(".mdb"));
    }

    InitDetailGrid();
}

void frmMorvane::InitDetailGrid()
{
    // This also removes the header items, which the last loop of this method sets again.
    msgDetail->clear();
    msgDetail->setColumnCount(kGridCols);
    msgDetail->setRowCount(kGridRows - 1);
    colAlignment_ = {kAlignGeneral, kAlignLeftCenter, kAlignLeftCenter, kAlignLeftCenter,
                     kAlignLeftCenter, kAlignLeftCenter, kAlignGeneral, kAlignGeneral};
    // Column 4 takes what the others leave. The grid is 993 pixels or 14895 twips wide, so it gets
    // 14895 - 9890 = 5005 twips, 334 pixels. All columns together take 14506 twips, leaving 389
    // unused at the right.
    const int gridWidthTwips = msgDetail->width() * kTwipsPerPixel;
    const std::array<int, kGridCols> widths{1, 1200, 1200, 2700, gridWidthTwips - 9890, 1800, 1300, 1300};
    for (int c = 0; c < kGridCols; ++c)
        msgDetail->setColumnWidth(c, px(widths[c]));
    const std::array<QString, kGridCols> header{
        QString(),
        QStringLiteral("     ลำดับ"),
        QStringLiteral("  สินค้าใหม่"),
        QStringLiteral("               รหัสสินค้า"),
        QStringLiteral("                                      รายการ"),
        QStringLiteral("             รุ่น"),
        QStringLiteral("     ราคาเก่า"),
        QStringLiteral("    ราคาใหม่"),
    };
    for (int c = 0; c < kGridCols; ++c)
        setGridText(0, c, header[c]);
}

void frmMorvane::cmdUpDate_Click()
{
    // Must be set before ClickUpDate starts, because closeEvent may run inside it and asks for a
    // stop only while this flag is true.
    transferRunning_ = true;
    eventGate_.reset();
    ClickUpDate(state_);
    transferRunning_ = false;
    // The last texts may have arrived within an interval in which no events were let through, so
    // they are still waiting here.
    showNewestTexts();
}

void frmMorvane::closeEvent(QCloseEvent* event)
{
    // A transfer in progress stops at the next point where it lets events through.
    if (transferRunning_)
        closeRequested_ = true;
    // The close is accepted even during a transfer: the window disappears while ClickUpDate is
    // still on the call stack.
    event->accept();
}

TransferInputs frmMorvane::readInputs()
{
    // The boxes are copied as they stand, without trimming or checking, so later edits do not
    // change the returned values.
    TransferInputs in;
    in.optAccess = optAccess->isChecked();
    in.priceListPath = txtPriceList->text();
    in.shopFilePath = txtDataZentavo->text();
    in.server = txtServer->text();
    in.database = txtdbq->text();
    in.login = txtuid->text();
    in.password = txtpwd->text();
    in.createTable = chkCreateTable->checkState() == Qt::Checked;
    in.reorganise = chkLikelAt->checkState() == Qt::Checked;
    return in;
}

void frmMorvane::setShopFilePath(const QString& text)
{
    txtDataZentavo->setText(text);
}

// The window takes every text and the boxes show the newest one whenever the
// window repaints: when events are let through, when a message comes up and when
// the transfer ends. Laying a box's text out anew for every row would cost more
// than the row's statements.
void frmMorvane::setProgressText(const QString& text)
{
    newestProgress_ = text;
}

void frmMorvane::setItemText(const QString& text)
{
    newestItem_ = text;
}

void frmMorvane::showNewestTexts()
{
    // No value means nothing new to show. An empty text is still a value and clears the box.
    if (newestProgress_) {
        txtQTY->setText(*newestProgress_);
        newestProgress_.reset();
    }
    if (newestItem_) {
        txtPartNO->setText(*newestItem_);
        newestItem_.reset();
    }
}

// The window repaints, and sees a close, when events are next let through, at
// most one interval later.
void frmMorvane::letEventsThrough()
{
    // After a close request no more events are handled. The clock is read again afterwards, so the
    // interval runs from the end of the handling: events due at 100 ms that take 15 ms are next
    // due at 135 ms.
    if (!closeRequested_ && eventGate_.due(eventClock_())) {
        showNewestTexts();
        QCoreApplication::processEvents();
        eventGate_.letThrough(eventClock_());
    }
    // Asked again because closeEvent can run inside processEvents. The exception leaves through
    // the caller, so code that calls this must be ready to be abandoned at that point.
    if (closeRequested_)
        throw TransferCancelled();
}

void frmMorvane::showMessage(const QString& text, MessageStyle style)
{
    showNewestTexts();
    // A sink gets the message even after a close request, while a message box is then left out and
    // the call returns at once.
    if (sink_) {
        sink_(text, style);
        return;
    }
    if (closeRequested_)
        return;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (style == MessageStyle::Warning)
        icon = QMessageBox::Warning;
    else if (style == MessageStyle::Question)
        icon = QMessageBox::Question;
    QMessageBox box(icon, QStringLiteral("Morvane"), text, QMessageBox::Ok, this);
    // Runs its own event loop and returns when the box is dismissed, so the caller waits here.
    box.exec();
}

void frmMorvane::setBusyPointer(bool busy)
{
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void frmMorvane::setUpdateEnabled(bool enabled)
{
    // A disabled button sends no clicks, so it cannot start a second transfer while processEvents
    // runs inside the first.
    cmdUpDate->setEnabled(enabled);
}

int frmMorvane::gridRows() const
{
    return msgDetail->rowCount() + 1;
}

void frmMorvane::setGridRows(int rows)
{
    // The count includes the header: 30 gives 29 table rows, and 1 or less gives none. Rows cut
    // off lose their texts.
    msgDetail->setRowCount(std::max(rows, 1) - 1);
}

void frmMorvane::setGridText(int row, int col, const QString& text)
{
    if (row == 0) {
        // The table takes ownership of the item and deletes the header item it replaces.
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        msgDetail->setHorizontalHeaderItem(col, item);
        return;
    }
    // Grid row 1 is table row 0. A cell has no item until its first text, so one is created then
    // and reused afterwards.
    QTableWidgetItem* item = msgDetail->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        msgDetail->setItem(row - 1, col, item);
    }
    item->setText(text);
    // Decided anew for each text, and col must be 0 to 7. "125.50" goes right in price column 6,
    // but a part number such as "12345" stays left in column 3.
    const bool right = colAlignment_[size_t(col)] == kAlignGeneral && looksNumeric(text);
    item->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

QString frmMorvane::gridText(int row, int col) const
{
    const QTableWidgetItem* item =
        row == 0 ? msgDetail->horizontalHeaderItem(col) : msgDetail->item(row - 1, col);
    // A cell that was never filled reads the same as one holding an empty text.
    return item ? item->text() : QString();
}

}  // namespace morvane
