#pragma once
// Collects what GDAL and PROJ report while an engine command runs, so that it
// reaches the command's message lines instead of the terminal. The thread that
// makes the capture has it as its own handler; what GDAL's worker threads
// report (the warper reads and computes in threads of its own) reaches it
// through GdalWorkerErrors. So it is filled from several threads at once.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace vel {

class GdalErrorCapture {
public:
    GdalErrorCapture();
    ~GdalErrorCapture();
    GdalErrorCapture(const GdalErrorCapture&) = delete;
    GdalErrorCapture& operator=(const GdalErrorCapture&) = delete;

    // One message of GDAL, as its error handlers receive it. A file GDAL cannot
    // open counts as a failure although GDAL only warns: it then reads the
    // file's cells as no data, and the output would lose them.
    void Record(int errorClass, int number, const char* message);

    bool HasFailures() const;
    // The failures reported so far, joined into one sentence; empty when there
    // were none.
    std::string Failures() const;
    std::vector<std::string> Warnings() const;

    // A corrupt input can report the same fault for every block: each kind of
    // message keeps this many different texts and counts the others.
    static constexpr std::size_t kKeptMessages = 5;

private:
    // Different texts in the order they came, and how many more were dropped.
    struct Kept {
        std::vector<std::string> texts;
        std::size_t dropped = 0;
    };
    static void Keep(Kept& kept, std::string text);

    mutable std::mutex mutex_;
    Kept failures_;
    Kept warnings_;
};

}  // namespace vel
