#pragma once
// The content window's text between Qt and the builder: Qt keeps line feeds
// and counts UTF-16 units, the builder keeps CR LF and counts UTF-8 bytes.

#include <QString>
#include <cstddef>
#include <string>

namespace quarnet {

std::string ContentFromQt(const QString& plainText);
QString QtFromContent(const std::string& content);

// A caret of the Qt text as a byte position of the builder's text, and back.
std::size_t ContentPosition(const QString& plainText, int qtPosition);
int QtPosition(const std::string& content, std::size_t contentPosition);

}  // namespace quarnet
