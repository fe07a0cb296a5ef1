#pragma once

#include "platform/reports/render.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

class Report;

// The report viewer control: a report's pages one at a time, with page
// navigation, zoom, the group tree, print and export to PDF. Printing goes
// to the default printer without a dialog (a PDF in the output folder when
// there is none); export writes a PDF into the output folder. Both say
// where the pages went through the message service.
class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // The report to show: its laid-out pages, which the viewer keeps as long
    // as it shows them. Throws ReportError when the report cannot be laid
    // out. nullptr empties the viewer.
    void setReportSource(const Report *report);
    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const { return m_doc; }

    // Shows the first page.
    void ViewReport();
    // Prints every page on the default printer; the outcome says where.
    // Throws ReportError.
    PrintOutcome PrintReport();
    // A PDF of every page in the output folder; returns its path. Throws
    // ReportError.
    QString ExportReport();

    // 1: the page's width fits the window; 2: the whole page fits; 25 to
    // 400: that percentage.
    void Zoom(int level);
    int zoomLevel() const { return m_zoom; }
    double scale() const { return m_scale; }

    void ShowFirstPage();
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowLastPage();
    void ShowNthPage(int page); // from 1
    int currentPage() const { return m_page + 1; }
    int pageCount() const;

    // The group tree: whether it may be shown (its button), and whether it
    // is shown.
    void setEnableGroupTree(bool enabled);
    void setDisplayGroupTree(bool shown);
    bool groupTreeShown() const;
    QTreeWidget *groupTree() const { return m_tree; }
    // The picture of the page shown (tests read it).
    QLabel *pageView() const { return m_view; }

    // The caption of the print job and of the exported file.
    void setJobName(const QString &name) { m_jobName = name; }

signals:
    // The print button. A handler that prints itself sets *useDefault to
    // false; otherwise the viewer prints.
    void PrintButtonClicked(bool *useDefault);
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render();
    void updateControls();
    void printClicked();
    void exportClicked();
    void treeClicked(QTreeWidgetItem *item);
    void zoomChosen(int index);
    void fillTree();

    std::shared_ptr<const Document> m_doc;
    int m_page = 0;
    int m_zoom = 1;
    double m_scale = 1;
    QString m_jobName;
    bool m_treeEnabled = true;

    QToolButton *m_first;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_last;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QToolButton *m_treeButton;
    QToolButton *m_print;
    QToolButton *m_export;
    QSplitter *m_splitter;
    QTreeWidget *m_tree;
    QScrollArea *m_scroll;
    QLabel *m_view;
};

} // namespace reports
