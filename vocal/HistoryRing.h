#pragma once

#include <atomic>

namespace Tessark
{

// A ring of rows with one writer and lock-free readers. The writer fills the row after the newest
// one and only then publishes it by storing the new write index with release order; a reader loads
// the index with acquire order and so sees every value of the row it is handed. A handed-out row
// stays untouched until the writer has gone round the ring once more (511 further rows), which the
// readers rely on instead of copying.
class HistoryRing
{
public:
    static constexpr int numRows = 512;

    // storage holds numRows * rowLength floats and outlives the ring.
    HistoryRing (float* storage, int rowLength) noexcept
        : rows (storage)
        , length (rowLength)
    {
    }

    int getRowLength() const noexcept { return length; }

    // Writer: forgets every row; the next row written is row 0.
    void restart() noexcept { writeIndex.store (-1, std::memory_order_release); }

    // Writer: the row to fill next. It is not visible to readers until commitRow.
    float* getRowToWrite() const noexcept
    {
        const int w = writeIndex.load (std::memory_order_relaxed);
        return rows + (w < 0 ? 0 : w) * length;
    }

    // Writer: publishes the row returned by getRowToWrite.
    void commitRow() noexcept
    {
        const int w = writeIndex.load (std::memory_order_relaxed);
        writeIndex.store (w < 0 ? 1 : (w + 1) % numRows, std::memory_order_release);
    }

    // Reader: the newest complete row, or nullptr before the first one.
    float* getNewestRow() const noexcept
    {
        const int w = writeIndex.load (std::memory_order_acquire);

        if (w < 0)
            return nullptr;

        return rows + (w == 0 ? numRows - 1 : w - 1) * length;
    }

private:
    float* const rows;
    const int length;
    std::atomic<int> writeIndex{-1};
};

} // namespace Tessark
