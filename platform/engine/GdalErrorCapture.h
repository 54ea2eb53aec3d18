#pragma once
// Collects what GDAL and PROJ report while an engine command runs, so that it
// reaches the command's message lines instead of the terminal.

#include <string>
#include <vector>

namespace vel {

class GdalErrorCapture {
public:
    GdalErrorCapture();
    ~GdalErrorCapture();
    GdalErrorCapture(const GdalErrorCapture&) = delete;
    GdalErrorCapture& operator=(const GdalErrorCapture&) = delete;

    // The failures reported so far, joined; empty when there were none.
    std::string Failures() const;
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    static void Collect(int errorClass, int number, const char* message);

    std::vector<std::string> failures_;
    std::vector<std::string> warnings_;
};

}  // namespace vel
