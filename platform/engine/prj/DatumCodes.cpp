/*
 * Decides what a DATUM code stands for by a fixed sequence of lookups, the first match winning.
 * LookUpDatum normalises the code, then tries NONE, the datums with an EPSG system, the refused
 * codes and at last the list of projection-file codes. A listed code that no earlier step caught
 * is taken as a regional solution and gets the key of its gt_datum.csv row. The tables overlap on
 * purpose, so the order of the steps is part of the result.
 */
#include "platform/engine/prj/DatumCodes.h"

#include <map>

#include "common/AsciiCase.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

// The order is the one callers get from ProjectionFileDatumCodes, so sorting the list would change
// what they show. A code added here and in neither table below becomes a Shift, which needs a
// matching row in gt_datum.csv.
const std::string kCodes[] = {
    "NONE", "USER_DEFINED", "ADI", "ADI_E", "ADI_F", "ADI_A", "ADI_C", "ADI_M",
    "ADI_D", "ADI_B", "AFG", "ARF", "ARF_A", "ARF_H", "ARF_B", "ARF_C",
    "ARF_D", "ARF_E", "ARF_F", "ARF_G", "ARS", "PHA", "BID", "CAP",
    "CGE", "DAL", "EUR_F", "EUR_O", "LEH", "LIB", "MPO", "MAS",
    "MER", "MIN_A", "MIN_B", "NOS", "OEG", "PTB", "PTN", "SCK",
    "TAN", "VOI", "CAZ", "DEI", "AIN_A", "AIN_B", "BOR", "BAT",
    "EUR_H", "EUR_N", "GSF", "HKD", "HTN", "IND_B", "IND_I", "INF_A",
    "INV_A", "INV_B", "INH_A", "KAN", "KEA", "NAH_A", "NAH_C", "NAH_B",
    "FAH", "QAT", "SOA", "TIL", "TOY", "TOY_A", "TOY_B", "TOY_C",
    "AIA", "ASC", "SHB", "BER", "FOT", "GRA", "ISG", "LCF",
    "ASM", "NAP", "FLO", "PLN", "POS", "QUO", "SAO", "SAP",
    "SGM", "TDC", "AUA", "AUG", "EUR", "EUR_E", "EUR_K", "EUR_G",
    "EUR_B", "EUR_L", "EUR_C", "EUR_D", "EUR_I", "EUR_J", "EUR_A", "EUS",
    "HJO", "IRL", "OGB", "OGB_A", "OGB_B", "OGB_C", "OGB_D", "PUL",
    "MOD", "SHU", "SJT", "ANO", "GAA", "IST", "KEG", "MIK",
    "REU", "CAC", "NAS", "NAS_D", "NAS_F", "NAS_V", "NAS_W", "NAS_Q",
    "NAS_E", "NAS_O", "NAS_P", "NAS_N", "NAS_C", "NAS_T", "NAS_G", "NAS_A",
    "NAS_U", "NAS_H", "NAS_L", "NAS_I", "NAS_R", "NAS_B", "NAS_J", "NAR",
    "NAR_A", "NAR_E", "NAR_B", "NAR_C", "NAR_F", "NAR_D", "PUR", "SAM",
    "ATF", "TRN", "ASQ", "IBE", "CAO", "CHI", "GIZ", "EAS",
    "GEO", "GUA", "DOB", "JOH", "KUS", "LUZ_B", "LUZ_A", "MID",
    "OHA_A", "OHA_B", "OHA_C", "OHA_M", "OHA_D", "PIT", "SAE", "MVS",
    "WAK", "ENW", "BOO", "CAI", "CHU", "COA", "PRP", "PRP_A",
    "PRP_D", "PRP_E", "PRP_F", "PRP_B", "PRP_G", "PRP_C", "PRP_H", "HIT",
    "SAN", "SAN_A", "SAN_J", "SAN_B", "SAN_C", "SAN_D", "SAN_E", "SAN_F",
    "SAN_G", "SAN_M", "SAN_H", "SAN_I", "SAN_K", "SAN_L", "YAC", "ZAN",
    "WGS72", "WGS84", "NAD83 CNT", "NAD27 CNT", "NAD83", "NAD27", "HPGN", "ALASKAN_ISLANDS",
    "OLD_HAWAIIAN", "ARS_A", "ARS_B", "SRL", "HEN", "EST", "HER", "SPK_F",
    "SPK_C", "SPK_E", "SPK_D", "SPK_B", "SPK_G",
};

// Codes that name a datum as a whole rather than one regional solution of
// it: PROJ knows these datums and picks their transformation to WGS84 by the
// area the coordinates lie in.
const std::map<std::string, int>& EpsgDatums() {
    // Several codes may share a system: NAS and NAD27 both give 4267, EUR and ED50 both 4230.
    // Regional codes such as NAS_A are absent and so fall through to the shift table.
    static const std::map<std::string, int> datums = {
        {"WGS84", 4326}, {"WGS72", 4322}, {"NAD83", 4269},        {"NAD27", 4267}, {"HPGN", 4152},
        {"ADI", 4201},   {"ARF", 4209},   {"ARS", 4210},          {"EUR", 4230},   {"NAS", 4267},
        {"NAR", 4269},   {"OGB", 4277},   {"PRP", 4248},          {"PUL", 4284},   {"SAN", 4618},
        {"TOY", 4301},   {"SJT", 4156},   {"OLD_HAWAIIAN", 4135},
        // Not in the list of projection-file codes, but written in prj.adf files.
        {"GDA94", 4283}, {"ED50", 4230},
    };
    return datums;
}

// Codes without a row in gt_datum.csv whose datum cannot be told for certain.
const std::map<std::string, std::string>& RefusedDatums() {
    // Declared before the map because the map's entries are copied from it. The reasons are worded
    // to follow "cannot be expressed: " in the error raised by FromDatum.
    static const std::string unknown = "the engine has no definition of this datum (it has no row in gt_datum.csv)";
    static const std::map<std::string, std::string> datums = {
        {"USER_DEFINED", "a user-defined datum has no definition the engine can read"},
        {"ALASKAN_ISLANDS", unknown}, {"BOR", unknown},   {"DEI", unknown},   {"EUR_N", unknown},
        {"EUR_O", unknown},           {"GSF", unknown},   {"INV_A", unknown}, {"INV_B", unknown},
        {"NAR_F", unknown},           {"NOS", unknown},   {"SAM", unknown},   {"SHU", unknown},
        {"NAD27 CNT", unknown},       {"NAD83 CNT", unknown},
    };
    return datums;
}

// An exact comparison: the code must already be in upper case with single blanks.
bool IsProjectionFileCode(const std::string& code) {
    for (const std::string& known : kCodes) {
        if (known == code) return true;
    }
    return false;
}

// ADI_M becomes ADI-M, the spelling of the table's rows; a code without an underscore, such as
// AFG, is returned unchanged.
std::string ShiftCodeOf(std::string code) {
    for (char& c : code) {
        if (c == '_') c = '-';
    }
    return code;
}

}  // namespace

std::span<const std::string> ProjectionFileDatumCodes() { return kCodes; }

DatumCode LookUpDatum(const std::string& code) {
    // The tables hold upper-case codes, two of them with a blank inside (NAD27 CNT and NAD83 CNT),
    // so the code is normalised before the first lookup.
    const std::string upper = CollapseBlanks(AsciiUpper(code));
    if (upper == "NONE") return {upper, DatumKind::NoDatum};
    // Comes before the list check because GDA94 and ED50 are not in that list and would be refused
    // there.
    if (const auto epsg = EpsgDatums().find(upper); epsg != EpsgDatums().end()) {
        return {upper, DatumKind::Epsg, epsg->second};
    }
    // These codes are also in the projection-file list, so testing them later would turn them into
    // shifts.
    if (const auto refused = RefusedDatums().find(upper); refused != RefusedDatums().end()) {
        return {upper, DatumKind::Refused, 0, "", refused->second};
    }
    if (!IsProjectionFileCode(upper)) return {upper, DatumKind::Refused, 0, "", "it is not a datum code"};
    // Whether the row exists is not checked here; FromDatum raises the error when the table has
    // none.
    return {upper, DatumKind::Shift, 0, ShiftCodeOf(upper)};
}

}  // namespace vel::prj
