/*
 * Shows one bundled picture, chosen by number, in a scroll area under a heading, with a button
 * that closes the window. The constructor builds the widgets without heading text or picture;
 * Form_Load fills both from m_title and m_code, so a caller has to set these before the load.
 * Setting them later changes the members but not what is on the screen.
 */
#include "formats/frmBuildLabForms_View.h"

#include "core/screenparts.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

namespace formats {

frmBuildLabForms_View::frmBuildLabForms_View(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("View Result Format"));
    const int height = ui::twipsToPixels(8145);
    setFixedSize(620, height);

    lblHeader = {core::parts::title(this, QString(), 10, 6, 600, 34, 14)};

    scrFormat = new QScrollArea(this);
    scrFormat->setObjectName(QStringLiteral("scrFormat"));
    scrFormat->setGeometry(10, 46, 600, height - 46 - 48);
    scrFormat->setAlignment(Qt::AlignHCenter);
    // Created without a parent because setWidget below hands the label to the scroll area, which
    // then deletes it.
    imgFormat = new QLabel;
    imgFormat->setObjectName(QStringLiteral("imgFormat"));
    imgFormat->setAlignment(Qt::AlignCenter);
    scrFormat->setWidget(imgFormat);
    scrFormat->setWidgetResizable(true);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(490, height - 40, 120, 30);
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &frmBuildLabForms_View::cmdClose_Click);
    setCancelButton(cmdClose);
}

QList<int> frmBuildLabForms_View::pictureCodes() { return {5, 12, 25, 32, 45}; }

void frmBuildLabForms_View::Form_Load()
{
    lblHeader.first()->setText(m_title);
    core::MakeShadowHeader(this);
    // The copies behind the heading show the heading of this showing.
    for (QLabel *copy : lblHeader)
        copy->setText(m_title);
    // Removes the picture of an earlier load, so that code 0 leaves the area empty.
    imgFormat->clear();
    if (m_code != 0)
        imgFormat->setPixmap(QPixmap(QStringLiteral(":/formats/samples/%1.png").arg(m_code)));
}

void frmBuildLabForms_View::cmdClose_Click() { close(); }

} // namespace formats
