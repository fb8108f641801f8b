#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// The changes the plug-in makes to its own parameters (an edit in the editor, a
// preset load, an A/B switch, a restored state), on their way to the host. They
// are posted on the message thread or whichever thread restores a state, and
// taken by process or flush on the host's threads: a bounded lock-free queue (each
// cell carries a sequence number saying whose turn it is), so the audio thread
// never waits or allocates. A change that finds the queue full marks its
// parameter instead, which then goes out with the value it has by then.
class ClapOutbox
{
public:
    enum class Kind : std::uint8_t { begin, value, end };

    struct Change
    {
        int parameter = 0;
        Kind kind = Kind::value;
        float normalised = 0.0f;
    };

    ClapOutbox (int numParameters, std::size_t capacityPowerOfTwo)
        : cells (new Cell[capacityPowerOfTwo]),
          mask (capacityPowerOfTwo - 1),
          overflowed (new std::atomic<bool>[(std::size_t) numParameters]),
          numParameters_ (numParameters)
    {
        for (std::size_t i = 0; i <= mask; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);

        for (int i = 0; i < numParameters; ++i)
            overflowed[(std::size_t) i].store (false, std::memory_order_relaxed);
    }

    void post (const Change& change) noexcept
    {
        if (! push (change) && change.parameter >= 0 && change.parameter < numParameters_)
            overflowed[(std::size_t) change.parameter].store (true);
    }

    bool pop (Change& change) noexcept
    {
        auto position = readPosition.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto ahead = (std::intptr_t) sequence - (std::intptr_t) (position + 1);

            if (ahead == 0)
            {
                if (readPosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    change = cell.change;
                    cell.sequence.store (position + mask + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (ahead < 0)
                return false;
            else
                position = readPosition.load (std::memory_order_relaxed);
        }
    }

    // Whether changes of this parameter were lost to a full queue since last asked.
    bool takeOverflow (int parameter) noexcept
    {
        return overflowed[(std::size_t) parameter].load (std::memory_order_relaxed)
               && overflowed[(std::size_t) parameter].exchange (false);
    }

private:
    struct Cell
    {
        std::atomic<std::size_t> sequence { 0 };
        Change change;
    };

    bool push (const Change& change) noexcept
    {
        auto position = writePosition.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto ahead = (std::intptr_t) sequence - (std::intptr_t) position;

            if (ahead == 0)
            {
                if (writePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.change = change;
                    cell.sequence.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (ahead < 0)
                return false;
            else
                position = writePosition.load (std::memory_order_relaxed);
        }
    }

    std::unique_ptr<Cell[]> cells;
    const std::size_t mask;
    std::unique_ptr<std::atomic<bool>[]> overflowed;
    const int numParameters_;
    alignas (64) std::atomic<std::size_t> writePosition { 0 };
    alignas (64) std::atomic<std::size_t> readPosition { 0 };
};
