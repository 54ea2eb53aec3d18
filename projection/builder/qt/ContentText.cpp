/*
 * A caret is converted by converting the text before it and measuring the result, so line breaks
 * and multibyte characters are counted correctly.
 */
#include "projection/builder/qt/ContentText.h"

#include <algorithm>

namespace quarnet {

std::string ContentFromQt(const QString& plainText) {
    QString text = plainText;
    return text.replace('\n', QStringLiteral("\r\n")).toStdString();
}

QString QtFromContent(const std::string& content) {
    return QString::fromStdString(content).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// In "é\nb", Qt position 2 becomes byte 4: two for é, two for CR LF.
std::size_t ContentPosition(const QString& plainText, int qtPosition) {
    return ContentFromQt(plainText.left(std::max(qtPosition, 0))).size();
}

int QtPosition(const std::string& content, std::size_t contentPosition) {
    return static_cast<int>(QtFromContent(content.substr(0, std::min(contentPosition, content.size()))).size());
}

}  // namespace quarnet
