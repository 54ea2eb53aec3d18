#pragma once
// Where a failed batch shows its last failed request: the batch grid marks
// its row. A run from elsewhere has none.

namespace quarnet {

class FailedRowView {
public:
    virtual ~FailedRowView() = default;
    // row: from 1, in the order of the run's requests.
    virtual void ShowFailedRow(int row) = 0;
};

}  // namespace quarnet
