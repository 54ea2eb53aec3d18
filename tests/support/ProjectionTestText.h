#pragma once
// Helpers for tests of projection files: the accepted example file, and the
// expected messages built from resource ids the way the checks build them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quarnet::testing {

// The accepted example: geographic NAD27 input, Albers NAD27 output.
std::vector<std::string> ExampleLines();
// Lines joined with line ends ("\n" for a file, "\r\n" for builder content).
std::string JoinLines(const std::vector<std::string>& lines, const std::string& lineEnd = "\n");

// Resource texts joined by CR LF.
std::string Texts(std::initializer_list<std::int32_t> ids);
// A value followed by the first text, a line break and the second text.
std::string ValueMessage(const std::string& value, std::int32_t first, std::int32_t second);
// The wrong-count message naming the projection.
std::string CountMessage(const std::string& projection);
// A parameter line refusal: the line, " is not a valid parameter.", a line break, the message.
std::string LineMessage(const std::string& line, std::int32_t id);

}  // namespace quarnet::testing
