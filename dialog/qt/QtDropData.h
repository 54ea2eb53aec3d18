#pragma once
// The data of a Qt drag, as the core reads it.

#include <QMimeData>

#include "datasets/DropData.h"

namespace quarnet {

class QtDropData final : public DropData {
public:
    explicit QtDropData(const QMimeData& data) : data_(data) {}
    bool HasFormat(const std::string& mimeType) const override {
        return data_.hasFormat(QString::fromStdString(mimeType));
    }
    std::string Data(const std::string& mimeType) const override {
        return data_.data(QString::fromStdString(mimeType)).toStdString();
    }

private:
    const QMimeData& data_;
};

}  // namespace quarnet
