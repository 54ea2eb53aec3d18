#pragma once
// The engine that comes with the quarnet program: the engine library in the
// library folder beside the program's folder, where the build and an
// installation put it. It is loaded by the first engine object a run makes.

#include "platform/engine/loader/EngineLibrary.h"

namespace quarnet::cli {

vel::EngineLibrary& BundledEngine();

}  // namespace quarnet::cli
