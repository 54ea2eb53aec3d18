#pragma once
// The outcome of one remote job: its state, what failed in plain words, its
// requests with how each went, the engine's messages of the one selected and
// the job's warnings; buttons open the request's log or the job's folder and
// show its output in the catalog. It only shows what it is given: the
// outcome is read from the job's folder before.

#include <QDialog>

#include <functional>
#include <string>

#include "platform/remote/JobOutcome.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QUrl;

namespace zandrel {

// The job as the job list shows it.
struct JobSummary {
    long requestId;
    std::string state, title, server, start;
};

class JobDetailsDialog final : public QDialog {
    Q_OBJECT

public:
    // showInCatalog: shows a dataset in the host's catalog; false when it cannot.
    JobDetailsDialog(const JobSummary& job, const remote::JobOutcome& outcome,
                     std::function<bool(const std::string& output)> showInCatalog, QWidget* parent = nullptr);

private:
    QWidget* SummaryPart(const JobSummary& job);
    QWidget* FailurePart();
    QWidget* WarningPart();
    QLayout* ButtonRow();
    void FillRequests();
    void SelectFirstFailed();
    void ShowSelected();
    const remote::RequestOutcome* Selected() const;
    void Open(const QUrl& url, const QString& shown);
    void ShowInCatalog();

    const remote::JobOutcome outcome_;
    std::function<bool(const std::string&)> showInCatalog_;
    const bool jobRuns_;
    QTableWidget* requests_ = nullptr;
    QPlainTextEdit* messages_ = nullptr;
    QPushButton* openLog_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QPushButton* showInCatalogButton_ = nullptr;
};

}  // namespace zandrel
