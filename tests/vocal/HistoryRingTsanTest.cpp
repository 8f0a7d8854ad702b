// Built with ThreadSanitizer on its own (no JUCE, no test framework): the analyser's band bank
// writes rows into a HistoryRing on one thread while another takes the newest row. Every row a
// reader is handed must be complete: ThreadSanitizer reports any read of a row that is not ordered
// after its writing, and the checks below catch torn or unwritten rows by their contents.
#include "vocal/DemodulatorBank.h"
#include "vocal/HistoryRing.h"
#include "support/PlainChecks.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace
{
using PlainChecks::check;

// Rows stamped with their sequence number in every value: a reader must see one stamp per row,
// never decreasing, at the row's own position.
void stampedRows()
{
    constexpr int rowLength = 121;
    constexpr int rows = 500; // less than one lap: no row is written twice
    std::vector<float> storage (Tessark::HistoryRing::numRows * rowLength,
                                std::numeric_limits<float>::quiet_NaN());
    Tessark::HistoryRing ring (storage.data(), rowLength);
    ring.restart();

    std::atomic<bool> done{false};
    int reads = 0, bad = 0;

    std::thread reader (
        [&]
        {
            float last = -1.0f;
            while (!done.load (std::memory_order_relaxed))
            {
                const float* row = ring.getNewestRow();
                if (row == nullptr)
                    continue;

                const float stamp = row[0];
                const auto position = (row - storage.data()) / rowLength;
                bool whole = stamp == stamp && stamp >= last && static_cast<long> (stamp) % 512 == position;
                for (int k = 1; k < rowLength; ++k)
                    whole = whole && row[k] == stamp;

                bad += whole ? 0 : 1;
                last = stamp;
                ++reads;
            }
        });

    for (int s = 0; s < rows; ++s)
    {
        float* row = ring.getRowToWrite();
        for (int k = 0; k < rowLength; ++k)
            row[k] = static_cast<float> (s);
        ring.commitRow();

        for (int spin = 0; spin < 2000; ++spin)
            std::atomic_signal_fence (std::memory_order_seq_cst);
    }

    done.store (true);
    reader.join();

    check (bad == 0, "stamped rows: a reader saw a torn, unwritten or out-of-place row");
    check (reads > 0, "stamped rows: the reader never ran");
}

// The real writer: the band bank analysing blocks into the ring. A twin bank, run first, gives the
// row expected at every index.
void analysedRows()
{
    constexpr int numBands = 121;
    constexpr int frames = 150;
    constexpr int blockLength = 256;
    constexpr double rate = 48000.0;

    std::vector<float> signal (1 + frames * 2048);
    std::mt19937 random (4);
    std::uniform_real_distribution<float> uniform (-0.3f, 0.3f);
    for (auto& x : signal)
        x = uniform (random);

    auto makeRing = [&] (std::vector<float>& storage)
    {
        storage.assign (Tessark::HistoryRing::numRows * numBands, std::numeric_limits<float>::quiet_NaN());
        return std::make_unique<Tessark::HistoryRing> (storage.data(), numBands);
    };

    std::vector<float> twinStorage, storage;
    auto twinRing = makeRing (twinStorage);
    auto ring = makeRing (storage);
    Tessark::DemodulatorBank twin (numBands), bank (numBands);

    twin.prepare (rate, 20.0, 20000.0, 2048);
    twinRing->restart();
    twin.process (signal.data(), static_cast<int> (signal.size()), *twinRing);

    bank.prepare (rate, 20.0, 20000.0, 2048);
    ring->restart();

    std::atomic<bool> done{false};
    int reads = 0, bad = 0;

    std::thread reader (
        [&]
        {
            while (!done.load (std::memory_order_relaxed))
            {
                const float* row = ring->getNewestRow();
                if (row == nullptr)
                    continue;

                const auto offset = row - storage.data();
                bool same = true;
                for (int k = 0; k < numBands; ++k)
                    same = same && row[k] == twinStorage[static_cast<size_t> (offset + k)];

                bad += same ? 0 : 1;
                ++reads;
            }
        });

    for (size_t start = 0; start < signal.size(); start += blockLength)
    {
        const auto length = std::min (signal.size() - start, static_cast<size_t> (blockLength));
        bank.process (signal.data() + start, static_cast<int> (length), *ring);
    }

    done.store (true);
    reader.join();

    check (bad == 0, "analysed rows: a reader saw a row that differs from the one written there");
    check (reads > 0, "analysed rows: the reader never ran");
    check (ring->getNewestRow() - storage.data() == frames * numBands, "analysed rows: wrong newest row");
}
} // namespace

int main()
{
    stampedRows();
    analysedRows();

    if (PlainChecks::failures == 0)
        std::printf ("ring hand-over: all checks passed\n");

    return PlainChecks::failures == 0 ? 0 : 1;
}
