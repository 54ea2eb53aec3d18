#pragma once
// The one band of a dataset the warp is given in place of another's: the
// size, cell type and blocks of the band it stands for.

#include <gdal_priv.h>

namespace vel {

class BandOfShape : public GDALRasterBand {
protected:
    BandOfShape(GDALDataset& dataset, GDALRasterBand& shape, GDALAccess access) {
        poDS = &dataset;
        nBand = 1;
        nRasterXSize = shape.GetXSize();
        nRasterYSize = shape.GetYSize();
        eDataType = shape.GetRasterDataType();
        eAccess = access;
        shape.GetBlockSize(&nBlockXSize, &nBlockYSize);
    }
};

}  // namespace vel
