#pragma once
// A dataset GDAL opened for reading, closed when it goes.

#include <gdal_priv.h>

#include <filesystem>
#include <memory>

namespace quarnet::bench {

struct GdalDatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using GdalDataset = std::unique_ptr<GDALDataset, GdalDatasetCloser>;

inline GdalDataset OpenForReading(const std::filesystem::path& path) {
    return GdalDataset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
}

}  // namespace quarnet::bench
