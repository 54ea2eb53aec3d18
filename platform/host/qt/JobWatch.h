#pragma once
// The host's watch over the user's remote jobs. The clusters are asked on a
// thread of its own, so that no window ever waits for a server; the rows
// come first from the job history and fill in as the answers come. While a
// job waits or runs, and whenever the job history grows, it asks again at an
// interval; and it tells when a job ends that it saw waiting or running, or
// that was sent while the host ran.

#include <QObject>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/remote/HttpClient.h"
#include "platform/remote/JobStateQuery.h"

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel {

class JobWatch final : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultIntervalMs = 10000;

    explicit JobWatch(registry::RegistryStore& store, QObject* parent = nullptr);
    // A query under way is stopped (within about a second) and waited for.
    ~JobWatch() override;

    // The job history's rows, oldest first, with the states had so far.
    const std::vector<remote::JobRow>& Rows() const { return rows_; }
    bool Asking() const { return worker_.joinable(); }
    // Asks again now, or once the query under way has ended.
    void Refresh();
    // The first query, unless one was made already.
    void Start();
    void SetInterval(int milliseconds) { interval_.setInterval(milliseconds); }
    // The bounds of each question to a server (from the next query on).
    void SetTimeouts(remote::HttpTimeouts timeouts) { timeouts_ = timeouts; }

signals:
    // The rows were read again from the job history.
    void RowsRead();
    // Row index of Rows() has its answer.
    void RowAnswered(int index);
    void QueryEnded();
    // A job the user sent ended: its row as last seen.
    void JobEnded(const remote::JobRow& row);

private:
    void Tick();
    void StartQuery();
    void ReadRows(const remote::JobListSources& sources);
    void StartAsking(unsigned generation, remote::JobListSources sources);
    void TakeAnswer(unsigned generation, std::size_t index, const remote::JobRow& row);
    void EndQuery(unsigned generation);
    void NoteSighting(const remote::JobRow& row);
    bool AnyJobGoingOn() const;
    bool HistoryChanged();
    void ApplyKnownOutcome(remote::JobRow& row) const;

    struct Outcome {
        std::vector<std::string> warnings;
        std::string failure;
    };

    registry::RegistryStore& store_;
    std::vector<remote::JobRow> rows_;
    QTimer interval_;
    remote::HttpTimeouts timeouts_{5, 15, 15};
    std::thread worker_;
    std::atomic<bool> stop_{false};
    unsigned generation_ = 0;
    bool again_ = false;
    bool firstRead_ = true;
    std::set<long> atStart_;            // the jobs of the history when the host started
    std::map<long, bool> seenGoingOn_;  // the last sighting of each job: waiting or running
    std::set<long> told_;
    std::map<long, Outcome> outcomes_;  // of the ended jobs whose folders were read
    std::filesystem::path history_;
    std::filesystem::file_time_type historyTime_{};
    std::uintmax_t historySize_ = 0;
};

}  // namespace zandrel
