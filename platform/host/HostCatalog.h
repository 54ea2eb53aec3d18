#pragma once
// What the tool asks of the host's catalog: the name objects of the user's
// selection, and of the current location when nothing is selected.

#include "platform/objects/Names.h"

namespace quarnet {

class HostCatalog {
public:
    virtual ~HostCatalog() = default;
    // The selected objects' names, in the selection's order.
    virtual ostrel::NameList SelectedNames() = 0;
    // The name of the object the catalog currently shows; none when there is none.
    virtual ostrel::NamePtr LocationName() = 0;
    // The current location is the root of the catalog tree ("Catalog").
    virtual bool LocationIsCatalogRoot() = 0;
};

}  // namespace quarnet
