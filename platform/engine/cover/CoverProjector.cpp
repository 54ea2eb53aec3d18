/*
 * Runs one coverage projection from request to registered output. Project first settles the output
 * name, the coordinate systems, the shaping distances and the precision, so that bad requests fail
 * before an output folder is begun. It then lets CoverProjection write into a partial folder while
 * a second thread works out the transformation report. The helpers supply the inputs: the input
 * folder, the table definitions (registered or made up for BND and TIC) and the stored bounds. The
 * order matters at the end: the writer finishes, the report thread is joined, and then the folder
 * is moved and its tables registered as one step.
 */
#include "platform/engine/cover/CoverProjector.h"

#include <ogr_spatialref.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/AsciiCase.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/WarningPrefix.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/GdalErrorCapture.h"
#include "platform/engine/cover/CoverProjection.h"
#include "platform/engine/cover/CoverTransform.h"
#include "platform/engine/coverage/CoverageFolder.h"
#include "platform/engine/coverage/CoverageWriter.h"
#include "platform/engine/coverage/RecordFileReader.h"
#include "platform/engine/coverage/TableCopy.h"
#include "platform/engine/info/InfoFolder.h"
#include "platform/engine/info/InfoTableReader.h"
#include "platform/engine/prj/InputDescriptionCheck.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/RequestSections.h"
#include "platform/engine/prj/SectionText.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "platform/engine/prj/TransformationReport.h"
#include "platform/engine/process/FileSystemDiskSync.h"
#include "platform/engine/process/OutputName.h"
#include "platform/engine/process/OutputPath.h"
#include "platform/engine/process/PartialFolder.h"
#include "platform/engine/threads/PooledThread.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// The share of the run that reading and writing the records take; the
// commit and the registration come after.
constexpr double kRecordsShare = 0.99;

fs::path ResolveInput(const std::string& input) {
    std::error_code ec;
    if (!fs::is_directory(input, ec)) throw EngineError("Project: the input coverage " + input + " does not exist.");
    // Resolving links and dots gives the folder's real name and parent. Both matter later: the
    // last component is the prefix looked up among the registered tables, and the parent is the
    // workspace whose info folder is read.
    fs::path resolved = fs::weakly_canonical(fs::absolute(input), ec);
    if (ec) throw EngineError("Project: the input coverage " + input + " cannot be found: " + ec.message());
    // A path that ends in a separator has an empty last component, which would leave the coverage
    // without a name, so its parent is taken.
    if (resolved.filename().empty()) resolved = resolved.parent_path();
    return resolved;
}

// DENSIFY and GENERALIZE, from whichever section gives them.
std::optional<double> ReadDistance(const prj::ProjectionFile& sections, const std::string& keyword,
                                   const std::string& file) {
    // Stays empty when neither section has the keyword, which callers take as the shaping not
    // being asked for.
    std::optional<double> distance;
    for (const prj::ProjectionSection* section : {&sections.input, &sections.output}) {
        for (const std::string& line : section->subcommands) {
            const prj::KeywordLine parts = prj::SplitKeywordLine(line);
            if (parts.keyword != keyword) continue;
            const std::optional<double> value = prj::ParseNumber(parts.value);
            // Written as a negated comparison so that a NaN is refused along with zero and
            // negative numbers.
            if (!value || !(*value > 0)) {
                throw EngineError("Project: projection file " + file + ": " + keyword + " " + parts.value +
                                  " is not a positive distance.");
            }
            // Repeats are compared by value across both sections: 100 in the input section and 100
            // in the output section pass, while 100 and then 200 are refused because neither could
            // be preferred.
            if (distance && *distance != *value) {
                throw EngineError("Project: projection file " + file + ": " + keyword + " is given twice, as " +
                                  prj::ProjNumber(*distance) + " and as " + parts.value + ".");
            }
            distance = value;
        }
    }
    return distance;
}

// A coverage's BND and TIC tables, when its folder has their files but its
// workspace does not register them, get the usual definitions.
std::optional<info::StoredTable> UnregisteredTable(const coverage::CoverageFolder& input, const std::string& kind) {
    // The folder name becomes the table's prefix: a coverage in a folder named roads gets
    // ROADS.BND or ROADS.TIC.
    const std::string name = input.folder.filename().string();
    for (const auto& [file, path] : input.others) {
        const bool single = file == (kind == "BND" ? "bnd.adf" : "tic.adf");
        const bool isDouble = file == (kind == "BND" ? "dblbnd.adf" : "dbltic.adf");
        if (!single && !isDouble) continue;
        // The file name alone decides the layout. The first matching file ends the search, so a
        // folder holding both forms yields one table, from whichever is listed first.
        const std::int16_t size = single ? 4 : 8;
        const std::int16_t width = single ? 12 : 18, decimals = single ? 3 : 5;
        info::StoredTable table;
        table.table.name = AsciiUpper(name + "." + kind);
        using info::FieldType;
        if (kind == "BND") {
            for (const char* field : {"XMIN", "YMIN", "XMAX", "YMAX"}) {
                table.table.fields.push_back({field, size, FieldType::BinaryFloat, width, decimals});
            }
        } else {
            table.table.fields.push_back({"IDTIC", 4, FieldType::BinaryInteger, 5, -1});
            table.table.fields.push_back({"XTIC", size, FieldType::BinaryFloat, width, decimals});
            table.table.fields.push_back({"YTIC", size, FieldType::BinaryFloat, width, decimals});
        }
        // Fields are packed without gaps, each offset being the sum of the sizes before it. A
        // single-precision BND gets offsets 0, 4, 8 and 12 and a record length of 16; a
        // double-precision TIC gets 0, 4 and 12 and a length of 20.
        int offset = 0;
        for (const info::FieldDefinition& field : table.table.fields) table.offsets.push_back(offset), offset += field.size;
        table.recordLength = offset;
        table.dataFile = path;
        table.data = std::make_shared<const FileDescriptor>(input.Open(path));
        struct stat status {};
        // When the size cannot be read, dataBytes keeps its initial value and the table is
        // returned all the same.
        if (::fstat(table.data->Get(), &status) == 0) table.dataBytes = static_cast<std::uint64_t>(status.st_size);
        return table;
    }
    return std::nullopt;
}

// Gathers the tables to copy in a fixed order: the registered ones, then a TIC and a BND made up
// where none was registered. Problems met on the way become warnings, not errors.
std::vector<coverage::TableCopy> TablesOf(const coverage::CoverageFolder& input, const fs::path& output,
                                          coverage::Precision precision, MessageList& out) {
    const std::string oldName = input.folder.filename().string();
    const std::string newName = output.filename().string();
    std::vector<coverage::TableCopy> tables;
    bool hasBounds = false, hasTics = false;
    info::DatasetTables stored = info::ReadDatasetTables(input.folder.parent_path(), oldName);
    for (const std::string& warning : stored.warnings) out.Add(std::string(kWarningPrefix) + warning);
    for (info::StoredTable& table : stored.tables) {
        // A table skipped here does not set the flags below, so a BND or TIC whose registered data
        // file is gone can still be replaced by one found in the coverage folder.
        if (!table.data) {
            out.Add(std::string(kWarningPrefix) + "the table " + table.table.name + " was not copied: its data file " +
                    table.dataFile.string() + " does not exist.");
            continue;
        }
        // The stored table is moved from here, so its kind is asked of the new copy and not of the
        // old variable.
        tables.emplace_back(std::move(table), oldName, newName, precision);
        hasBounds = hasBounds || tables.back().Kind() == "BND";
        hasTics = hasTics || tables.back().Kind() == "TIC";
    }
    for (const auto& [kind, present] : {std::pair{"TIC", hasTics}, std::pair{"BND", hasBounds}}) {
        if (present) continue;
        if (auto table = UnregisteredTable(input, kind)) tables.emplace_back(std::move(*table), oldName, newName, precision);
    }
    // A PAT or AAT data file that no registered table names goes over as it is, without its measures.
    for (const auto& other : input.others) {
        const std::string kind = other.first == "pat.adf" ? "PAT" : other.first == "aat.adf" ? "AAT" : "";
        // Both kind and file name must match: a registered PAT that keeps its data in a
        // differently named file does not account for pat.adf.
        if (kind.empty() || std::any_of(tables.begin(), tables.end(), [&](const coverage::TableCopy& table) {
                return table.Kind() == kind && table.FileName() == other.first;
            })) {
            continue;
        }
        out.Add(std::string(kWarningPrefix) + other.second.string() + " is the data of no table registered in " +
                (input.folder.parent_path() / "info" / "arc.dir").string() + ": it is copied as it is, not as the " +
                "output's " + kind + ".");
    }
    return tables;
}

// The folder goes into place inside the registration, just before the new
// arc.dir: a reader finds the coverage and its tables together or neither.
// The files reach the disk first, while a termination signal still ends
// the run at once.
void CommitAndRegister(PartialFolder& partial, const fs::path& output, const std::vector<coverage::TableCopy>& tables) {
    std::vector<info::ExternalTable> definitions;
    for (const coverage::TableCopy& table : tables) definitions.push_back(table.Output());
    const FileSystemDiskSync disk;
    partial.Flush(output, disk);
    try {
        // The move is passed in as a callback so that it happens within Register, and not before
        // or after it.
        info::InfoFolder(output.parent_path()).Register(definitions, {}, [&] { partial.MoveIntoPlace(output); });
    } catch (...) {
        // Register can fail before or after the callback has moved the folder, so the withdrawal
        // covers both cases before the error goes on to the caller.
        partial.Withdraw();
        throw;
    }
    partial.FlushOutputFolder(disk);
}

// The coverage's bounds as its BND data file holds them; empty when it has none.
coverage::Box StoredBounds(const coverage::CoverageFolder& input) {
    coverage::Box box;
    for (const auto& [name, path] : input.others) {
        const bool single = name == "bnd.adf";
        if (!single && name != "dblbnd.adf") continue;
        const coverage::Precision precision = single ? coverage::Precision::Single : coverage::Precision::Double;
        try {
            // The record is two coordinate pairs, the low corner and then the high one. Reading a
            // pair advances the record, so the two reads must stay in this order.
            const std::vector<std::uint8_t> bytes = coverage::ReadHeaderlessFile(input.Open(path), path, 4096);
            coverage::RecordBytes record(bytes, path.string());
            const coverage::Point low = record.Pair(precision);
            box.Add(low);
            box.Add(record.Pair(precision));
        } catch (const EngineError&) {
            return {};  // the report goes without an area of interest
        }
    }
    return box;
}

// One takes the singular and all else the plural: 1 arc, 0 arcs, 2 arcs.
std::string Count(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void AddResultLines(const CoverRequest& request, const fs::path& output, coverage::Precision precision,
                    const CoverProjection& projection, const LineShapingOptions& shaping, MessageList& out) {
    const ProjectionCounts& counts = projection.Counts();
    out.Add("Project: " + request.input + " projected to " + output.string() + " in " +
            coverage::PrecisionName(precision) + " precision: " + Count(counts.arcs, "arc", "arcs") + ", " +
            Count(counts.polygons, "polygon", "polygons") + ", " + Count(counts.labels, "label", "labels") + " and " +
            Count(counts.annotations, "annotation", "annotations") + ".");
    if (shaping.densify || shaping.generalize) {
        std::string what;
        if (shaping.densify) what = "DENSIFY " + prj::ProjNumber(*shaping.densify);
        // The joining word appears only when DENSIFY was written first, so GENERALIZE alone starts
        // the text.
        if (shaping.generalize) what += (what.empty() ? "" : " and ") + std::string("GENERALIZE ") + prj::ProjNumber(*shaping.generalize);
        out.Add("Project: " + what + ": " + std::to_string(counts.verticesRead) + " vertices read, " +
                std::to_string(counts.verticesWritten) + " written.");
    }
    std::string names;
    for (const coverage::TableCopy& table : projection.Tables()) names += (names.empty() ? "" : ", ") + table.Output().name;
    if (!names.empty()) {
        out.Add("Project: " + Count(static_cast<std::int64_t>(projection.Tables().size()), "table", "tables") +
                " registered in " + (output.parent_path() / "info").string() + ": " + names + ".");
    }
}

}  // namespace

void CoverProjector::Project(const CoverRequest& request, const PrecisionRules& rules, MessageList& out,
                             const ProgressSink& progress) {
    // Declared first so that it is in place for all the GDAL work below; its warnings are read
    // near the end.
    GdalErrorCapture errors;
    const fs::path output = ResolveNewOutput(request.output);
    CheckOutputName(output, "coverage");
    const prj::ProjectionFile sections = prj::ReadRequestSections(request.projectionFile);
    const std::string sourceWkt = prj::SectionWkt(sections.input, request.projectionFile, "INPUT");
    const std::string outputWkt = prj::SectionWkt(sections.output, request.projectionFile, "OUTPUT");
    const LineShapingOptions shaping{ReadDistance(sections, "DENSIFY", request.projectionFile),
                                     ReadDistance(sections, "GENERALIZE", request.projectionFile)};
    const coverage::CoverageFolder input = coverage::CoverageFolder::Find(ResolveInput(request.input));
    const coverage::Precision precision = DerivedPrecision(rules, input.StoredPrecision());
    prj::CheckInputDescription(request.input, prj::InputKind::Coverage, sections.input, out);
    CoverProjection::CheckBeforeWriting(input, shaping, precision, out);
    // Constructed after the checks, and before the projection, which keeps a reference to it.
    CoverBatchTransform transform(sourceWkt, outputWkt, shaping);

    // PROJ is asked which transformation it uses while the coordinates are
    // transformed: the report has a PROJ context of its own.
    std::optional<prj::TransformationReport> report;
    // The thread works on report, input and both WKT strings by reference. They are declared
    // before it and so outlive it, and report must not be touched until Join has returned.
    threads::PooledThread reporting([&] {
        report = prj::TransformationReport::Kept(sourceWkt, outputWkt, CoverTransform::AreaOf(StoredBounds(input), sourceWkt));
    });
    PartialFolder partial(output);
    // Optional because it is built inside the block, next to the writer, but is still needed after
    // it. Once the block ends its reference to the writer dangles: Counts and Tables remain
    // usable, being its own members, but Run does not.
    std::optional<CoverProjection> projection;
    {
        coverage::CoverageWriter writer(partial.Folder(), precision);
        writer.SetProjectionText(prj::PrjAdfText(sections.output));
        projection.emplace(input, TablesOf(input, output, precision, out), transform, writer);
        projection->TellProgress(progress, kRecordsShare);
        projection->Run();
        // The writer is finished and destroyed before the folder is flushed and moved.
        writer.Finish();
    }
    reporting.Join();
    report->AddTo(out);
    CommitAndRegister(partial, output, projection->Tables());
    for (const auto& warning : errors.Warnings()) out.Add(std::string(kWarningPrefix) + warning);
    AddResultLines(request, output, precision, *projection, shaping, out);
    // Run reports up to 0.99 at most, so the full 1 is told only when the commit has succeeded.
    // The sink may be empty, hence the test.
    if (progress) progress(1.0);
}

}  // namespace vel
