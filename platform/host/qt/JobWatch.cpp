#include "platform/host/qt/JobWatch.h"

#include <algorithm>
#include <optional>

#include "platform/remote/HttpClient.h"
#include "platform/remote/JobFolder.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteProcessing.h"

namespace zandrel {
namespace {

bool Ended(const remote::JobRow& row) { return remote::HasEnded(row.state); }

// Waiting, running, or still to be asked: worth asking again.
bool GoingOn(const remote::JobRow& row) {
    return row.asking || (!row.state.state.empty() && !Ended(row));
}

}  // namespace

JobWatch::JobWatch(registry::RegistryStore& store, QObject* parent) : QObject(parent), store_(store) {
    interval_.setInterval(kDefaultIntervalMs);
    connect(&interval_, &QTimer::timeout, this, &JobWatch::Tick);
    interval_.start();
}

JobWatch::~JobWatch() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void JobWatch::Refresh() {
    if (Asking()) {
        again_ = true;
        return;
    }
    StartQuery();
}

void JobWatch::Start() {
    if (firstRead_ && !Asking()) StartQuery();
}

// Nothing is asked of a server while no job waits or runs; a look at the
// job history's file is all a tick costs then.
void JobWatch::Tick() {
    if (Asking()) return;
    if (HistoryChanged() || AnyJobGoingOn()) StartQuery();
}

bool JobWatch::HistoryChanged() {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(history_, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(history_, ec);
    return !history_.empty() && (time != historyTime_ || size != historySize_);
}

bool JobWatch::AnyJobGoingOn() const {
    for (const auto& row : rows_) {
        if (GoingOn(row)) return true;
    }
    return false;
}

// The settings and the history are read here, on the window's thread; the
// query's thread gets only what they gave.
void JobWatch::StartQuery() {
    const remote::PasswordConverter converter;
    const remote::HttpClient unused;
    const remote::RemoteProcessing tool(store_, converter, unused);
    remote::JobListSources sources = tool.JobSources();
    history_ = sources.historyFile;
    std::error_code ec;
    historyTime_ = std::filesystem::last_write_time(history_, ec);
    historySize_ = ec ? 0 : std::filesystem::file_size(history_, ec);
    ReadRows(sources);
    const unsigned generation = ++generation_;
    const bool anyToAsk = std::any_of(rows_.begin(), rows_.end(), [](const remote::JobRow& r) {
        return r.asking || (Ended(r) && !r.outcomeRead);
    });
    if (!anyToAsk) {
        emit RowsRead();
        EndQuery(generation);
        return;
    }
    StartAsking(generation, std::move(sources));
    emit RowsRead();
}

// A row asked again shows what was last had of it until its answer comes,
// so that a list asked at an interval does not blink.
void JobWatch::ReadRows(const remote::JobListSources& sources) {
    std::map<long, remote::JobRow> previous;
    for (const auto& row : rows_) {
        if (!row.asking) previous[row.record.requestId] = row;
    }
    const remote::HttpClient unused;
    rows_ = remote::JobStateQuery(sources, unused).Rows();
    for (auto& row : rows_) {
        ApplyKnownOutcome(row);
        const auto last = previous.find(row.record.requestId);
        if (!row.asking || last == previous.end()) continue;
        row.state = last->second.state;
        row.problem = last->second.problem;
    }
    if (firstRead_) {
        for (const auto& row : rows_) atStart_.insert(row.record.requestId);
        firstRead_ = false;
    }
    for (const auto& row : rows_) NoteSighting(row);
}

void JobWatch::StartAsking(unsigned generation, remote::JobListSources sources) {
    stop_ = false;
    worker_ = std::thread([this, rows = rows_, generation, sources = std::move(sources), timeouts = timeouts_]() mutable {
        const remote::HttpClient http(timeouts, &stop_);
        const std::filesystem::path jobsFolder = sources.jobsFolder;
        const remote::JobStateQuery asking(std::move(sources), http);
        std::optional<std::map<long, std::filesystem::path>> folders;
        const auto settle = [&](std::size_t index) {
            remote::JobRow& row = rows[index];
            if (Ended(row) && !row.outcomeRead) {
                if (!folders) folders = remote::IndexJobFolders(jobsFolder);
                remote::ReadEndedOutcome(row, *folders);
            }
            QMetaObject::invokeMethod(
                this, [this, generation, index, row] { TakeAnswer(generation, index, row); }, Qt::QueuedConnection);
        };
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].asking && Ended(rows[i]) && !rows[i].outcomeRead) kept.push_back(i);
        }
        // The jobs' folders are near and the servers may be slow: the ends
        // kept are told in full before any server is asked.
        for (std::size_t index : kept) {
            if (stop_) break;
            settle(index);
        }
        asking.Ask(rows, settle);
        QMetaObject::invokeMethod(this, [this, generation] { EndQuery(generation); }, Qt::QueuedConnection);
    });
}

void JobWatch::TakeAnswer(unsigned generation, std::size_t index, const remote::JobRow& row) {
    if (generation != generation_ || index >= rows_.size()) return;
    rows_[index] = row;
    if (row.outcomeRead) outcomes_[row.record.requestId] = {row.warnings, row.failure};
    NoteSighting(row);
    emit RowAnswered(static_cast<int>(index));
}

void JobWatch::EndQuery(unsigned generation) {
    if (generation != generation_) return;
    if (worker_.joinable()) worker_.join();
    emit QueryEnded();
    if (again_) {
        again_ = false;
        StartQuery();
    }
}

void JobWatch::ApplyKnownOutcome(remote::JobRow& row) const {
    const auto known = outcomes_.find(row.record.requestId);
    if (known == outcomes_.end() || !Ended(row)) return;
    row.outcomeRead = true;
    row.warnings = known->second.warnings;
    row.failure = known->second.failure;
}

// A job is told of once, when it is seen ended after it was seen waiting or
// running, or when it was sent after the host started; the jobs that had
// ended before are not news.
void JobWatch::NoteSighting(const remote::JobRow& row) {
    const long id = row.record.requestId;
    if (row.asking || row.state.state.empty()) return;
    const bool ended = Ended(row);
    const auto seen = seenGoingOn_.find(id);
    const bool wasGoingOn = seen != seenGoingOn_.end() && seen->second;
    const bool sentSinceStart = atStart_.count(id) == 0;
    seenGoingOn_[id] = !ended;
    if (ended && (wasGoingOn || sentSinceStart) && told_.insert(id).second) emit JobEnded(row);
}

}  // namespace zandrel
