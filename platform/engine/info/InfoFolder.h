#pragma once
// Registers tables in a workspace's info folder: their arc.dir records,
// field definitions (arcNNNN.nit) and data paths (arcNNNN.dat). Every dataset
// of the workspace shares arc.dir, and other processes may register tables in
// it at the same moment, so a registration holds an exclusive lock on the
// info folder from reading arc.dir until it has replaced it (a new arc.dir is
// written beside it and renamed, so no reader or killed run ever meets a
// half-written one). Every file is opened through the folder's handle and
// never through a link; a registration that a kill interrupted is settled
// by the next one (InterruptedRegistration.h).

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/info/InfoTable.h"

namespace vel::info {

class InfoFolder {
public:
    // The info folder of workspace; it and its arc.dir are created when a
    // registration finds none.
    explicit InfoFolder(std::filesystem::path workspace);

    const std::filesystem::path& Path() const { return path_; }

    // In one locked pass: registers each table, reusing the number of an
    // active record of the same name (later active twins are marked deleted,
    // so no reader finds a stale one first), and marks the active records
    // named in retire deleted. A table's .nit and .dat are in place before
    // its record becomes visible. Raises EngineError naming the table or file.
    // beforeReplacing runs with the lock held, everything but arc.dir
    // in place and termination signals held back, just before the new
    // arc.dir is put in place: an output folder renamed there becomes
    // visible together with its tables. It must not wait (no flush, no lock).
    void Register(std::span<const ExternalTable> tables, const std::vector<std::string>& retire = {},
                  const std::function<void()>& beforeReplacing = {});

private:
    std::filesystem::path workspace_;
    std::filesystem::path path_;
};

}  // namespace vel::info
