/*
 * Ties each kind of GDAL object to the call that frees it, so that a unique_ptr releases it on
 * every path out of a scope.
 */
#pragma once
// Owning handles of the GDAL objects the engine creates.

#include <gdal_alg.h>
#include <gdal_priv.h>

#include <memory>

namespace vel {

struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

struct TransformerDestroyer {
    void operator()(void* transformer) const { GDALDestroyGenImgProjTransformer(transformer); }
};
using TransformerPtr = std::unique_ptr<void, TransformerDestroyer>;

// An approximating transformer does not by default own the one it wraps, which must outlive it.
struct ApproxTransformerDestroyer {
    void operator()(void* transformer) const { GDALDestroyApproxTransformer(transformer); }
};
using ApproxTransformerPtr = std::unique_ptr<void, ApproxTransformerDestroyer>;

}  // namespace vel
