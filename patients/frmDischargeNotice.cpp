/*
 * Lists the discharge notices for this workstation's user and opens the clearance screen for the
 * chosen one. Form_Load and cmdSelect_Click both fill the list through LoadDischargeNotices, which
 * rebuilds it from the database each time, so rows and icons show the state at the last load.
 * Loading stops the main window's notice poll and Form_Unload starts it again; the two have to
 * stay paired, or the poll remains off after the list has closed. m_idNum and m_valid change
 * together: they hold a choice from the selection until the next load or the closing.
 */
#include "patients/frmDischargeNotice.h"

#include "core/frmLABMain.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace patients {

namespace {

const QString kTitle = QStringLiteral("Discharge Notice");
// The load writes the admission number to this column and cmdSelect_Click reads it back from
// there, so the number must match the place of "Adm. #" among the header labels.
constexpr int kAdmissionColumn = 2;

// The user's own connection, which the notice queries go through.
db::Connection &noticeConnection()
{
    const auto &user = core::session().CurrentUser;
    const db::ConnectionPtr c = user ? user->SQLConnection() : nullptr;
    if (!c)
        throw db::DbError(QStringLiteral("No user is logged in."));
    return *c;
}

// The main window's notice poll: off while the list is open.
void setNoticePoll(bool on)
{
    core::frmLABMain *main = core::frmLABMain::current();
    // Without a main window there is no timer to switch, and the list works all the same.
    if (!main)
        return;
    if (on)
        main->tmrNotice->start();
    else
        main->tmrNotice->stop();
}

} // namespace

// Draws a green tick for "clear" and a red dot for any other key. The list and the legend both
// take their pictures from here, so they cannot differ.
QPixmap frmDischargeNotice::statusImage(const QString &key)
{
    const bool cleared = key == QLatin1String("clear");
    QPixmap p(16, 16);
    // A new pixmap has undefined contents, so it must be filled before the drawing; transparent
    // lets the row's own background show around the mark.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    if (cleared) {
        painter.setPen(QPen(QColor(0, 128, 0), 2.5));
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        painter.setPen(QPen(QColor(0x80, 0, 0), 1));
        painter.setBrush(QColor(0xd0, 0x20, 0x20));
        painter.drawEllipse(QRectF(3, 3, 10, 10));
    }
    return p;
}

frmDischargeNotice::frmDischargeNotice(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(ui::twipsSize(10800, 5400));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    // The header's title is placed, not laid out, so that its shadow lies
    // where it does.
    auto *band = new QWidget(this);
    band->setFixedHeight(40);
    auto *title = new QLabel(kTitle, band);
    title->setObjectName(QStringLiteral("lblHeader_0"));
    title->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    title->setPalette(palette);
    title->setGeometry(4, 4, 400, 32);
    lblHeader = {title};
    layout->addWidget(band);

    lvwRequest = new QTreeWidget(this);
    lvwRequest->setObjectName(QStringLiteral("lvwRequest"));
    lvwRequest->setRootIsDecorated(false);
    lvwRequest->setUniformRowHeights(true);
    lvwRequest->setAllColumnsShowFocus(true);
    lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwRequest->setIconSize(QSize(16, 16));
    layout->addWidget(lvwRequest, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Legend:"), this));
    imgCleared = new QLabel(this);
    imgCleared->setObjectName(QStringLiteral("imgCleared"));
    bottom->addWidget(imgCleared);
    bottom->addWidget(new QLabel(QStringLiteral("Cleared"), this));
    bottom->addSpacing(12);
    imgOpen = new QLabel(this);
    imgOpen->setObjectName(QStringLiteral("imgOpen"));
    bottom->addWidget(imgOpen);
    bottom->addWidget(new QLabel(QStringLiteral("Not Cleared"), this));
    bottom->addStretch(1);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    bottom->addWidget(cmdSelect);
    bottom->addWidget(cmdClose);
    layout->addLayout(bottom);

    connect(cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);
    // The clicked item and column are dropped, since cmdSelect_Click goes by the list's selection.
    // Double click, Enter and the Select button therefore all take the same path.
    connect(lvwRequest, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    ui::typing(lvwRequest).onEnter([this] { cmdSelect_Click(); });
    setCancelButton(cmdClose);
}

void frmDischargeNotice::Form_Load()
{
    core::MakeShadowHeader(lblHeader);
    LoadDischargeNotices();
}

// Can be called again while the list is open: it forgets the earlier choice, empties the list and
// reads it anew. Stopping a poll that is already stopped does no harm.
void frmDischargeNotice::LoadDischargeNotices()
{
    setNoticePoll(false);
    m_idNum.clear();
    m_valid = false;
    ui::Hourglass wait;
    lvwRequest->clear();
    lvwRequest->setHeaderLabels({QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                 QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")});
    // The widths are set again on each load, so a column widened for a long text in the previous
    // list goes back to its given width before it is measured.
    lvwRequest->setColumnWidth(0, ui::twipsToPixels(3000));
    lvwRequest->setColumnWidth(1, ui::twipsToPixels(1440));
    lvwRequest->setColumnWidth(2, ui::twipsToPixels(1440));
    lvwRequest->setColumnWidth(3, ui::twipsToPixels(1440));
    lvwRequest->setColumnWidth(4, ui::twipsToPixels(2100));
    try {
        db::Recordset rs = noticeConnection().call(QStringLiteral("Lab_LoadDischargeNotice"),
                                                   {core::session().WorkstationUserName});
        const QPixmap cleared = statusImage(QStringLiteral("clear"));
        const QPixmap open = statusImage(QStringLiteral("open"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            auto *item = new QTreeWidgetItem(lvwRequest);
            item->setText(0, rs.text(QStringLiteral("PatientName")));
            item->setText(1, rs.text(QStringLiteral("RoomID")));
            item->setText(kAdmissionColumn, rs.text(QStringLiteral("IdNum")));
            item->setText(3, rs.text(QStringLiteral("DischargeNurse")));
            item->setText(4, dates::general(db::toDateTime(rs.value(QStringLiteral("NoticeDate")))));
            // The same rule as on the clearance screen: a notice counts as cleared once its
            // ClearDate is not null.
            const bool isCleared = !rs.value(QStringLiteral("ClearDate")).isNull();
            item->setIcon(0, isCleared ? cleared : open);
            item->setData(0, Qt::UserRole, isCleared ? QStringLiteral("clear") : QStringLiteral("open"));
        }
        rs.close();
    } catch (const db::DbError &e) {
        // Rows added before the failure stay in the list, and the steps below still run on
        // whatever is there.
        ui::showDbError(e, QStringLiteral("Unable to read the discharge notices: "), kTitle);
    }
    // The first notice is the one chosen until the user moves.
    if (QTreeWidgetItem *first = lvwRequest->topLevelItem(0)) {
        lvwRequest->setCurrentItem(first);
        first->setSelected(true);
    }
    // The other columns as wide as their texts, never narrower than given.
    for (int c = 1; c < lvwRequest->columnCount(); ++c) {
        // The given width must be read first, because resizing to the contents overwrites it. A
        // column given 96 pixels whose texts need 60 goes back to 96; one that needs 130 stays at
        // 130. The patient column, number 0, is left out and keeps its fixed width.
        const int given = lvwRequest->columnWidth(c);
        lvwRequest->resizeColumnToContents(c);
        lvwRequest->setColumnWidth(c, qMax(given, lvwRequest->columnWidth(c)));
    }
    imgCleared->setPixmap(statusImage(QStringLiteral("clear")));
    imgOpen->setPixmap(statusImage(QStringLiteral("open")));
}

// Opens the clearance screen for the selected notice, then counts what is left to decide between
// closing the list and loading it again. With nothing selected, as in an empty list, it only
// reloads, so Select also serves to refresh.
void frmDischargeNotice::cmdSelect_Click()
{
    const QList<QTreeWidgetItem *> chosen = lvwRequest->selectedItems();
    if (chosen.isEmpty()) {
        LoadDischargeNotices();
        return;
    }
    // The number is copied out of the row before anything else happens, because the reload further
    // down deletes the list's items.
    m_idNum = chosen.first()->text(kAdmissionColumn);
    m_valid = true;
    ui::screens().showModal(QStringLiteral("frmClearPatient"), {{QStringLiteral("IdNum"), m_idNum}});
    double left = 0;
    try {
        db::Recordset rs = noticeConnection().call(QStringLiteral("Lab_LoadDischargeNoticeCount"),
                                                   {core::session().WorkstationUserName});
        // An answer without rows is taken as zero, which closes the list just as a count of zero
        // does.
        left = rs.isEmpty() ? 0 : rs.number(QStringLiteral("recCount"));
        rs.close();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to count the discharge notices: "), kTitle);
        // A failed count is not taken for zero: the list stays open and is read again.
        LoadDischargeNotices();
        return;
    }
    if (left == 0) {
        ui::inform(QStringLiteral("There are no discharge notice left."), QStringLiteral("No Discharge Notice"));
        m_idNum.clear();
        m_valid = false;
        close();
        return;
    }
    LoadDischargeNotices();
}

void frmDischargeNotice::cmdClose_Click()
{
    m_idNum.clear();
    m_valid = false;
    close();
}

// Leaves Cancel untouched, so it never holds up the closing. The choice is cleared here too, which
// covers a window closed by other means than the Close button.
void frmDischargeNotice::Form_Unload(bool &)
{
    m_idNum.clear();
    m_valid = false;
    setNoticePoll(true);
}

} // namespace patients
