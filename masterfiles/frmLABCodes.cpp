/*
 * Runs a screen for adding and editing three kinds of laboratory codes, one per tab, with a tree
 * beside the tabs and a draggable divider between them. A code enters a tab through
 * cmdBrowse_Click, which notes in m_entries whether it is new or existing. SaveLabCode uses that
 * note to choose how to save, then leaves the tab editing the saved code. Tabs, tree nodes,
 * browser types and save kinds number the same tables differently, so their conversions must stay
 * in step. Divider positions are kept in twips and become pixels when widgets are placed.
 */
#include "masterfiles/frmLABCodes.h"

#include "core/masterfile.h"
#include "core/session.h"
#include "masterfiles/labcodes.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <cmath>

namespace masterfiles {

using namespace parts;

namespace {

const QString Title = QStringLiteral("Laboratory Code Build Files");

// The browser's code type of a tab, and the save kind of its table.
int codeTypeOf(int tab) { return tab + 1; }
// Save kinds run against the tab order: "2" is tab 0, "1" is tab 1, and other text counts as tab
// 2. The result therefore stays within 0 to 2, and codeTypeOf turns it into 1 to 3; kind "2", for
// example, gives tab 0 and code type 1.
int tabOfKind(const QString &kind) { return kind == QLatin1String("2") ? 0 : kind == QLatin1String("1") ? 1 : 2; }


} // namespace

frmLABCodes::frmLABCodes(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(760, 450);

    auto *band = placed(new QFrame(this), QStringLiteral("fraTitle"), 0, 0, 760, 40);
    band->setAutoFillBackground(true);
    // Both title labels are children of this band and take their white text from its palette, so
    // the colours are set once here.
    QPalette bandColours = band->palette();
    bandColours.setColor(QPalette::Window, QColor(0, 0, 128));
    bandColours.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bandColours);
    lblTitleShadow = placed(new QLabel(QStringLiteral("LAB Codes Build Files    "), band), QStringLiteral("lblTitle_1"), 0,
                            0, 760, 40);
    lblTitleShadow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = lblTitleShadow->font();
    small.setItalic(true);
    lblTitleShadow->setFont(small);
    lblTitle = placed(new QLabel(QStringLiteral("LAB Codes Build Files"), band), QStringLiteral("lblTitle_0"), 12, 0, 400,
                      40);
    lblTitle->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));

    TreeView1 = placed(new QTreeWidget(this), QStringLiteral("TreeView1"), 8, 48, 200, 340);
    TreeView1->setHeaderHidden(true);
    imgSplitter = placed(new QFrame(this), QStringLiteral("imgSplitter"), 208, 48, 6, 340);
    imgSplitter->setCursor(Qt::SplitHCursor);
    imgSplitter->installEventFilter(this);
    picSplitter = placed(new QFrame(this), QStringLiteral("picSplitter"), 208, 48, 3, 339);
    picSplitter->setFrameShape(QFrame::Box);
    picSplitter->setAutoFillBackground(true);
    QPalette bar = picSplitter->palette();
    bar.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    picSplitter->setPalette(bar);
    picSplitter->hide();

    tabLABCodes = placed(new QTabWidget(this), QStringLiteral("tabLABCodes"), 214, 48, 546, 340);
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    auto *ova = new QWidget;
    auto *antibiotics = new QWidget;
    auto *amoeba = new QWidget;
    // A tab caption reads a single ampersand as a shortcut mark, hence the doubled one. The tree
    // text further down needs just one.
    tabLABCodes->addTab(ova, QStringLiteral(" Ova && Parasites"));
    tabLABCodes->addTab(antibiotics, QStringLiteral("Antibiotics"));
    tabLABCodes->addTab(amoeba, QStringLiteral("Amoeba"));

    const QString hint = QStringLiteral("Click Here to Add,  <<-- Edit, Delete");
    // Lays out the controls the three pages share. The options and the two buttons are filled in
    // through references, while the text boxes come in as a copy and go back as the return value,
    // so the caller must assign the result.
    const auto entry = [&](QWidget *page, int tab, const QString &prefix, const QString &descriptionLabel,
                           std::array<QLineEdit *, 2> boxes, std::array<QRadioButton *, 2> &options,
                           const QString &optionPrefix, QPushButton *&save, const QString &saveName, QPushButton *&cancel,
                           const QString &cancelName) {
        caption(page, QStringLiteral("Assigned Code"), 16, 24, 110, 20);
        boxes[0] = textBox(page, prefix + QStringLiteral("_0"), 130, 22, 100, 24);
        cmdBrowse[tab] = button(page, QStringLiteral("cmdBrowse_%1").arg(tab), QStringLiteral("..."), 234, 22, 28);
        cmdBrowse[tab]->resize(28, 24);
        cmdBrowse[tab]->setToolTip(hint);
        caption(page, descriptionLabel, 16, 60, 110, 20);
        boxes[1] = textBox(page, prefix + QStringLiteral("_1"), 130, 58, 390, 24);
        caption(page, QStringLiteral("Record Status"), 16, 132, 110, 20);
        options[0] = placed(new QRadioButton(QStringLiteral("Active"), page), optionPrefix + QStringLiteral("_0"), 130,
                            131, 90, 22);
        options[1] = placed(new QRadioButton(QStringLiteral("Inactive"), page), optionPrefix + QStringLiteral("_1"), 226,
                            131, 90, 22);
        save = button(page, saveName, QStringLiteral("&Save"), 300, 250, 104);
        cancel = button(page, cancelName, QStringLiteral("&Cancel"), 412, 250, 104);
        return boxes;
    };
    // The shared layout makes two boxes but txtOva holds three, so the pair is built in a local
    // array first and the classification box is added after it.
    std::array<QLineEdit *, 2> ovaBoxes{};
    ovaBoxes = entry(ova, OvaTab, QStringLiteral("txtOva"), QStringLiteral("Description"), ovaBoxes, optOvaRecStat,
                     QStringLiteral("optOvaRecStat"), cmdSaveOva, QStringLiteral("cmdSaveOva"), cmdCancelOva,
                     QStringLiteral("cmdCancelOva"));
    txtOva = {ovaBoxes[0], ovaBoxes[1], textBox(ova, QStringLiteral("txtOva_2"), 130, 94, 100, 24)};
    // Only the browser's Edit fills the classification: it stays out of sight.
    lblClassification = caption(ova, QStringLiteral("Classification"), 16, 96, 110, 20);
    lblClassification->hide();
    txtOva[2]->hide();
    txtAntibiotic = entry(antibiotics, AntibioticsTab, QStringLiteral("txtAntibiotic"), QStringLiteral("Antibiotic"),
                          txtAntibiotic, optAntibioticRecStat, QStringLiteral("optAntibioticRecStat"), cmdSaveAntibiotics,
                          QStringLiteral("cmdSaveAntibiotics"), cmdCancelAntibiotics, QStringLiteral("cmdCancelAntibiotics"));
    txtAmoeba = entry(amoeba, AmoebaTab, QStringLiteral("txtAmoeba"), QStringLiteral("Description"), txtAmoeba,
                      optRecordStatus, QStringLiteral("optRecordStatus"), cmdSaveAmoeba, QStringLiteral("cmdSaveAmoeba"),
                      cmdCancelAmoeba, QStringLiteral("cmdCancelAmoeba"));

    cmdLABCodes[0] = button(this, QStringLiteral("cmdLABCodes_0"), QStringLiteral("E&xit"), 644, 406, 104);
    setCancelButton(cmdLABCodes[0]);

    // Runs after the pages are built because saveButton and codeBox return member pointers that
    // are set there. Save follows the code box: an empty code disables it, whether the text was
    // typed, filled by the browser or cleared by Cancel.
    for (int tab = 0; tab < 3; ++tab) {
        connect(cmdBrowse[tab], &QPushButton::clicked, this, [this, tab] { cmdBrowse_Click(tab); });
        connect(saveButton(tab), &QPushButton::clicked, this, [this, tab] { cmdSave_Click(tab); });
        connect(codeBox(tab), &QLineEdit::textChanged, this,
                [this, tab](const QString &code) { saveButton(tab)->setEnabled(!code.isEmpty()); });
    }
    connect(cmdCancelOva, &QPushButton::clicked, this, [this] { cmdCancel_Click(OvaTab); });
    connect(cmdCancelAntibiotics, &QPushButton::clicked, this, [this] { cmdCancel_Click(AntibioticsTab); });
    connect(cmdCancelAmoeba, &QPushButton::clicked, this, [this] { cmdCancel_Click(AmoebaTab); });
    connect(cmdLABCodes[0], &QPushButton::clicked, this, [this] { close(); });

    // On the antibiotics tab Enter moves from the name to its status and
    // does nothing else.
    ui::typing(txtAntibiotic[0]).onEnter([] {});
    ui::typing(txtAntibiotic[1]).onEnter([this] { optAntibioticRecStat[0]->setFocus(); });

    const QStyle *style = QApplication::style();
    auto *root = new QTreeWidgetItem(TreeView1, {QStringLiteral("LAB Code Listings")});
    root->setData(0, Qt::UserRole, QStringLiteral("r"));
    root->setIcon(0, style->standardIcon(QStyle::SP_DirOpenIcon));
    // Children must stand in the same order as the tabs, since a click on a node and a change of
    // tab find each other by position alone.
    const QStringList keys = {QStringLiteral("Ova"), QStringLiteral("Antibiotics"), QStringLiteral("Amoeba")};
    const QStringList texts = {QStringLiteral("Ova & Parasites"), QStringLiteral("Antibiotics"), QStringLiteral("Amoeba")};
    for (int i = 0; i < 3; ++i) {
        auto *node = new QTreeWidgetItem(root, {texts.at(i)});
        node->setData(0, Qt::UserRole, keys.at(i));
        node->setIcon(0, style->standardIcon(QStyle::SP_FileIcon));
    }
    root->setExpanded(true);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // Nodes are numbered from 1 with the root first, so a child's index is raised by 2:
        // Amoeba, at index 2, becomes node 4.
        TreeView1_NodeClick(item->parent() ? item->parent()->indexOfChild(item) + 2 : 1);
    });
    // Connected after the tree is filled: adding the first page already changes the current tab,
    // and the handler looks up tree items.
    connect(tabLABCodes, &QTabWidget::currentChanged, this, &frmLABCodes::tabLABCodes_Click);

    // Brings the panes in line with the strip's starting place. With the strip at 208 pixels, the
    // tree at 8 and a bar 3 wide, the tree gets 200 pixels and the pages start at 211.
    ResizeCodePanes(ui::pixelsToTwips(imgSplitter->x()));
    // No textChanged signal has fired for the empty boxes yet, so Save is switched off by hand.
    // The code boxes stay locked until the browser offers a new code.
    for (int tab = 0; tab < 3; ++tab) {
        setCodeEditable(tab, false);
        saveButton(tab)->setEnabled(false);
    }
}

void frmLABCodes::Form_Load()
{
    // In twips: the least width a drag leaves to the left of the divider, and the least to its
    // right.
    m_minPaneWidth = 1000;
    m_splitterMoving = false;
    picSplitter->hide();
    tabLABCodes->setCurrentIndex(AntibioticsTab);
    // Repeated by hand because setCurrentIndex emits nothing when the antibiotics tab is already
    // current. Running the handler twice just selects the same node again.
    tabLABCodes_Click(AntibioticsTab);
}

// This and the next three accessors let the handlers work from a tab index alone. An index other
// than the first two falls through to the Amoeba controls.
QLineEdit *frmLABCodes::codeBox(int tab) const
{
    return tab == OvaTab ? txtOva[0] : tab == AntibioticsTab ? txtAntibiotic[0] : txtAmoeba[0];
}

QLineEdit *frmLABCodes::descriptionBox(int tab) const
{
    return tab == OvaTab ? txtOva[1] : tab == AntibioticsTab ? txtAntibiotic[1] : txtAmoeba[1];
}

std::array<QRadioButton *, 2> frmLABCodes::statusOptions(int tab) const
{
    return tab == OvaTab ? optOvaRecStat : tab == AntibioticsTab ? optAntibioticRecStat : optRecordStatus;
}

QPushButton *frmLABCodes::saveButton(int tab) const
{
    return tab == OvaTab ? cmdSaveOva : tab == AntibioticsTab ? cmdSaveAntibiotics : cmdSaveAmoeba;
}

// Locks the code box alone. Description and status stay open, so an existing record can change in
// everything but its code.
void frmLABCodes::setCodeEditable(int tab, bool editable) { lock(codeBox(tab), !editable); }

void frmLABCodes::TreeView1_NodeClick(int node)
{
    // The root, node 1, has no page and is ignored. Nodes 2 to 4 map to tabs 0 to 2.
    if (node >= 2 && node <= 4)
        tabLABCodes->setCurrentIndex(node - 2);
}

void frmLABCodes::tabLABCodes_Click(int tab)
{
    QTreeWidgetItem *root = TreeView1->topLevelItem(0);
    // Selecting the item in code does not emit itemClicked, so tree and tabs can drive each other
    // without looping.
    if (root && tab >= 0 && tab < root->childCount())
        TreeView1->setCurrentItem(root->child(tab));
    // Focus is left alone while the screen is hidden.
    if (isVisible())
        TreeView1->setFocus();
}

void frmLABCodes::cmdBrowse_Click(int tab)
{
    // Set before the modal call, which returns after the browser has closed.
    BrowseCodeType = codeTypeOf(tab);
    const ui::ScreenResult r = ui::screens().showModal(QStringLiteral("frmBrowseLabCodes"));
    if (!r.opened)
        return;
    // Mode 1 brings a new code and mode 2 an existing one. With another value, including the 0
    // that non-numeric text converts to, the tab keeps what it held.
    const int mode = r.value(QStringLiteral("EntryMode")).toInt();
    if (mode != 1 && mode != 2)
        return;
    const QString code = r.value(QStringLiteral("EntryCode")).toString();
    codeBox(tab)->setText(code);
    descriptionBox(tab)->setText(r.value(QStringLiteral("EntryDescription")).toString());
    if (tab == OvaTab)
        txtOva[2]->setText(r.value(QStringLiteral("EntryClassification")).toString());
    const std::array<QRadioButton *, 2> options = statusOptions(tab);
    deselect({options[0], options[1]});
    Entry &e = m_entries[tab];
    // Starts from a blank entry so that an earlier add on this tab cannot make an edit save as a
    // new code.
    e = Entry();
    if (mode == 1) {
        // A new code: the one proposed, or one typed in its place.
        e.adding = true;
        e.proposed = code.trimmed();
        setCodeEditable(tab, true);
    } else {
        e.loaded = code.trimmed();
        // Status "A" selects Active; other text selects Inactive.
        options[r.value(QStringLiteral("EntryStatus")).toString() == QLatin1String("A") ? 0 : 1]->setChecked(true);
        setCodeEditable(tab, false);
    }
    descriptionBox(tab)->setFocus();
}

bool frmLABCodes::SaveLabCode(const QString &code, const QString &description, const QString &classification,
                              bool active, const QString &saveKind)
{
    const int tab = tabOfKind(saveKind);
    Entry &e = m_entries[tab];
    // Trimmed like the proposed code, so stray spaces do not count as a change. If "A07" was
    // proposed, " A07 " still saves as NewNumbered, while "B12" saves as NewUnderCode.
    const QString typed = code.trimmed();
    // The code proposed is taken afresh at the save; a code typed in its
    // place must be a free one; an edited code stays the code it was.
    const core::SaveAs how = !e.adding                ? core::SaveAs::Edit
                             : typed == e.proposed    ? core::SaveAs::NewNumbered
                                                      : core::SaveAs::NewUnderCode;
    core::MasterSaveResult result;
    try {
        ui::Hourglass wait;
        // The order is that of the stored procedure's parameters. The first value is a placeholder
        // until the callback below replaces it.
        QVariantList values{code, description, classification, active ? QStringLiteral("A") : QStringLiteral("I"),
                            saveKind};
        // The callback receives the code to write under, which for a numbered save can differ from
        // the typed one. It must therefore overwrite values[0] before the procedure is called.
        result = core::SaveMasterRecord(*LabCodeFile(codeTypeOf(tab)), how, typed, e.adding ? QString() : typed,
                                        [&values](const QString &given) {
                                            values[0] = given;
                                            core::labConnection().call(QStringLiteral("laboratory..LAB_AddLABCodes"),
                                                                       values);
                                        });
        if (!result.saved)
            throw db::DbError(QStringLiteral("The code %1 is already taken.").arg(result.code));
    } catch (const db::DbError &e) {
        ui::messages().show({QStringLiteral("Data Not Saved! Error=[") + e.providerText() + QStringLiteral("]"), QString(),
                             ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok});
        return false;
    }
    // Saved: from now on the tab holds that code, and saving again changes it.
    codeBox(tab)->setText(result.code);
    e = Entry();
    e.loaded = result.code;
    setCodeEditable(tab, false);
    ui::messages().show({QStringLiteral("Item Successfully Saved!"), QString(), ui::Icon::None, ui::Buttons::Ok,
                         ui::Answer::Ok});
    return true;
}

void frmLABCodes::cmdSave_Click(int tab)
{
    // Only Ova & Parasites passes a classification from the screen; the other tabs send the fixed
    // text "NONE". The result is not needed here because SaveLabCode shows its own messages.
    switch (tab) {
    case OvaTab:
        SaveLabCode(txtOva[0]->text(), txtOva[1]->text(), txtOva[2]->text(), optOvaRecStat[0]->isChecked(),
                    QStringLiteral("2"));
        break;
    case AntibioticsTab:
        SaveLabCode(txtAntibiotic[0]->text(), txtAntibiotic[1]->text(), QStringLiteral("NONE"),
                    optAntibioticRecStat[0]->isChecked(), QStringLiteral("1"));
        break;
    default:
        SaveLabCode(txtAmoeba[0]->text(), txtAmoeba[1]->text(), QStringLiteral("NONE"), optRecordStatus[0]->isChecked(),
                    QStringLiteral("0"));
        break;
    }
}

void frmLABCodes::cmdCancel_Click(int tab)
{
    // Clearing the code also disables Save, through the textChanged connection.
    codeBox(tab)->clear();
    descriptionBox(tab)->clear();
    if (tab == OvaTab)
        txtOva[2]->clear();
    const std::array<QRadioButton *, 2> options = statusOptions(tab);
    deselect({options[0], options[1]});
    // Nothing is being entered: a code comes from the browser again.
    m_entries[tab] = Entry();
    setCodeEditable(tab, false);
}

// Measures the outer frame, window borders included.
int frmLABCodes::formWidthTwips() const { return ui::pixelsToTwips(frameGeometry().width()); }

void frmLABCodes::ResizeCodePanes(int x)
{
    // The pages begin one drag bar's width after x and take the rest of the form. Storing x in
    // m_splitX gives the next drag its starting point.
    const int bar = ui::pixelsToTwips(picSplitter->width());
    m_splitX = x;
    imgSplitter->move(ui::twipsToPixels(x), imgSplitter->y());
    TreeView1->resize(ui::twipsToPixels(x - ui::pixelsToTwips(TreeView1->x())), TreeView1->height());
    tabLABCodes->setGeometry(ui::twipsToPixels(x + bar), tabLABCodes->y(),
                             ui::twipsToPixels(formWidthTwips() - (x + bar)), tabLABCodes->height());
}

bool frmLABCodes::eventFilter(QObject *watched, QEvent *event)
{
    // The filter serves the divider strip alone. Returning true below keeps the handled mouse
    // events from the strip itself.
    if (watched != imgSplitter)
        return ui::Screen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // The drag bar over the strip: half its width, a little shorter.
        const int width = ui::pixelsToTwips(imgSplitter->width()) / 2;
        const int height = ui::pixelsToTwips(imgSplitter->height()) - 20;
        // At least one pixel wide, so the bar stays visible even if half the strip rounds to
        // nothing.
        picSplitter->setGeometry(imgSplitter->x(), imgSplitter->y(), qMax(1, ui::twipsToPixels(width)),
                                 ui::twipsToPixels(height));
        picSplitter->show();
        picSplitter->raise();
        // Starts at the present split, so a press and release without movement puts the panes back
        // where they were.
        m_barLeft = float(m_splitX);
        m_splitterMoving = true;
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_splitterMoving)
            return true;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The mouse position is relative to the strip, which stays put during a drag, so adding it
        // to m_splitX gives the place in the form. The strip must not move before release, or the
        // offset would be counted twice.
        float position = float(m_splitX) + float(mouse->position().x()) * ui::kTwipsPerPixel;
        // Keeps both panes usable: with a form 11000 twips wide and a minimum of 1000, the
        // position stays between 1000 and 10000.
        const float widest = float(formWidthTwips()) - m_minPaneWidth;
        if (position < m_minPaneWidth)
            position = m_minPaneWidth;
        else if (position > widest)
            position = widest;
        m_barLeft = position;
        picSplitter->move(ui::twipsToPixels(int(std::lround(position))), picSplitter->y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_splitterMoving)
            return true;
        // The panes are resized once, at release; until then only the bar follows the mouse. The
        // resize reads the bar's width, as set at the press.
        ResizeCodePanes(int(std::lround(m_barLeft)));
        picSplitter->hide();
        m_splitterMoving = false;
        return true;
    }
    default:
        return ui::Screen::eventFilter(watched, event);
    }
}

} // namespace masterfiles
