#pragma once

#include "platform/ui/screen.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace prjGridEntry {
class GridEntry;
}

namespace results {

// "View By Sections": the laboratory results that the nursing stations see,
// by section; the chemistry section as a matrix of its exams against the
// days, with their normal values. It writes nothing.
class Form1 : public ui::Screen {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    void Form_Load() override;
    void cboSections_Click();
    void ShowSectionResults();
    void ShowChemistryMatrix();
    void GridEntry1_RowColChange();

    // The background of a section's cells; white for any other name.
    static QColor sectionColour(const QString &sectionName);
    // The combo's item of a section: the name in 30 characters, then the
    // first two characters of its code.
    static QString sectionItem(const QString &name, const QString &code);

    QLabel *lblInfo;
    QComboBox *cboSections;
    QPushButton *Command1;
    prjGridEntry::GridEntry *GridEntry1;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString chosenCode() const;
};

} // namespace results
