/*
 * Lets the user choose between active exams and the full list, then previews the report for that
 * choice. The radio buttons hold the choice: clicking one or the label beside it ends in the same
 * toggled signal, whose handler only restyles the labels. ModeLetter reads the buttons when Show
 * is pressed and its letter goes to the report as the first parameter.
 */
#include "masterfiles/frmItemsExams.h"

#include "core/reportengine.h"
#include "core/session.h"
#include "platform/ui/hourglass.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace masterfiles {

frmItemsExams::frmItemsExams(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Laboratory Examinations"));
    setFixedSize(360, 190);

    Label1 = new QLabel(QStringLiteral("Show Items with:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 16, 320, 22);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    const QStringList texts = {QStringLiteral("Active Status Only"), QStringLiteral("View All")};
    for (int i = 0; i < 2; ++i) {
        optItem[i] = new QRadioButton(this);
        optItem[i]->setObjectName(QStringLiteral("optItem_%1").arg(i));
        optItem[i]->setGeometry(40, 50 + 34 * i, 22, 24);
        optItem[i]->setAccessibleName(texts.at(i));
        lblLabExams[i] = new QLabel(texts.at(i), this);
        lblLabExams[i]->setObjectName(QStringLiteral("lblLabExams_%1").arg(i));
        lblLabExams[i]->setGeometry(66, 50 + 34 * i, 260, 24);
        // The words beside an option choose it, as the option itself does.
        lblLabExams[i]->installEventFilter(this);
        // Switching options makes both buttons emit toggled, one off and one on. Acting on the
        // "on" signal alone runs the handler once per change, with the index of the new choice.
        connect(optItem[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optItem_Click(i);
        });
    }
    const QStringList captions = {QStringLiteral("Show"), QStringLiteral("Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdLabExams[i] = new QPushButton(captions.at(i), this);
        cmdLabExams[i]->setObjectName(QStringLiteral("cmdLabExams_%1").arg(i));
        cmdLabExams[i]->setGeometry(100 + 130 * i, 140, 120, 32);
        cmdLabExams[i]->setAutoDefault(false);
        connect(cmdLabExams[i], &QPushButton::clicked, this, [this, i] { cmdLabExams_Click(i); });
    }
    setCancelButton(cmdLabExams[1]);
    setExitQuestion(); // every way out asks first
}

void frmItemsExams::Form_Load()
{
    optItem[0]->setChecked(true);
    // Called directly because setChecked emits nothing when option 0 is already checked, and the
    // label styles would then not be set.
    optItem_Click(0);
}

QString frmItemsExams::ModeLetter() const { return optItem[1]->isChecked() ? QStringLiteral("B") : QStringLiteral("A"); }

void frmItemsExams::optItem_Click(int Index)
{
    for (int i = 0; i < 2; ++i) {
        QFont font = lblLabExams[i]->font();
        font.setUnderline(i == Index);
        lblLabExams[i]->setFont(font);
        lblLabExams[i]->setStyleSheet(i == Index ? QStringLiteral("color: blue;") : QStringLiteral("color: black;"));
    }
}

void frmItemsExams::cmdLabExams_Click(int Index)
{
    if (Index == 1) {
        close();
        return;
    }
    const core::Session &s = core::session();
    {
        // The inner block ends the wait cursor's life once the report is prepared, before the
        // preview opens.
        ui::Hourglass wait;
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ItemsExamsList.RPT")), QStringLiteral("Laboratory"),
                            {ModeLetter(), s.HospitalCompany, s.HospitalAddress});
    }
    core::ShowReport(false, QStringLiteral("List of Laboratory Exams"), false);
}

bool frmItemsExams::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // Checking the button, rather than calling optItem_Click, keeps ModeLetter and the label
        // styles in agreement. The event still goes on to the base class.
        for (int i = 0; i < 2; ++i)
            if (watched == lblLabExams[i])
                optItem[i]->setChecked(true);
    }
    return ui::Screen::eventFilter(watched, event);
}

} // namespace masterfiles
