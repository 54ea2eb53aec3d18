/*
 * Ties PROJ objects to their matching destroy functions, so they are released on early returns and
 * exceptions too. A handle must be gone before the context its object was created on is destroyed.
 */
#pragma once
// Owning handles of the PROJ objects the engine creates.

#include <proj.h>

#include <memory>

namespace vel::prj {

struct ProjDeleter {
    void operator()(PJ* object) const { proj_destroy(object); }
};
using ProjPtr = std::unique_ptr<PJ, ProjDeleter>;

struct ProjListDeleter {
    void operator()(PJ_OBJ_LIST* list) const { proj_list_destroy(list); }
};
using ProjListPtr = std::unique_ptr<PJ_OBJ_LIST, ProjListDeleter>;

struct OperationFactoryDeleter {
    void operator()(PJ_OPERATION_FACTORY_CONTEXT* factory) const { proj_operation_factory_context_destroy(factory); }
};
using OperationFactoryPtr = std::unique_ptr<PJ_OPERATION_FACTORY_CONTEXT, OperationFactoryDeleter>;

}  // namespace vel::prj
