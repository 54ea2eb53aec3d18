// Batch scripts: saving the grid's requests as a script and opening one
// into the grid.

#include "dialog/QuarnetDialog.h"

namespace quarnet {

void QuarnetDialog::SaveBatchScript() {}

void QuarnetDialog::OpenBatchScript() {}

}  // namespace quarnet
