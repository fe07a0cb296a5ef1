#pragma once

#include "platform/hospital/hospitalsystem.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace hospital {

// Prints the result sheet of a request by its exam's pair of format codes.
// The result formats install it at start; until then the viewer says that no
// printout is available.
using ResultSheetPrinter =
    std::function<void(const QString &formType, const QString &valueType, const QString &requestNum)>;
void setResultSheetPrinter(ResultSheetPrinter printer);

// The viewer's window: the requests above, the results of the chosen one
// below, its remarks and who entered and verified it.
class ResultViewerDialog : public QDialog {
    Q_OBJECT
public:
    struct Request {
        QString requestNum, chargeSlip, requested, exam, section, state;
        QString resultBy, resultDate, verifiedBy, verifiedDate, remarks, formType, valueType;
        bool stat = false;
        bool withResult = false;
    };

    ResultViewerDialog(QString heading, QList<Request> requests, std::shared_ptr<db::Connection> connection,
                       QWidget *parent = nullptr);

    QLabel *lblPatient;
    QTreeWidget *lvwRequests;
    QTableWidget *grdResults;
    QLabel *lblSigned;
    QLabel *lblRemarks;
    QPushButton *cmdPrint;
    QPushButton *cmdClose;

private:
    void showResults();
    void printSheet();

    QList<Request> m_requests;
    std::shared_ptr<db::Connection> m_connection;
};

} // namespace hospital

namespace labresultinquiry {

// The laboratory's result viewer, on a connection of its own.
class labresultviewer : public hospital::IResultViewer {
public:
    explicit labresultviewer(std::shared_ptr<const hospital::HospitalSystemConfig> config) : m_config(std::move(config)) {}

    void setIDNumber(const QString &idNumber) override { m_idNumber = idNumber; }
    void setUserId(const QString &employeeCode) override { m_userId = employeeCode; }
    void setCSNumber(const QString &chargeSlip) override { m_csNumber = chargeSlip; }
    void setViewMode(const QString &mode) override { m_viewMode = mode; }
    void Show_Results() override;

private:
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
    QString m_idNumber;
    QString m_userId;
    QString m_csNumber;
    QString m_viewMode;
};

} // namespace labresultinquiry
