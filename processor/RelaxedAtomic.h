#pragma once

#include <atomic>

// A value that more than one thread reads and writes where each access stands on its own: no
// ordering with other memory is needed, only that no access is torn. It reads and assigns like
// the plain value, and copies by value, so structures holding it stay copyable.
template <typename T>
class RelaxedAtomic
{
public:
    RelaxedAtomic() noexcept = default;
    RelaxedAtomic (T value) noexcept : value_ (value) {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept : value_ (other.load()) {}

    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept
    {
        store (other.load());
        return *this;
    }

    RelaxedAtomic& operator= (T value) noexcept
    {
        store (value);
        return *this;
    }

    operator T() const noexcept { return load(); }

    T load() const noexcept { return value_.load (std::memory_order_relaxed); }
    void store (T value) noexcept { value_.store (value, std::memory_order_relaxed); }

    // For the rare writer that reads another atomic right after and must know that a write there
    // which it does not see is ordered after this store.
    void storeInTotalOrder (T value) noexcept { value_.store (value, std::memory_order_seq_cst); }

private:
    static_assert (std::atomic<T>::is_always_lock_free, "the audio thread reads and writes these");
    std::atomic<T> value_ {};
};
