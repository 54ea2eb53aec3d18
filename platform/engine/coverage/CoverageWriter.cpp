/*
 * Writes the files of one coverage into a folder, encoding its records in the chosen precision.
 * The record methods encode into one shared buffer and append it to the file that State::File
 * opens on first use, so a kind never written leaves no file. Writing steps run in Guarded, which
 * bars the writer after a failure. Table rows go to their own files as they come, except the tic
 * and bounds rows, which are held in memory. Finish closes the open files, then writes the
 * projection, the tics and the bounds, so a coverage is complete only after it.
 */
#include "platform/engine/coverage/CoverageWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "common/AsciiCase.h"
#include "platform/engine/adf/FileHeader.h"
#include "platform/engine/adf/OutputFile.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/coverage/RecordFileWriter.h"
#include "platform/engine/files/InputFile.h"

namespace vel::coverage {
namespace {

namespace fs = std::filesystem;

// Header values of each kind of file: signature, single-precision code, and
// the fixed record length in words of each precision (0: records vary).
struct FileKind {
    const char* extension;
    const char* indexExtension;  // nullptr: no index
    std::int32_t signature;
    std::int32_t singleCode;
    std::int32_t singleRecordWords;
    std::int32_t doubleRecordWords;
};

constexpr FileKind kArcs{"adf", "adf", adf::kSignature, 1, 0, 0};
// Used for region files only; pal.adf has the same signature and code but the adf extension, which
// WritePolygon gives in place.
constexpr FileKind kPolygons{"pal", "pax", adf::kSignature, 11, 0, 0};
constexpr FileKind kCentroids{"adf", "adf", adf::kSignature, 14, 0, 0};
// Words are two bytes: a single-precision label is 8 + 6 * 4 = 32 bytes or 16 words, a double one
// 8 + 6 * 8 = 56 bytes or 28 words.
constexpr FileKind kLabels{"adf", nullptr, adf::kFixedRecordSignature, 2, 16, 28};
constexpr FileKind kAnnotation{"txt", "txx", adf::kSignature, 67, 0, 0};
// par.adf exists in double precision only and keeps its code.
constexpr std::int32_t kTolerancesCode = 40;
// One double tolerance record: 8 + 8 = 16 bytes, or 8 words.
constexpr std::int32_t kTolerancesRecordWords = 8;

adf::FileHeader HeaderOf(const FileKind& kind, Precision precision) {
    adf::FileHeader header;
    header.signature = kind.signature;
    // The sign tells the precision: arcs carry 1 in single and -1 in double.
    header.precisionCode = precision == Precision::Single ? kind.singleCode : -kind.singleCode;
    header.recordWords = precision == Precision::Single ? kind.singleRecordWords : kind.doubleRecordWords;
    return header;
}

// Refuses paths and control characters, so a name stays inside the folder. The character is taken
// as unsigned, since as a signed one the bytes of a UTF-8 letter would be negative and fall below
// the space.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < ' ' || c == 0x7F; });
}

void WriteWholeFile(const files::FolderHandle& folder, const std::string& name, std::span<const std::uint8_t> bytes) {
    adf::OutputFile file(folder, name);
    file.Append(bytes);
    file.Close();
}

// A file of the input, opened by the caller; the copy is a new file of this user's.
void CopyWholeFile(const FileDescriptor& source, const fs::path& from, const files::FolderHandle& folder,
                   const std::string& name) {
    adf::OutputFile file(folder, name);
    std::vector<std::uint8_t> buffer(1u << 16);
    // Reads on from where the descriptor stands, so the caller must hand over one not yet read. A
    // read interrupted by a signal is no error and is repeated.
    for (;;) {
        const ssize_t got = ::read(source.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw EngineError("cannot read " + from.string() + ": " + std::strerror(errno));
        if (got == 0) break;
        file.Append(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)));
    }
    file.Close();
}

}  // namespace

std::string BoundsFileName(Precision precision) { return precision == Precision::Single ? "bnd.adf" : "dblbnd.adf"; }
std::string TicsFileName(Precision precision) { return precision == Precision::Single ? "tic.adf" : "dbltic.adf"; }

struct CoverageWriter::State {
    explicit State(files::FolderHandle made) : folder(std::move(made)) {}

    files::FolderHandle folder;
    Precision precision = Precision::Single;
    // Open record files by their main file's name.
    std::map<std::string, std::unique_ptr<RecordFileWriter>> files;
    std::map<std::string, std::unique_ptr<adf::OutputFile>> tables;
    // The files that make the folder a coverage, held until Finish.
    std::map<std::string, std::vector<std::uint8_t>> lastTables;
    std::optional<std::string> projectionText;
    std::vector<std::uint8_t> record;
    std::int64_t annotations = 0;
    bool finished = false;
    bool failed = false;

    std::string Where() const { return "coverage " + folder.Path().string(); }

    void CheckUsable() const {
        if (finished) throw EngineError(Where() + " is already finished");
        if (failed) throw EngineError(Where() + " cannot be written after an earlier failure");
    }

    // A failure leaves the files in an unknown state, so the writer refuses any further work.
    template <typename Step>
    void Guarded(Step step) {
        // Outside the try, so calling a finished writer raises without marking it failed. Name
        // checks run inside the step, so a single bad name does end the writer.
        CheckUsable();
        try {
            step();
        } catch (...) {
            failed = true;
            throw;
        }
    }

    // Opens a record file on first use and finds it by name afterwards, when the kind and index
    // are no longer looked at. With kArcs, "arc" and "arx" give arc.adf and arx.adf; with
    // kPolygons, "roads" twice gives roads.pal and roads.pax. The header takes the precision at
    // that moment, so it must be set before the first record.
    RecordFileWriter& File(const std::string& base, const FileKind& kind, const std::string& indexBase) {
        const std::string name = base + "." + kind.extension;
        auto found = files.find(name);
        if (found != files.end()) return *found->second;
        std::optional<std::string> index;
        if (kind.indexExtension != nullptr) index = indexBase + "." + kind.indexExtension;
        auto writer = std::make_unique<RecordFileWriter>(folder, name, index, HeaderOf(kind, precision));
        return *files.emplace(name, std::move(writer)).first->second;
    }

    // A file never opened counts 0. The counts live in the open writers, which Finish drops, so
    // they are to be read before it.
    std::int64_t Records(const std::string& name) const {
        const auto found = files.find(name);
        return found == files.end() ? 0 : found->second->Records();
    }

    void CheckName(const std::string& name, const char* what) const {
        if (!IsPlainFileName(name)) throw EngineError(Where() + ": " + name + " cannot name " + what);
    }

    void WriteLast() {
        // The boundary file last of all: a folder is taken for a coverage once it has tics and bounds.
        for (const std::string& name : {TicsFileName(precision), BoundsFileName(precision)}) {
            const auto found = lastTables.find(name);
            if (found != lastTables.end()) WriteWholeFile(folder, name, found->second);
        }
    }
};

CoverageWriter::CoverageWriter(const fs::path& folder, Precision precision)
    : CoverageWriter(files::MakeDatasetFolder(folder, "coverage"), precision) {}

CoverageWriter::CoverageWriter(files::FolderHandle folder, Precision precision)
    : state_(std::make_unique<State>(std::move(folder))) {
    state_->precision = precision;
}

// Defined here because State is complete only here. Destroying the writer without Finish leaves
// the held tics and bounds unwritten.
CoverageWriter::~CoverageWriter() = default;

Precision CoverageWriter::OutputPrecision() const { return state_->precision; }
const fs::path& CoverageWriter::Folder() const { return state_->folder.Path(); }

void CoverageWriter::WriteArc(const ArcRecord& arc) {
    state_->Guarded([&] {
        EncodeArc(arc, state_->precision, state_->record);
        state_->File("arc", kArcs, "arx").Append(state_->record);
    });
}

void CoverageWriter::WritePolygon(const PolygonRecord& polygon, const std::string& region) {
    state_->Guarded([&] {
        if (!region.empty()) state_->CheckName(region, "a region");
        EncodePolygon(polygon, state_->precision, state_->record);
        if (region.empty()) {
            state_->File("pal", FileKind{"adf", "adf", adf::kSignature, 11, 0, 0}, "pax").Append(state_->record);
        } else {
            // Lower case on disk, so Roads and ROADS add to the same roads.pal.
            state_->File(AsciiLower(region), kPolygons, AsciiLower(region)).Append(state_->record);
        }
    });
}

void CoverageWriter::WriteCentroid(const CentroidRecord& centroid) {
    state_->Guarded([&] {
        EncodeCentroid(centroid, state_->precision, state_->record);
        state_->File("cnt", kCentroids, "cnx").Append(state_->record);
    });
}

void CoverageWriter::WriteLabel(const LabelRecord& label) {
    state_->Guarded([&] {
        EncodeLabel(label, state_->precision, state_->record);
        // kLabels has no index extension, so the empty index name is never used.
        state_->File("lab", kLabels, "").Append(state_->record);
    });
}

void CoverageWriter::WriteAnnotation(const AnnotationRecord& annotation, const std::string& subclass) {
    state_->Guarded([&] {
        if (!subclass.empty()) state_->CheckName(subclass, "an annotation subclass");
        EncodeAnnotation(annotation, state_->precision, state_->record);
        if (subclass.empty()) {
            state_->File("txt", FileKind{"adf", "adf", adf::kSignature, 67, 0, 0}, "txx").Append(state_->record);
        } else {
            state_->File(AsciiLower(subclass), kAnnotation, AsciiLower(subclass)).Append(state_->record);
        }
        // Counted here since annotation may be spread over txt.adf and several subclass files;
        // reached only after the append succeeded.
        ++state_->annotations;
    });
}

void CoverageWriter::WriteTolerances(const std::vector<ToleranceRecord>& tolerances) {
    state_->Guarded([&] {
        std::vector<std::uint8_t> file;
        if (state_->precision == Precision::Double) {
            adf::FileHeader header{adf::kFixedRecordSignature, kTolerancesCode, kTolerancesRecordWords, 0};
            // The header states the length of the whole file in words, so the number of records
            // must be known before it is encoded: ten of them add 160 bytes, 80 words. Single
            // precision writes the records alone, 12 bytes each.
            header.fileWords = static_cast<std::int32_t>(
                (adf::kFileHeaderBytes + tolerances.size() * ToleranceRecordBytes(Precision::Double)) / 2);
            const auto bytes = header.Encode();
            file.assign(bytes.begin(), bytes.end());
        }
        for (const ToleranceRecord& tolerance : tolerances) {
            EncodeTolerance(tolerance, state_->precision, state_->record);
            file.insert(file.end(), state_->record.begin(), state_->record.end());
        }
        WriteWholeFile(state_->folder, state_->precision == Precision::Single ? "tol.adf" : "par.adf", file);
    });
}

void CoverageWriter::AppendTableRecord(const std::string& fileName, std::span<const std::uint8_t> record) {
    state_->Guarded([&] {
        state_->CheckName(fileName, "a table's data file");
        const std::string name = AsciiLower(fileName);
        // Only the names of the coverage's own precision are held back: in a double coverage
        // dbltic.adf waits for Finish, while tic.adf is appended like any other table.
        if (name == TicsFileName(state_->precision) || name == BoundsFileName(state_->precision)) {
            auto& held = state_->lastTables[name];
            held.insert(held.end(), record.begin(), record.end());
            return;
        }
        auto found = state_->tables.find(name);
        if (found == state_->tables.end()) {
            found = state_->tables.emplace(name, std::make_unique<adf::OutputFile>(state_->folder, name)).first;
        }
        found->second->Append(record);
    });
}

void CoverageWriter::CopyFile(const fs::path& from, const std::string& fileName) {
    state_->Guarded([&] {
        state_->CheckName(fileName, "a coverage file");
        CopyWholeFile(files::OpenInputFile(from, files::Links::Refused), from, state_->folder, fileName);
    });
}

void CoverageWriter::CopyFile(const FileDescriptor& from, const fs::path& shownAs, const std::string& fileName) {
    state_->Guarded([&] {
        state_->CheckName(fileName, "a coverage file");
        CopyWholeFile(from, shownAs, state_->folder, fileName);
    });
}

void CoverageWriter::SetProjectionText(std::string prjAdfText) {
    // Nothing is written yet, so a check is enough. A second call replaces the text, and an empty
    // text still makes an empty prj.adf.
    state_->CheckUsable();
    state_->projectionText = std::move(prjAdfText);
}

void CoverageWriter::Finish() {
    state_->Guarded([&] {
        // The record and table files are closed before the tics and bounds are written, so a
        // failure here leaves the folder without them.
        for (auto& [name, file] : state_->files) file->Close();
        for (auto& [name, file] : state_->tables) file->Close();
        if (state_->projectionText) {
            const std::string& text = *state_->projectionText;
            WriteWholeFile(state_->folder, "prj.adf",
                           std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        }
        state_->WriteLast();
    });
    // Reached only when the whole step succeeded; from here CheckUsable refuses further writing, a
    // second Finish included.
    state_->finished = true;
    state_->files.clear();
    state_->tables.clear();
}

std::int64_t CoverageWriter::Arcs() const { return state_->Records("arc.adf"); }
// Polygons of region files are not in this count.
std::int64_t CoverageWriter::Polygons() const { return state_->Records("pal.adf"); }
std::int64_t CoverageWriter::Labels() const { return state_->Records("lab.adf"); }
std::int64_t CoverageWriter::Annotations() const { return state_->annotations; }

}  // namespace vel::coverage
