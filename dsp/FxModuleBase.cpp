/*
 * Constructs the buffer base and sets the inherited name_ to its class name.
 */
#include "FxModuleBase.h"

FxModuleBase::FxModuleBase() noexcept
{
    name_ = "FxModuleBase";
}
