#pragma once

// Counts the calls of the global operator new made on the calling thread, so that a test can check
// that a stretch of audio code allocates nothing.
namespace allocation_counter
{
    long allocationsOnThisThread() noexcept;
}
