#pragma once
// Where the registration of classes and component categories lives in the
// settings store, and the host family's category ids.

namespace zandrel::components {

inline constexpr const char* kClassesKey = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes";
inline constexpr const char* kClassIdKey = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID";
inline constexpr const char* kCategoriesKey = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Component Categories";
inline constexpr const char* kInprocServer = "InprocServer32";
inline constexpr const char* kImplementedCategories = "Implemented Categories";
inline constexpr const char* kProgId = "ProgID";
// The unnamed value of a key.
inline constexpr const char* kDefaultValue = "";

// The host toolbox's categories, chosen on the category program's command
// line by number: /a2 toolbox tools, /a3 catalog commands.
inline constexpr const char* kToolboxToolsCategory = "{0A6E4C92-D15B-4F37-8A2C-6B9E3F1D7A04}";
inline constexpr const char* kToolboxToolsDescription = "Zandrel Toolbox Tools";
inline constexpr const char* kCatalogCommandsCategory = "{D3F7B2A6-4E1C-4895-9B0A-7C2E5D8F1A63}";
inline constexpr const char* kCatalogCommandsDescription = "Zandrel Catalog Commands";
// The category's description is stored under the language id, as "409".
inline constexpr const char* kEnglishDescription = "409";

}  // namespace zandrel::components
