/*
 * Takes the background context in the constructor and returns it in the destructor, with the
 * acquired flag telling the destructor whether there is anything to return.
 */
#include "gl/BackgroundContextScope.h"

#include "common/ClientServices.h"
#include "common/Systems.h"
#include "common/Verify.h"

#include <thread>

namespace Quorv {

BackgroundContextScope::BackgroundContextScope(const ISystems* systems, bool wanted)
{
    acquired = false;
    const std::thread::id thread = std::this_thread::get_id();
    if (systems == nullptr || !systems->HasBackgroundContext() || !wanted || thread == systems->GetOwnerThread())
        return;
    context = systems->GetClientServices();
    // The argument is false to take the context and true, in the destructor, to give it back.
    if (context != nullptr)
        acquired = context->ActivateBackgroundContext(false);
    VERIFYMSG("Quorv::BackgroundContextScope::BackgroundContextScope", 2580, acquired,
              "DANGER: Background context not setup appropriately!!!");
}

BackgroundContextScope::~BackgroundContextScope()
{
    if (acquired && context != nullptr)
        context->ActivateBackgroundContext(true);
}

}  // namespace Quorv
