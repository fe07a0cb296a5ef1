#include "core/frmLabMenu.h"

#include "core/frmLABMain.h"
#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

namespace core {

namespace {
constexpr int twips(int t) { return t / 15; }
}

frmLabMenu::frmLabMenu(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmLabMenu"));
    setWindowTitle(QStringLiteral("Laboratory Sections"));
    setFixedSize(twips(6450), twips(4260));
    setFocusPolicy(Qt::ClickFocus);

    m_model = new QStandardItemModel(this);
    grdLabSections = new QTableView(this);
    grdLabSections->setObjectName(QStringLiteral("grdLabSections"));
    grdLabSections->setModel(m_model);
    grdLabSections->setGeometry((width() - twips(4095)) / 2, (height() - twips(2955)) / 2 + 16, twips(4095), twips(2955));
    grdLabSections->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLabSections->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLabSections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLabSections->verticalHeader()->hide();
    grdLabSections->installEventFilter(this);
    connect(grdLabSections, &QTableView::doubleClicked, this, &frmLabMenu::grdLabSections_Choose);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmLabMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x0b, 0x4f, 0x8a));
    g.setColorAt(1, QColor(0x1c, 0x86, 0xc8));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 12, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 6, width(), 28), Qt::AlignCenter, QStringLiteral("LABORATORY SECTIONS"));
}

void frmLabMenu::Form_Load()
{
    db::Recordset rs;
    try {
        rs = session().LabConnection->call(QStringLiteral("Lab_GetUserRights"), {session().UserStationCode});
    } catch (const db::DbError &e) {
        ui::critical(QStringLiteral("Unable to read the sections of this station: ") + e.providerText(),
                     QStringLiteral("Laboratory Sections"));
    }
    m_model->clear();
    if (rs.isOpen() && !rs.isEmpty()) {
        m_model->setHorizontalHeaderLabels(rs.fieldNames());
        for (int r = 0; r < rs.recordCount(); ++r) {
            QList<QStandardItem *> row;
            for (int c = 0; c < rs.fieldCount(); ++c)
                row << new QStandardItem(rs.textAt(r, c));
            m_model->appendRow(row);
        }
        grdLabSections->selectRow(0);
    }
    rs.close();
    grdLabSections->setColumnWidth(0, twips(1000));
    grdLabSections->setColumnWidth(1, twips(3000));
    grdLabSections->setFocus();
}

void frmLabMenu::grdLabSections_Choose()
{
    const QModelIndex current = grdLabSections->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    // A picker without sections gives an empty section, as the grid's
    // selected row then holds nothing.
    session().MenuSectionCode = row >= 0 ? m_model->item(row, 0)->text().trimmed() : QString();
    if (frmLABMain *main = frmLABMain::current()) {
        main->show();
        main->activateWindow();
        main->Form_Activate();
    } else {
        ui::screens().showModeless(QStringLiteral("frmLABMain"));
    }
    close();
}

bool frmLabMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdLabSections && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            grdLabSections_Choose();
            return true;
        }
        if (key->key() == Qt::Key_Escape)
            return true; // Esc in the grid does nothing
    }
    return QWidget::eventFilter(watched, event);
}

void frmLabMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close(); // without a choice
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace core
