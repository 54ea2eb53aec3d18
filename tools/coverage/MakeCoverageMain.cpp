// quarnet-make-coverage lines|polygons COVERAGE [N] [--double] [--annotations M]
//   lines N:    a line coverage of N vertices (100 an arc; default 1000000),
//               with M annotations in txt.adf
//   polygons N: a polygon coverage of about N polygons (default 100000)
// The coverage's folder must not exist; its workspace must. Exit status 0
// when it was made, 1 when it could not be, 2 for a wrong command line.

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/coverage/SyntheticCoverage.h"

namespace {

int Usage() {
    std::cerr << "usage: quarnet-make-coverage lines|polygons COVERAGE [N] [--double] [--annotations M]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string kind = argv[1];
    const std::string coverage = argv[2];
    long count = 0;
    long annotations = 0;
    auto precision = vel::coverage::Precision::Single;
    for (int i = 3; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--double") precision = vel::coverage::Precision::Double;
        else if (word == "--annotations" && i + 1 < argc) annotations = std::strtol(argv[++i], nullptr, 10);
        else if (char* end = nullptr; (count = std::strtol(word.c_str(), &end, 10)) <= 0 || *end != '\0') return Usage();
    }
    try {
        if (kind == "lines") {
            quarnet::tools::LineCoverageSpec spec;
            spec.arcs = static_cast<int>(std::max(1L, (count > 0 ? count : 1000000L) / spec.verticesPerArc));
            spec.precision = precision;
            spec.annotations = static_cast<int>(std::max(0L, annotations));
            quarnet::tools::WriteLineCoverage(coverage, spec);
        } else if (kind == "polygons") {
            quarnet::tools::PolygonCoverageSpec spec;
            const long polygons = count > 0 ? count : 100000L;
            spec.columns = static_cast<int>(std::max(1.0, std::round(std::sqrt(static_cast<double>(polygons)))));
            spec.rows = static_cast<int>(std::max(1L, (polygons + spec.columns - 1) / spec.columns));
            spec.precision = precision;
            quarnet::tools::WritePolygonCoverage(coverage, spec);
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::cerr << "quarnet-make-coverage: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
