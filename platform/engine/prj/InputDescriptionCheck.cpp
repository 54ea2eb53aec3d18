/*
 * Compares an input dataset's own prj.adf with the INPUT section and puts the differences on the
 * message list. CheckInputDescription finds and reads the prj.adf, and its form decides the
 * comparison: keyword sections are planned and compared item by item, well-known text is compared
 * as a whole system. Errors from either path are caught there and become a single message, so the
 * check does not stop the run for them.
 */
#include "platform/engine/prj/InputDescriptionCheck.h"

#include <ogr_spatialref.h>

#include <vector>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/WarningPrefix.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/CrsBuilder.h"
#include "platform/engine/prj/PrjAdfReader.h"
#include "platform/engine/prj/SectionComparison.h"
#include "platform/engine/prj/SectionTranslator.h"

namespace vel::prj {
namespace {

const char* const kStated = "the projection file's INPUT section";

// "the input grid /data/elev", "the input coverage /data/roads".
std::string InputNamed(const std::string& dataset, InputKind kind) {
    return std::string("the input ") + (kind == InputKind::Coverage ? "coverage " : "grid ") + dataset;
}

std::string WarningLine(const std::string& input, const SectionDifference& difference) {
    // The projection reads "as X", other items "with the ITEM X". An item "units" with METERS and
    // FEET would give "... with the units METERS, but the projection file's INPUT section says
    // FEET."
    const std::string how = difference.item == "projection" ? "as" : "with the " + difference.item;
    return std::string(kWarningPrefix) + input + " is described in its prj.adf " + how + " " + difference.first +
           ", but " + kStated + " says " + difference.second + ".";
}

// The prj.adf's section planned, and its system built, so that what the
// engine could not express is known before anything is compared.
SectionPlan PlanPrjAdf(const std::string& text) {
    SectionPlan plan = PlanSection(PrjAdfSection(text));
    // The system is discarded; the call is made for the error it raises when the section cannot be
    // expressed.
    BuildCrs(plan);
    return plan;
}

std::vector<std::string> CompareKeywordForm(const std::string& named, const std::string& text,
                                            const ProjectionSection& input) {
    const SectionPlan own = PlanPrjAdf(text);
    std::vector<std::string> lines;
    // The prj.adf's section goes first, because WarningLine reports a difference's first value as
    // the prj.adf's and its second as the INPUT section's.
    for (const SectionDifference& difference : CompareSections(own, PlanSection(input))) {
        lines.push_back(WarningLine(named, difference));
    }
    return lines;
}

// Well-known text has no keyword items to name: the systems are compared whole.
std::vector<std::string> CompareWellKnownText(const std::string& named, const std::string& text,
                                              const ProjectionSection& input) {
    OGRSpatialReference own;
    if (own.importFromWkt(text.c_str()) != OGRERR_NONE) throw EngineError("its well-known text cannot be read");
    // IsSame also compares the mapping of data axes, so both systems need the same strategy. The
    // criterion below further ignores the axis order of geographic systems.
    own.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const auto stated = TranslateSection(input);
    const char* options[] = {"CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    if (own.IsSame(stated.get(), options)) return {};
    const char* name = own.GetName();
    return {std::string(kWarningPrefix) + named + " is described in its prj.adf as " +
            (name ? name : "an unnamed system") + ", which is not the system " + kStated + " describes."};
}

}  // namespace

void CheckInputDescription(const std::string& dataset, InputKind kind, const ProjectionSection& input,
                           MessageList& out) {
    const std::optional<std::filesystem::path> prjAdf = FindPrjAdf(dataset);
    if (!prjAdf) return;
    const std::string named = InputNamed(dataset, kind);
    std::vector<std::string> lines;
    // The INPUT section is planned inside this block too, so it must already be known to be
    // expressible: an error from it would be reported as the prj.adf's. Lines are added after the
    // block, so a comparison that fails halfway leaves just the one message.
    try {
        const std::string text = ReadPrjAdfText(*prjAdf);
        lines = IsWellKnownTextForm(text) ? CompareWellKnownText(named, text, input)
                                          : CompareKeywordForm(named, text, input);
    } catch (const EngineError& e) {
        out.Add("Project: the prj.adf of " + named + " cannot be read (" + e.what() +
                "); it was not compared with " + kStated + ".");
        return;
    }
    for (std::string& line : lines) out.Add(std::move(line));
}

}  // namespace vel::prj
