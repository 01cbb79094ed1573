/*
 * Exercises a paged store of floats through its public calls and through the bytes it saves. Most
 * tests index a store first, since writes and loads have no effect before that, then write values
 * and check pages, spare pages and the written range. Saved blocks are read at fixed byte offsets,
 * altered there to provoke refusals, or loaded into a second store that is itself indexed to the
 * same capacity. Two further concerns are covered: which calls may allocate or free memory, and
 * whether a save taken while another thread writes still gives a loadable form.
 */
#include "processor/stores/PagedValueStore.h"
#include "support/CountedAllocations.h"
#include "support/SavedFormBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

using lumox::PagedValueStore;
using namespace lumox::testing;

namespace
{
constexpr int perPage = PagedValueStore::valuesPerPage;
constexpr juce::int64 day = PagedValueStore::dayCapacity;
// Eight pages of 2048 values make 16384 indices, small enough to check slot numbers by hand.
constexpr juce::int64 smallCapacity = 8 * perPage;
constexpr size_t headerSize = 40;
// A saved page is an 8-byte slot number followed by its floats: 8 + 4 * 2048 = 8200 bytes.
constexpr size_t pageSize = 8 + 4 * perPage;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Field offsets of the saved form.
constexpr size_t versionAt = 0, elementSizeAt = 4, perPageAt = 8, slotsAt = 12, emptyAt = 16,
                 firstAt = 20, lastAt = 28, pageCountAt = 36, firstSlotAt = 40;

/** A store of eight pages with empty value -100 and values in pages 1 and 3. */
void fillSmall (PagedValueStore& store)
{
    // A failing ASSERT leaves only this helper, not the calling test, which would go on with an
    // unindexed store.
    ASSERT_TRUE (store.reindex (smallCapacity, -100.0f));
    store.set (perPage + 5, -23.0f);
    store.set (3 * perPage, -18.5f);
    // Together with the line above this writes the first and last index of page 3, so an
    // off-by-one in the page arithmetic would touch page 2 or 4. The NaN also checks that such a
    // value survives saving.
    store.set (4 * perPage - 1, notANumber);
}
} // namespace

TEST (PagedValueStore, WithoutIndexIgnoresWritesAndRejectsLoads)
{
    PagedValueStore store;
    store.set (0, 5.0f);
    EXPECT_FALSE (store.isIndexed());
    EXPECT_EQ (store.get (0), 0.0f);
    EXPECT_EQ (store.getCapacity(), 0);
    // First above last stands for nothing written. Without an index the pair is 1 and 0; with one
    // it is the capacity and 0.
    EXPECT_EQ (store.getFirstWritten(), 1);
    EXPECT_EQ (store.getLastWritten(), 0);

    PagedValueStore source;
    fillSmall (source);
    const auto block = saved (source);
    juce::uint64 position = 0;
    // The block is a valid form, so the refusal comes from the missing index alone. Loading does
    // not create an index.
    EXPECT_FALSE (store.load (block, position));
    EXPECT_FALSE (store.isIndexed());
}

TEST (PagedValueStore, ReindexAcceptsOnlyPositiveWholePages)
{
    PagedValueStore store;
    fillSmall (store);
    // Zero, a negative multiple of the page size, and one value either side of a whole page: 0,
    // -2048, 2047 and 2049.
    for (const juce::int64 capacity : {juce::int64 (0), juce::int64 (-perPage),
                                       juce::int64 (perPage - 1), juce::int64 (perPage + 1)})
    {
        EXPECT_FALSE (store.reindex (capacity, 0.0f)) << capacity;
        EXPECT_EQ (store.getCapacity(), smallCapacity);
        EXPECT_EQ (store.get (perPage + 5), -23.0f) << "a refused reindex keeps the content";
    }

    // A successful reindex, unlike a refused one, drops all pages and resets the written range,
    // even though index 5 lies within the new capacity.
    ASSERT_TRUE (store.reindex (perPage, 0.0f));
    EXPECT_EQ (store.getNumPages(), 0);
    EXPECT_EQ (store.getFirstWritten(), perPage);
    EXPECT_EQ (store.getLastWritten(), 0);
    EXPECT_EQ (store.get (5), 0.0f);
}

TEST (PagedValueStore, ADayFitsAndNothingBeyondIt)
{
    PagedValueStore store;
    ASSERT_TRUE (store.reindex (day, -100.0f));
    EXPECT_EQ (store.getCapacity(), 8640512);
    // 8640512 / 2048 = 4219 slots. The slot count in the header follows the capacity, not the
    // pages in use.
    EXPECT_EQ (intAt (saved (store), slotsAt), 4219u);

    store.set (day - 1, -1.0f);
    // Both writes lie just outside the range. They must be ignored without making a page or moving
    // the written range, and reads there give the empty value.
    store.set (day, 2.0f);
    store.set (-1, 3.0f);
    EXPECT_EQ (store.get (day - 1), -1.0f);
    EXPECT_EQ (store.get (day), -100.0f);
    EXPECT_EQ (store.get (-1), -100.0f);
    EXPECT_EQ (store.getNumPages(), 1);
    EXPECT_EQ (store.getFirstWritten(), day - 1);
    EXPECT_EQ (store.getLastWritten(), day - 1);
}

// A whole day at 100 values a second, written as the analysis step does, saved and loaded back.
TEST (PagedValueStore, AFullDayRoundTripsByteForByte)
{
    PagedValueStore store;
    ASSERT_TRUE (store.reindex (day, -100.0f));
    // The values cycle from 0 to 9.99 and never equal -100, so no page is dropped as empty when
    // saving.
    for (juce::int64 i = 0; i < day; ++i)
        store.set (i, (float)(i % 1000) * 0.01f);
    EXPECT_EQ (store.getNumPages(), 4219);
    EXPECT_EQ (store.getFirstWritten(), 0);
    EXPECT_EQ (store.getLastWritten(), day - 1);

    const auto block = saved (store);
    ASSERT_EQ (block.getSize(), headerSize + 4219 * pageSize);
    EXPECT_EQ (intAt (block, pageCountAt), 4219u);

    PagedValueStore copy;
    // The empty value differs from the source's on purpose: the load has to replace 0 with the
    // saved -100.
    ASSERT_TRUE (copy.reindex (day, 0.0f));
    juce::uint64 position = 0;
    ASSERT_TRUE (copy.load (block, position));
    EXPECT_EQ (position, block.getSize());
    // The same float expression as in the writing loop, so exact equality holds: index 8640511
    // gives 511 * 0.01f.
    EXPECT_EQ (copy.get (day - 1), (float)((day - 1) % 1000) * 0.01f);
    EXPECT_EQ (copy.getEmptyValue(), -100.0f);
    EXPECT_EQ (saved (copy), block);
}

TEST (PagedValueStore, SavedFormHoldsHeaderAndNonEmptyPagesInSlotOrder)
{
    PagedValueStore store;
    fillSmall (store);
    const auto block = saved (store);

    ASSERT_EQ (block.getSize(), headerSize + 2 * pageSize);
    EXPECT_EQ (intAt (block, versionAt), 3u);
    EXPECT_EQ (intAt (block, elementSizeAt), 4u);
    EXPECT_EQ (intAt (block, perPageAt), 2048u);
    EXPECT_EQ (intAt (block, slotsAt), 8u);
    float empty;
    // Copies the bytes instead of casting the pointer, which avoids alignment and aliasing
    // trouble.
    std::memcpy (&empty, static_cast<const char*> (block.getData()) + emptyAt, 4);
    EXPECT_EQ (empty, -100.0f);
    EXPECT_EQ (intAt (block, firstAt), (juce::uint32) (perPage + 5));
    EXPECT_EQ (intAt (block, lastAt), (juce::uint32) (4 * perPage - 1));
    EXPECT_EQ (intAt (block, pageCountAt), 2u);
    // Only pages 1 and 3 were written, so the first entry names slot 1 and the next, 8200 bytes
    // further on, slot 3.
    EXPECT_EQ (intAt (block, firstSlotAt), 1u);
    EXPECT_EQ (intAt (block, firstSlotAt + pageSize), 3u);

    PagedValueStore copy;
    ASSERT_TRUE (copy.reindex (smallCapacity, 0.0f));
    juce::uint64 position = 0;
    ASSERT_TRUE (copy.load (block, position));
    EXPECT_EQ (copy.get (perPage + 5), -23.0f);
    // A neighbour inside a saved page and, below, an index whose page was not saved must both read
    // as the empty value.
    EXPECT_EQ (copy.get (perPage + 6), -100.0f);
    EXPECT_TRUE (std::isnan (copy.get (4 * perPage - 1)));
    EXPECT_EQ (copy.get (0), -100.0f);
    EXPECT_EQ (saved (copy), block);
}

TEST (PagedValueStore, SavingDropsPagesThatHoldOnlyTheEmptyValue)
{
    PagedValueStore store;
    ASSERT_TRUE (store.reindex (smallCapacity, -100.0f));
    // Writing the empty value still takes a page and counts as written; the store does not compare
    // on the way in.
    store.set (10, -100.0f);
    store.set (5 * perPage, -100.0f);
    ASSERT_EQ (store.getNumPages(), 2);

    const auto block = saved (store);
    EXPECT_EQ (intAt (block, pageCountAt), 0u);
    EXPECT_EQ (block.getSize(), headerSize);
    // Saving also changes the store: the pages left out of the form are released from it as well.
    EXPECT_EQ (store.getNumPages(), 0);
    EXPECT_EQ (store.getFirstWritten(), 10) << "the written range stays";
    EXPECT_EQ (store.get (10), -100.0f);

    // NaN compares unequal to everything, including -100, so page 0 must count as holding content.
    store.set (7, notANumber);
    EXPECT_EQ (intAt (saved (store), pageCountAt), 1u) << "a not-a-number value keeps its page";
    EXPECT_EQ (store.getNumPages(), 1);
}

TEST (PagedValueStore, NewPagesComeFromTheSparePool)
{
    PagedValueStore store;
    ASSERT_TRUE (store.reindex (smallCapacity, -100.0f));
    EXPECT_EQ (store.getNumSparePages(), PagedValueStore::sparePageCount);

    store.set (0, 1.0f);
    // The second write falls in the page made by the first, so the pool drops by one, not two.
    store.set (1, 2.0f);
    EXPECT_EQ (store.getNumSparePages(), PagedValueStore::sparePageCount - 1);
    store.reserveSparePages();
    EXPECT_EQ (store.getNumSparePages(), PagedValueStore::sparePageCount);

    // With the pool used up a write still gets its page, filled with the empty value.
    for (int slot = 1; slot <= PagedValueStore::sparePageCount + 1; ++slot)
        store.set (slot * perPage, (float)slot);
    EXPECT_EQ (store.getNumSparePages(), 0);
    // Page 0 from the start plus sparePageCount + 1 slots in the loop. The last of these finds the
    // pool empty.
    EXPECT_EQ (store.getNumPages(), PagedValueStore::sparePageCount + 2);
    EXPECT_EQ (store.get ((PagedValueStore::sparePageCount + 1) * perPage + 1), -100.0f);

    store.clear();
    EXPECT_EQ (store.getNumPages(), 0);
    EXPECT_EQ (store.getNumSparePages(), PagedValueStore::sparePageCount);
    EXPECT_EQ (store.getFirstWritten(), smallCapacity);
    EXPECT_EQ (store.getLastWritten(), 0);
    EXPECT_EQ (store.get (0), -100.0f);

    store.set (3, 4.0f);
    // Every page used so far held something other than -100 at its first place, so whichever one
    // is reused, a missing refill would show here.
    EXPECT_EQ (store.get (0), -100.0f) << "a recycled page is filled again";
    EXPECT_EQ (store.get (3), 4.0f);
}

TEST (PagedValueStore, ClearNeitherAllocatesNorFreesAndTheOwnerFreesLater)
{
    // A reset served on the audio thread clears: twice the pool's worth of pages, cleared twice
    // before the owner's thread comes round, costs that thread nothing.
    PagedValueStore store;
    ASSERT_TRUE (store.reindex (smallCapacity, -100.0f));
    const int numPages = 2 * PagedValueStore::sparePageCount;
    for (int slot = 0; slot < numPages; ++slot)
        store.set (slot * perPage, 1.0f);
    // Tops the pool up while all pages are in use, so the first clear finds no room in it and has
    // to set every page aside.
    store.reserveSparePages();

    startCountingAllocations();
    store.clear();
    for (int slot = 0; slot < 2; ++slot)
        store.set (slot * perPage + 1, 2.0f); // from the pool
    // The two pages just taken from the pool fit back into it, while those set aside by the first
    // clear are still waiting.
    store.clear();
    EXPECT_EQ (stopCountingAllocations(), 0);
    EXPECT_EQ (countedFrees.load(), 0);
    EXPECT_EQ (store.getNumPages(), 0);
    EXPECT_EQ (store.getNumSparePages(), PagedValueStore::sparePageCount);
    EXPECT_EQ (store.get (1), -100.0f);

    // The owner's thread frees what the pool has no room for: every page, as it was full.
    startCountingAllocations();
    store.reserveSparePages();
    EXPECT_EQ (stopCountingAllocations(), 0);
    EXPECT_EQ (countedFrees.load(), numPages);
    EXPECT_EQ (store.getNumSparePages(), PagedValueStore::sparePageCount);

    // Clears before the owner's thread frees what they set aside set aside what the pool cannot
    // take, however much it comes to: they never free.
    constexpr int rounds = 3;
    startCountingAllocations();
    for (int round = 0; round < rounds; ++round)
    {
        for (int slot = 0; slot < numPages; ++slot)
            store.set (slot * perPage, 1.0f); // the pool's pages, then new ones
        store.clear();
    }
    // The allocation count is ignored here, because writes beyond the pool do allocate. Only the
    // frees matter.
    stopCountingAllocations();
    EXPECT_EQ (countedFrees.load(), 0);
    startCountingAllocations();
    store.reserveSparePages();
    stopCountingAllocations();
    // Each round uses twice the pool's worth of pages. Half return to the pool and half are set
    // aside, so three rounds leave three pools' worth to free.
    EXPECT_EQ (countedFrees.load(), rounds * (numPages - PagedValueStore::sparePageCount));

    // Pages set aside and not yet freed go with a reindex, and the store works on.
    store.set (0, 3.0f);
    store.set (5 * perPage, 3.0f);
    store.clear();
    ASSERT_TRUE (store.reindex (smallCapacity, -50.0f));
    store.set (7, 4.0f);
    EXPECT_EQ (store.get (7), 4.0f);
    EXPECT_EQ (store.get (8), -50.0f);
}

TEST (PagedValueStore, RejectsCraftedFormsAndChangesNothing)
{
    PagedValueStore source;
    fillSmall (source);
    const auto valid = saved (source);

    struct Case
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> craft;
        // Where loading starts. It stays 0 except in the cases about the position itself.
        juce::uint64 position = 0;
    };
    // Returns a function that holds the size by value, since it runs long after this call has
    // ended.
    const auto cut = [] (size_t size)
    { return [size] (juce::MemoryBlock& b) { b.setSize (size); }; };
    // Each case spoils one aspect of a valid form. Several aim at arithmetic that wraps: (8 +
    // 2^21) * 2048 is 2^32 + 16384, which in 32 bits equals the capacity, and a position of 2^64 -
    // 4 plus the 40 header bytes wraps to 36, which looks inside the block. The duplicate case
    // turns the second entry's slot 3 into 1, so two pages claim one slot.
    const Case cases[] = {
        {"version 2", [] (juce::MemoryBlock& b) { putInt (b, versionAt, 2); }},
        {"element size 2", [] (juce::MemoryBlock& b) { putInt (b, elementSizeAt, 2); }},
        {"1024 values per page", [] (juce::MemoryBlock& b) { putInt (b, perPageAt, 1024); }},
        {"one slot too few", [] (juce::MemoryBlock& b) { putInt (b, slotsAt, 7); }},
        {"one slot too many", [] (juce::MemoryBlock& b) { putInt (b, slotsAt, 9); }},
        {"no slots", [] (juce::MemoryBlock& b) { putInt (b, slotsAt, 0); }},
        {"negative slot count", [] (juce::MemoryBlock& b) { putInt (b, slotsAt, 0xffffffffu); }},
        {"2^31 - 1 slots (16 GB of index)",
         [] (juce::MemoryBlock& b) { putInt (b, slotsAt, 0x7fffffffu); }},
        {"slots whose 32-bit product with 2048 wraps to the capacity",
         [] (juce::MemoryBlock& b) { putInt (b, slotsAt, 8u + (1u << 21)); }},
        {"empty value NaN", [] (juce::MemoryBlock& b) { putFloat (b, emptyAt, notANumber); }},
        {"empty value infinite", [] (juce::MemoryBlock& b)
         { putFloat (b, emptyAt, std::numeric_limits<float>::infinity()); }},
        {"first after last", [] (juce::MemoryBlock& b) { putInt64 (b, firstAt, 4 * perPage); }},
        {"first negative", [] (juce::MemoryBlock& b) { putInt64 (b, firstAt, -1); }},
        {"last at the capacity",
         [] (juce::MemoryBlock& b) { putInt64 (b, lastAt, smallCapacity); }},
        {"last near 2^63", [] (juce::MemoryBlock& b) { putInt64 (b, lastAt, 1LL << 62); }},
        {"nothing written but a last",
         [] (juce::MemoryBlock& b)
         {
             // First at the capacity means nothing written, which requires last to be 0. A last of
             // 5 contradicts it.
             putInt64 (b, firstAt, smallCapacity);
             putInt64 (b, lastAt, 5);
         }},
        {"negative page count",
         [] (juce::MemoryBlock& b) { putInt (b, pageCountAt, 0xffffffffu); }},
        {"more pages than slots", [] (juce::MemoryBlock& b) { putInt (b, pageCountAt, 9); }},
        {"2^31 - 1 pages (16 TB)",
         [] (juce::MemoryBlock& b) { putInt (b, pageCountAt, 0x7fffffffu); }},
        {"a page more than the block holds",
         [] (juce::MemoryBlock& b) { putInt (b, pageCountAt, 3); }},
        {"slot -1", [] (juce::MemoryBlock& b) { putInt64 (b, firstSlotAt, -1); }},
        {"slot at the slot count", [] (juce::MemoryBlock& b) { putInt64 (b, firstSlotAt, 8); }},
        {"slot near 2^63", [] (juce::MemoryBlock& b) { putInt64 (b, firstSlotAt, 1LL << 62); }},
        {"duplicate slot", [] (juce::MemoryBlock& b) { putInt64 (b, firstSlotAt + pageSize, 1); }},
        {"cut inside the header", cut (pageCountAt + 2)},
        {"cut before the page count", cut (pageCountAt)},
        {"cut inside a slot number", cut (headerSize + 4)},
        {"cut inside the last page", cut (headerSize + 2 * pageSize - 1)},
        {"position past the block", [] (juce::MemoryBlock&) {}, headerSize + 2 * pageSize + 1},
        {"position near 2^64", [] (juce::MemoryBlock&) {},
         std::numeric_limits<juce::uint64>::max() - 3},
    };

    for (const auto& c : cases)
    {
        auto block = valid;
        c.craft (block);

        PagedValueStore store;
        ASSERT_TRUE (store.reindex (smallCapacity, 0.0f));
        // Page 2 is absent from the form and the empty value differs too, so content taken over
        // before the refusal can be told from the store's own.
        store.set (2 * perPage + 1, 7.0f);
        expectLoadRefused (store, block, c.position, c.name);
        EXPECT_EQ (store.getNumPages(), 1) << c.name;
    }
}

TEST (PagedValueStore, LoadsANothingWrittenFormAndFormsAtAnOffset)
{
    PagedValueStore empty;
    ASSERT_TRUE (empty.reindex (smallCapacity, 0.0f));
    PagedValueStore source;
    fillSmall (source);

    juce::MemoryBlock block;
    // Three leading bytes put the first form at offset 3, so loading has to respect the position
    // and cope with unaligned fields.
    block.append ("xyz", 3);
    empty.save (block);
    source.save (block);

    PagedValueStore store;
    // The target starts with content, which loading the form without pages must remove rather than
    // merge with.
    fillSmall (store);
    juce::uint64 position = 3;
    ASSERT_TRUE (store.load (block, position));
    EXPECT_EQ (store.getNumPages(), 0);
    EXPECT_EQ (store.getFirstWritten(), smallCapacity);
    EXPECT_EQ (store.getLastWritten(), 0);
    EXPECT_EQ (store.getEmptyValue(), 0.0f);
    EXPECT_EQ (store.get (perPage + 5), 0.0f);

    // The first load moved the position by the 40 bytes of a bare header, from 3 to 43, where the
    // second form begins.
    ASSERT_TRUE (store.load (block, position));
    EXPECT_EQ (position, block.getSize());
    EXPECT_EQ (store.get (perPage + 5), -23.0f);
}

// The audio thread keeps writing while another thread saves: every saved form must load, and
// hold for each index either the empty value or the value written there.
TEST (PagedValueStore, SavesTakenWhileTheWriterRunsAreConsistent)
{
    PagedValueStore store;
    ASSERT_TRUE (store.reindex (smallCapacity, -100.0f));
    std::atomic<bool> done{false};
    std::thread writer (
        [&]
        {
            // Every pass writes the same value at an index, so a reader can expect just one value
            // there besides the empty one. All are below 2^24 and thus exact as floats.
            for (int pass = 0; pass < 20; ++pass)
                for (juce::int64 i = 0; i < smallCapacity; ++i)
                    store.set (i, (float)i);
            done = true;
        });

    PagedValueStore copy;
    ASSERT_TRUE (copy.reindex (smallCapacity, -100.0f));
    int rounds = 0;
    // The second condition ensures at least one save is checked even if the writer finishes before
    // the loop starts.
    while (!done || rounds == 0)
    {
        const auto block = saved (store);
        juce::uint64 position = 0;
        ASSERT_TRUE (copy.load (block, position));
        // A step of 97 samples 169 indices across all eight pages. Being odd, it also lands on
        // varying places within them.
        for (juce::int64 i = 0; i < smallCapacity; i += 97)
        {
            const float v = copy.get (i);
            ASSERT_TRUE (v == -100.0f || v == (float)i) << i;
        }
        ++rounds;
    }
    writer.join();
    // Read after the join, so the writer's last value must be present despite the saves, which may
    // drop pages they find empty.
    EXPECT_EQ (store.get (smallCapacity - 1), (float)(smallCapacity - 1));
}
