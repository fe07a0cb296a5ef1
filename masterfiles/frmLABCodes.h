#pragma once

#include "platform/ui/screen.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace masterfiles {

// Three small code tables of the laboratory (ova and parasites, antibiotics,
// amoebae), one tab each, kept in step with the tree beside them. A code is
// entered and saved on its tab; the browser ("...") finds, numbers and
// deletes codes and hands the one chosen to the tab.
class frmLABCodes : public ui::Screen {
    Q_OBJECT
public:
    explicit frmLABCodes(QWidget *parent = nullptr);

    // The tabs as the save and the tree number them.
    enum Tab { OvaTab = 0, AntibioticsTab = 1, AmoebaTab = 2 };

    void Form_Load() override;

    // One code of a tab's table, added or changed; true when it was saved.
    bool SaveLabCode(const QString &code, const QString &description, const QString &classification, bool active,
                     const QString &saveKind);
    // The tree and the tabs beside the splitter at x (twips from the left).
    void ResizeCodePanes(int x);

    void TreeView1_NodeClick(int node);
    void tabLABCodes_Click(int tab);
    void cmdBrowse_Click(int tab);
    void cmdSave_Click(int tab);
    void cmdCancel_Click(int tab);

    // The narrowest either pane may become, in twips.
    float MinPaneWidth() const { return m_minPaneWidth; }
    bool SplitterMoving() const { return m_splitterMoving; }
    // Where the splitter stands, in twips from the form's left edge.
    int SplitPosition() const { return m_splitX; }
    // A tab's code came from the browser's Add (true) or Edit (false).
    bool AddingCode(int tab) const { return m_entries[tab].adding; }

    QLabel *lblTitle;
    QLabel *lblTitleShadow;
    QTreeWidget *TreeView1;
    QFrame *imgSplitter;
    QFrame *picSplitter;
    QTabWidget *tabLABCodes;
    std::array<QPushButton *, 1> cmdLABCodes{};
    std::array<QLineEdit *, 3> txtOva{};
    std::array<QRadioButton *, 2> optOvaRecStat{};
    std::array<QLineEdit *, 2> txtAntibiotic{};
    std::array<QRadioButton *, 2> optAntibioticRecStat{};
    std::array<QLineEdit *, 2> txtAmoeba{};
    std::array<QRadioButton *, 2> optRecordStatus{};
    std::array<QPushButton *, 3> cmdBrowse{};
    QPushButton *cmdSaveOva;
    QPushButton *cmdSaveAntibiotics;
    QPushButton *cmdSaveAmoeba;
    QPushButton *cmdCancelOva;
    QPushButton *cmdCancelAntibiotics;
    QPushButton *cmdCancelAmoeba;
    QLabel *lblClassification;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where a tab's code came from, and the code it had.
    struct Entry {
        bool adding = false;
        QString proposed; // adding: the code the browser proposed
        QString loaded;   // editing: the code the browser copied
    };

    QLineEdit *codeBox(int tab) const;
    QLineEdit *descriptionBox(int tab) const;
    std::array<QRadioButton *, 2> statusOptions(int tab) const;
    QPushButton *saveButton(int tab) const;
    void setCodeEditable(int tab, bool editable);
    int formWidthTwips() const;

    std::array<Entry, 3> m_entries{};
    float m_minPaneWidth = 1000;
    bool m_splitterMoving = false;
    int m_splitX = 0;       // twips
    float m_barLeft = 0;    // the drag bar while it moves, twips
};

} // namespace masterfiles
