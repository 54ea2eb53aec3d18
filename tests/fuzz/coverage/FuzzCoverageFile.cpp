// Fuzzes the reading of one kind of coverage file (QUARNET_FUZZ_KIND): each
// input is written to a file and read record by record as a projection reads
// it. A refusal is an EngineError; anything else (a crash, a sanitizer report,
// memory beyond libFuzzer's limit) is a finding.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/CoverageFolder.h"
#include "platform/engine/coverage/CoverageRecords.h"
#include "platform/engine/coverage/RecordFileReader.h"
#include "platform/engine/coverage/TableCopy.h"
#include "platform/engine/info/InfoTableReader.h"

namespace {

namespace fs = std::filesystem;
using namespace vel::coverage;

// Writes an input into a scratch dataset folder with the subfolders "cov" and "info", then reads
// it back through the reader and decoder of the kind named by QUARNET_FUZZ_KIND. ReadKind maps the
// kind to its file name and decoder, and ReadRecords runs the loop for the kinds whose records
// carry a number. The folder is made once per process and its files are overwritten by the next
// input; the process id in its name keeps parallel fuzzing processes apart.
fs::path ScratchFolder() {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const fs::path folder = fs::path(dir) / ("quarnet-fuzz-cover-" + std::to_string(getpid()));
    fs::create_directories(folder / "cov");
    fs::create_directories(folder / "info");
    return folder;
}

// Opening with "wb" truncates, so a short input leaves no tail of a longer one before it. When the
// file cannot be opened the input is dropped without a word, and the read that follows meets
// whatever the folder held before.
void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// Next sets number for the record it returns, and the loop ends when it returns nothing. An
// EngineError thrown by the reader or the decoder is not caught here but in
// LLVMFuzzerTestOneInput.
template <typename Decode>
void ReadRecords(const fs::path& file, Decode decode) {
    RecordFileReader reader(file);
    std::int32_t number = 0;
    while (auto bytes = reader.Next(number)) decode(number, *bytes, reader.FilePrecision());
}

void ReadKind(const std::string& kind, const fs::path& folder, const std::uint8_t* data, std::size_t size) {
    const fs::path cov = folder / "cov";
    if (kind == "arcs") {
        WriteFile(cov / "arc.adf", data, size);
        ReadRecords(cov / "arc.adf", [](std::int32_t n, RecordBytes b, Precision p) { DecodeArc(n, b, p); });
    } else if (kind == "polygons") {
        WriteFile(cov / "pal.adf", data, size);
        ReadRecords(cov / "pal.adf", [](std::int32_t n, RecordBytes b, Precision p) { DecodePolygon(n, b, p); });
    } else if (kind == "centroids") {
        WriteFile(cov / "cnt.adf", data, size);
        ReadRecords(cov / "cnt.adf", [](std::int32_t n, RecordBytes b, Precision p) { DecodeCentroid(n, b, p); });
    } else if (kind == "annotation") {
        WriteFile(cov / "txt.adf", data, size);
        ReadRecords(cov / "txt.adf", [](std::int32_t n, RecordBytes b, Precision p) { DecodeAnnotation(n, b, p); });
    } else if (kind == "labels") {
        WriteFile(cov / "lab.adf", data, size);
        RecordFileReader reader(cov / "lab.adf");
        while (auto bytes = reader.NextFixed(LabelRecordBytes(reader.FilePrecision()))) {
            DecodeLabel(*bytes, reader.FilePrecision());
        }
    } else if (kind == "tolerances") {
        WriteFile(cov / "tol.adf", data, size);
        const bool isDouble = IsDoubleTolerances(cov / "tol.adf");
        const auto bytes = ReadHeaderlessFile(cov / "tol.adf", 1u << 20);
        const Precision precision = isDouble ? Precision::Double : Precision::Single;
        const std::size_t record = ToleranceRecordBytes(precision);
        for (std::size_t offset = isDouble ? vel::adf::kFileHeaderBytes : 0; offset + record <= bytes.size(); offset += record) {
            DecodeTolerance(RecordBytes(std::span(bytes.data() + offset, record), "tolerance"), precision);
        }
    } else if (kind == "info") {
        // Two 16-bit lengths, then an arc.dir, a .nit and a .dat for tables
        // ARC0000 to ARC0003 of coverage "cov"; what follows the .dat's
        // 80-byte data path is the records, in every data file the seeds'
        // paths name (cov/pat.adf, bnd.adf, tic.adf, aat.adf) and in
        // info/data.adf. The tables are read and their records copied as a
        // projection copies them.
        if (size < 4) return;
        const std::size_t directory = std::min<std::size_t>(size - 4, data[0] << 8 | data[1]);
        const std::size_t nit = std::min<std::size_t>(size - 4 - directory, data[2] << 8 | data[3]);
        const std::uint8_t* dat = data + 4 + directory + nit;
        const std::size_t datSize = size - 4 - directory - nit;
        WriteFile(folder / "info" / "arc.dir", data + 4, directory);
        for (int number = 0; number < 4; ++number) {
            char base[16];
            std::snprintf(base, sizeof base, "arc%04d", number);
            WriteFile(folder / "info" / (std::string(base) + ".nit"), data + 4 + directory, nit);
            WriteFile(folder / "info" / (std::string(base) + ".dat"), dat, datSize);
        }
        const std::size_t records = datSize > 80 ? datSize - 80 : 0;
        for (const fs::path& file : {cov / "pat.adf", cov / "bnd.adf", cov / "tic.adf", cov / "aat.adf",
                                     folder / "info" / "data.adf"}) {
            WriteFile(file, dat + datSize - records, records);
        }
        for (vel::info::StoredTable& stored : vel::info::ReadDatasetTables(folder, "cov").tables) {
            if (!stored.data) continue;
            TableCopy copy(std::move(stored), "cov", "new", Precision::Double);
            std::vector<std::uint8_t> encoded;
            copy.ReadRecords([&](std::span<const std::uint8_t> record) { copy.Encode(copy.Decode(record), encoded); });
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = ScratchFolder();
    try {
        ReadKind(QUARNET_FUZZ_KIND, folder, data, size);
    } catch (const vel::EngineError&) {
        // A refusal with a message is the expected answer to a damaged file.
    }
    return 0;
}
