#pragma once
// Captions from the resource library by the ids the form's design keeps, and
// fonts for the user's locale.
//
// Where a Qt form keeps its ids: the form's and every widget's "tag"
// property; a menu's title and its items' texts (the id is the design-time
// caption); a tab's data and tool tip; a tool bar button's tool tip; a tree
// or table header item's UserRole data. Widgets whose "quarnetKind" property
// names one of the kinds left alone (the batch grid, lines, images...) and
// scroll bars and file dialogs are not touched.

class QWidget;

namespace quarnet {

class RegistryAccess;

// Raises ToolError for an id the library lacks or a label's or frame's tag
// that is not a number.
void LocalizeForm(QWidget& form);

// Reads "Locale" of the user's international settings; userDefaultLocaleId
// chooses among the East Asian fonts.
void ApplyLocaleFont(QWidget& form, const RegistryAccess& registry, unsigned userDefaultLocaleId);

}  // namespace quarnet
