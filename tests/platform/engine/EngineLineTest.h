#pragma once
// What the engine tests share: an engine, the messages of the last line it
// ran, a temp folder for projection files, and numbers written in full.

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/api/MessageList.h"
#include "tests/support/TempDir.h"

namespace vel::testing {

// Every digit a double needs, for command lines and messages.
inline std::string Number(double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

// The messages, one a line.
inline std::string Lines(const MessageList& messages) {
    std::string text;
    for (int i = 0; i < messages.Count(); ++i) text += messages.Element(i) + "\n";
    return text;
}

class EngineLineTest : public ::testing::Test {
protected:
    EngineLineTest() { GDALAllRegister(); }

    // Runs one engine line; its messages replace the last line's.
    int Run(const std::string& line) {
        messages_.RemoveAll();
        return engine_.Command(&messages_, line);
    }
    std::string Lines() const { return testing::Lines(messages_); }
    // A file of the temp folder with that text; its path.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    quarnet::testing::TempDir dir_;
    Engine engine_;
    MessageList messages_;
};

}  // namespace vel::testing
