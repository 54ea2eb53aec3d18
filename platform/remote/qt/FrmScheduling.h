#pragma once
// The host family's scheduling dialog: which server connection a job goes to
// (one of the defined ones) and the date and time it starts. OK gives the
// execution time as "YYYY-MM-DD HH:MM:SS"; Cancel leaves it empty. A time
// that went by while the dialog was open is refused by OK, which says so
// and keeps the dialog open.

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QLabel;

namespace zandrel::remote {

class FrmScheduling final : public QDialog {
    Q_OBJECT

public:
    explicit FrmScheduling(const std::vector<std::string>& connections, QWidget* parent = nullptr);

    // The names of the connections the user has defined, from the settings store.
    static std::vector<std::string> DefinedConnections();

    void SetDorvixConnection(const std::string& connection);
    std::string DorvixConnection() const;
    // Blocks until the user closes the dialog.
    void Show();
    std::string ExecutionTime() const { return executionTime_; }

private:
    void Accept();

    QComboBox* connection_ = nullptr;
    QDateTimeEdit* start_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QLabel* note_ = nullptr;
    std::string executionTime_;
};

}  // namespace zandrel::remote
