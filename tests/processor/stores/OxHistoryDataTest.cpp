/*
 * Tests a store of one day of values, kept as 16-bit codes in chunks of 2048 that are allocated
 * when first written. setRange fixes how values map to codes and setRate how many fit; both come
 * before setValue, since without a range values encode to 0 and without a rate there is no room. A
 * write takes a chunk from a spare pool, widens the written range and calls the observers. The
 * saved form carries the chunks as bytes, and copyFrom and resampleFrom fill a store at another
 * rate. The last tests write on one thread while another saves or changes the observers.
 */
#include "processor/stores/OxHistoryData.h"
#include "support/SavedFormBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using lumox::OxHistoryData;
using namespace lumox::testing;

namespace
{
// 100 values per second make 8640000 a day, rounded up to whole chunks: 4219 * 2048 = 8640512.
constexpr juce::int64 day = 8640512;
constexpr int perChunk = 2048;
// The header ends with the 4-byte chunk count at 58, so the first chunk starts at 62.
constexpr size_t headerSize = 62;
// An 8-byte slot number and 2048 codes of 2 bytes: 4104 bytes.
constexpr size_t chunkSize = 8 + 2 * perChunk;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Field offsets of the saved form.
constexpr size_t versionAt = 0, rateAt = 4, emptyValueAt = 12, scaleAt = 20, storeVersionAt = 24,
                 elementSizeAt = 28, perChunkAt = 32, slotsAt = 36, firstAt = 42, lastAt = 50,
                 chunkCountAt = 58, firstSlotAt = 62;

OxHistoryData::Ptr makeDayStore()
{
    // The empty value lies at the bottom of the range and so has code 0. The range of 140 over
    // 65535 steps makes one code worth about 0.0021.
    OxHistoryData::Ptr store (new OxHistoryData (-100.0f));
    store->setRange (-100.0f, 40.0f);
    store->setRate (100.0);
    return store;
}

void putDouble (juce::MemoryBlock& block, size_t offset, double value)
{
    juce::int64 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    putInt64 (block, offset, bits);
}

juce::int64 int64At (const juce::MemoryBlock& block, size_t offset)
{
    return (juce::int64)juce::ByteOrder::littleEndianInt64 (
        static_cast<const char*> (block.getData()) + offset);
}

/** Values in three chunks: slot 0, slot 3 and the last slot of the day. */
void fillSparse (OxHistoryData& store)
{
    // The written range becomes 5 to 8640511 although just 3 of the 4219 slots hold a chunk; the
    // two middle values share slot 3.
    store.setValue (5, -23.0f);
    store.setValue (3 * perChunk + 7, 12.5f);
    store.setValue (3 * perChunk + 8, -60.0f);
    store.setValue (day - 1, 40.0f);
}

/** Writes every observer callback as a line of text. */
class Recorder : public OxHistoryData::Observer
{
public:
    void historyDataChanged (OxHistoryData*, juce::int64 first, juce::int64 count) override
    {
        events.push_back ("changed " + std::to_string (first) + " " + std::to_string (count));
    }
    void historyDataDestroyed (OxHistoryData*) override { events.push_back ("destroyed"); }
    void historyRangeChanged (OxHistoryData*) override { events.push_back ("range"); }
    void historyRateChanged (OxHistoryData*) override { events.push_back ("rate"); }
    void historyDataCleared (OxHistoryData*) override { events.push_back ("cleared"); }

    std::vector<std::string> events;
};

/** Runs a function on every change notification; the other callbacks do nothing. */
class OnChange : public OxHistoryData::Observer
{
public:
    explicit OnChange (std::function<void()> f) : m_f (std::move (f)) {}
    void historyDataChanged (OxHistoryData*, juce::int64, juce::int64) override { m_f(); }
    void historyDataDestroyed (OxHistoryData*) override {}
    void historyRangeChanged (OxHistoryData*) override {}
    void historyRateChanged (OxHistoryData*) override {}
    void historyDataCleared (OxHistoryData*) override {}

private:
    std::function<void()> m_f;
};
} // namespace

TEST (OxHistoryData, FreshDayStoreReadsTheEmptyValueEverywhere)
{
    auto store = makeDayStore();
    EXPECT_EQ (store->getCapacity(), day);
    // Indexes outside the day read as empty too, and reading allocates no chunk. A first written
    // index above the last means that nothing has been written.
    for (juce::int64 index : {(juce::int64)-1, (juce::int64)0, (juce::int64)5, day - 1, day})
        EXPECT_FLOAT_EQ (store->getValue (index), -100.0f) << index;
    EXPECT_GT (store->getFirstWritten(), store->getLastWritten());
    EXPECT_EQ (store->getNumChunks(), 0);
}

TEST (OxHistoryData, SetValueStoresTheCodeAndWidensTheWrittenRange)
{
    auto store = makeDayStore();
    Recorder recorder;
    store->addObserver (&recorder);

    store->setValue (5, -23.0f);
    // (-23 + 100) / 140 * 65535 = 36044.25, stored as 36044. Decoding gives -23.0005, so a value
    // read back can be off by a fraction of a step.
    EXPECT_EQ (store->getCode (5), 36044);
    EXPECT_NEAR (store->getValue (5), -23.0005f, 1.0e-4f);
    EXPECT_EQ (store->getFirstWritten(), 5);
    EXPECT_EQ (store->getLastWritten(), 5);

    store->setValue (day - 1, 0.0f);
    EXPECT_EQ (store->getLastWritten(), day - 1);
    // Writes outside the day are ignored: they leave the range and the chunks alone and call no
    // observer.
    store->setValue (day, 0.0f);
    store->setValue (-1, 0.0f);
    EXPECT_EQ (store->getFirstWritten(), 5);
    EXPECT_EQ (store->getLastWritten(), day - 1);
    EXPECT_EQ (store->getNumChunks(), 2);
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"changed 5 1", "changed 8640511 1"}));
    store->removeObserver (&recorder);
}

TEST (OxHistoryData, EncodesClampsAndDecodes)
{
    auto store = makeDayStore();
    // Values beyond the range, infinities included, clamp to the nearest end, and NaN becomes code
    // 0.
    const struct
    {
        float value;
        int code;
    } cases[] = {{-23.0f, 36044}, {-100.0f, 0},    {-150.0f, 0},   {40.0f, 65535},
                 {100.0f, 65535}, {notANumber, 0}, {-infinity, 0}, {infinity, 65535}};
    for (const auto& c : cases)
    {
        store->setValue (10, c.value);
        EXPECT_EQ (store->getCode (10), c.code) << c.value;
    }
    EXPECT_FLOAT_EQ (store->decode (65535), 40.0f);

    // Without a range the mapping gives 0 both ways: the value encodes to 0, and code 0 reads as
    // 0, not as the empty value -100.
    OxHistoryData noRange (-100.0f);
    noRange.setRate (100.0);
    noRange.setValue (3, -23.0f);
    EXPECT_EQ (noRange.getCode (3), 0);
    EXPECT_EQ (noRange.getValue (3), 0.0f);
}

TEST (OxHistoryData, SetRateSizesTheDayAndRejectsUnusableRates)
{
    OxHistoryData store (-100.0f);
    // The capacity is the day's count rounded up to whole chunks: 50 per second give 4320000,
    // which takes 2110 chunks or 4321280. A rate of 0.01 needs 864 and gets one chunk; 0 is
    // accepted and leaves no room.
    const struct
    {
        double rate;
        juce::int64 capacity;
    } accepted[] = {{100.0, day}, {50.0, 4321280}, {0.01, 2048}, {0.0, 0}};
    for (const auto& c : accepted)
    {
        EXPECT_TRUE (store.setRate (c.rate));
        EXPECT_EQ (store.getCapacity(), c.capacity) << c.rate;
    }

    store.setRate (100.0);
    store.setRange (-100.0f, 40.0f);
    for (double rate : {-1.0, (double)notANumber, (double)infinity, 2.0 * OxHistoryData::maxRate})
    {
        EXPECT_FALSE (store.setRate (rate));
        EXPECT_EQ (store.getRate(), 100.0);
        EXPECT_EQ (store.getCapacity(), day);
    }

    // A new rate drops the values but keeps the empty code.
    store.clear (-50.0f);
    store.setValue (7, 0.0f);
    Recorder recorder;
    store.addObserver (&recorder);
    // The store reports the rate change alone, although the values are dropped too, so an observer
    // gets no separate call for the clearing.
    store.setRate (10.0);
    EXPECT_EQ (store.getNumChunks(), 0);
    EXPECT_NEAR (store.getValue (7), -50.0f, 0.01f);
    EXPECT_EQ (recorder.events, std::vector<std::string>{"rate"});
    store.removeObserver (&recorder);
}

TEST (OxHistoryData, SetRangeKeepsStoredCodesAndIgnoresBadRanges)
{
    auto store = makeDayStore();
    store->setValue (1, -23.0f);
    Recorder recorder;
    store->addObserver (&recorder);

    // This range makes one code worth exactly 1, so the value read is the stored code itself. It
    // shows that codes are not converted to a new range.
    store->setRange (0.0f, 65535.0f);
    EXPECT_EQ (store->getCode (1), 36044);
    EXPECT_FLOAT_EQ (store->getValue (1), 36044.0f);
    // Equal ends, reversed ends, NaN and infinity are all ignored without a callback.
    for (auto bad :
         {std::pair<float, float>{5.0f, 5.0f}, {5.0f, 1.0f}, {notANumber, 1.0f}, {0.0f, infinity}})
        store->setRange (bad.first, bad.second);
    EXPECT_FLOAT_EQ (store->getValue (1), 36044.0f);
    EXPECT_EQ (recorder.events, std::vector<std::string>{"range"});
    store->removeObserver (&recorder);
}

TEST (OxHistoryData, ClearDropsValuesAndTakesTheNewEmptyValue)
{
    auto store = makeDayStore();
    fillSparse (*store);
    Recorder recorder;
    store->addObserver (&recorder);

    store->clear (-30.0f);
    EXPECT_EQ (store->getNumChunks(), 0);
    EXPECT_GT (store->getFirstWritten(), store->getLastWritten());
    // The empty value reads through its rounded code, hence the tolerance, while getEmptyValue
    // returns the number as given.
    EXPECT_NEAR (store->getValue (5), -30.0f, 0.01f);
    EXPECT_EQ (store->getEmptyValue(), -30.0f);
    EXPECT_EQ (recorder.events, std::vector<std::string>{"cleared"});
    store->removeObserver (&recorder);

    // A store that never had a rate keeps an empty written range.
    OxHistoryData fresh (0.0f);
    fresh.clear (1.0f);
    EXPECT_GT (fresh.getFirstWritten(), fresh.getLastWritten());
}

TEST (OxHistoryData, NewChunksComeFromTheSparePool)
{
    auto store = makeDayStore();
    EXPECT_EQ (store->getNumSpareChunks(), 4);
    for (int slot = 0; slot < 4; ++slot)
        store->setValue (slot * perChunk, 0.0f);
    EXPECT_EQ (store->getNumChunks(), 4);
    EXPECT_EQ (store->getNumSpareChunks(), 0);
    store->reserveSpareChunks();
    EXPECT_EQ (store->getNumSpareChunks(), 4);

    // Writing past the pool still stores; clear hands its chunks back to the pool later.
    for (int slot = 4; slot < 10; ++slot)
        store->setValue (slot * perChunk, 0.0f);
    // Six writes met four spare chunks, so two chunks were made outside the pool.
    EXPECT_EQ (store->getNumChunks(), 10);
    store->clear (-100.0f);
    store->clear (-100.0f);
    store->reserveSpareChunks();
    // Ten chunks came back from the store, but the pool still holds four: it does not grow with
    // what is returned.
    EXPECT_EQ (store->getNumSpareChunks(), 4);
    store->setValue (0, -10.0f);
    EXPECT_NEAR (store->getValue (0), -10.0f, 0.01f);
    EXPECT_FLOAT_EQ (store->getValue (1), -100.0f);
}

TEST (OxHistoryData, ObserversAreCalledNewestFirstOnceEach)
{
    auto store = makeDayStore();
    std::vector<std::string> calls;
    OnChange a ([&] { calls.push_back ("a"); });
    OnChange b ([&] { calls.push_back ("b"); });
    OnChange c ([&] { calls.push_back ("c"); });

    EXPECT_TRUE (store->addObserver (&a));
    EXPECT_TRUE (store->addObserver (&b));
    // Adding a again succeeds but changes nothing: it is called once and keeps its place behind b.
    // Null is refused.
    EXPECT_TRUE (store->addObserver (&a));
    EXPECT_FALSE (store->addObserver (nullptr));
    EXPECT_TRUE (store->addObserver (&c));
    store->setValue (0, 0.0f);
    EXPECT_EQ (calls, (std::vector<std::string>{"c", "b", "a"}));

    calls.clear();
    store->removeObserver (&b);
    store->setValue (0, 0.0f);
    EXPECT_EQ (calls, (std::vector<std::string>{"c", "a"}));

    // A removed observer's place goes to the next one added, which is still called last-in first.
    calls.clear();
    store->addObserver (&b);
    store->setValue (0, 0.0f);
    EXPECT_EQ (calls, (std::vector<std::string>{"b", "c", "a"}));
    for (auto* o : {&a, &b, &c})
        store->removeObserver (o);
}

TEST (OxHistoryData, ObserverListHasAFixedCapacity)
{
    auto store = makeDayStore();
    int calls = 0;
    std::vector<std::unique_ptr<OnChange>> observers;
    // One observer more than fits, so the last one is refused until another leaves.
    for (int i = 0; i <= OxHistoryData::maxObservers; ++i)
        observers.push_back (std::make_unique<OnChange> ([&] { ++calls; }));
    for (int i = 0; i < OxHistoryData::maxObservers; ++i)
        EXPECT_TRUE (store->addObserver (observers[(size_t)i].get()));
    EXPECT_FALSE (store->addObserver (observers.back().get()));
    store->setValue (0, 0.0f);
    EXPECT_EQ (calls, OxHistoryData::maxObservers);

    store->removeObserver (observers.front().get());
    EXPECT_TRUE (store->addObserver (observers.back().get()));
    for (auto& o : observers)
        store->removeObserver (o.get());
}

TEST (OxHistoryData, ObserversMayRemoveThemselvesAndOthersDuringACall)
{
    auto store = makeDayStore();
    std::vector<std::string> calls;
    OnChange first ([&] { calls.push_back ("first"); });
    // The lambda needs the address of the object it is being built into, so it captures this
    // pointer by reference and finds it set before the first call.
    OnChange* selfRef = nullptr;
    OnChange self (
        [&]
        {
            calls.push_back ("self");
            store->removeObserver (selfRef);
            // The older observer would be called after this one in the same round; removed here,
            // it is skipped at once.
            store->removeObserver (&first);
        });
    selfRef = &self;
    store->addObserver (&first);
    store->addObserver (&self);

    store->setValue (0, 0.0f);
    store->setValue (1, 0.0f);
    EXPECT_EQ (calls, std::vector<std::string>{"self"});
}

TEST (OxHistoryData, DestructionIsToldToEveryObserver)
{
    Recorder first, second;
    {
        // The store dies at the end of this block with both observers still registered, and the
        // recorders, declared outside, outlive it.
        auto store = makeDayStore();
        store->addObserver (&first);
        store->addObserver (&second);
    }
    EXPECT_EQ (first.events, std::vector<std::string>{"destroyed"});
    EXPECT_EQ (second.events, std::vector<std::string>{"destroyed"});
}

TEST (OxHistoryData, SavedFormHoldsOnlyChunksWithWrittenValues)
{
    auto store = makeDayStore();
    store->setValue (3 * perChunk + 7, -23.0f);
    auto block = saved (*store);
    ASSERT_EQ (block.getSize(), headerSize + chunkSize);
    EXPECT_EQ (intAt (block, versionAt), 4u);
    EXPECT_EQ (intAt (block, storeVersionAt), 3u);
    EXPECT_EQ (intAt (block, elementSizeAt), 2u);
    EXPECT_EQ (intAt (block, perChunkAt), 2048u);
    EXPECT_EQ (intAt (block, slotsAt), (juce::uint32) (day / perChunk));
    EXPECT_EQ (int64At (block, firstAt), 3 * perChunk + 7);
    EXPECT_EQ (int64At (block, lastAt), 3 * perChunk + 7);
    EXPECT_EQ (intAt (block, chunkCountAt), 1u);
    EXPECT_EQ (int64At (block, firstSlotAt), 3);

    // A chunk written only with the empty value is dropped from the store and the form.
    auto empty = makeDayStore();
    empty->setValue (10, -100.0f);
    ASSERT_EQ (empty->getNumChunks(), 1);
    // Saving is what drops the chunk from the store: there is one before and none after. The
    // written range keeps index 10.
    block = saved (*empty);
    EXPECT_EQ (block.getSize(), headerSize);
    EXPECT_EQ (intAt (block, chunkCountAt), 0u);
    EXPECT_EQ (empty->getNumChunks(), 0);
    EXPECT_EQ (empty->getLastWritten(), 10);
}

TEST (OxHistoryData, RoundTripsAreByteForByte)
{
    const std::vector<std::function<OxHistoryData::Ptr()>> makers = {
        [] { return OxHistoryData::Ptr (new OxHistoryData (-100.0f)); },
        [] { return makeDayStore(); },
        []
        {
            auto s = makeDayStore();
            fillSparse (*s);
            return s;
        },
        []
        {
            OxHistoryData::Ptr s (new OxHistoryData (3.0f));
            s->setRange (-1.0f, 7.0f);
            s->setRate (33.3);
            // With an empty value inside the range, unwritten places have a code other than 0: (2
            // + 1) / 8 * 65535 is about 24576.
            s->clear (2.0f);
            s->setValue (1000, 6.5f);
            return s;
        },
    };
    for (size_t m = 0; m < makers.size(); ++m)
    {
        auto original = makers[m]();
        const auto form = saved (*original);

        // Six bytes in front check that load starts at the position given and moves it to the end
        // of the form.
        juce::MemoryBlock block ("prefix", 6);
        block.append (form.getData(), form.getSize());
        OxHistoryData::Ptr copy (new OxHistoryData (0.0f));
        // The copy starts with a rate and a value of its own, which load must replace; index 77 is
        // read below for this reason.
        copy->setRate (100.0);
        copy->setValue (77, 1.0f);
        juce::uint64 position = 6;
        ASSERT_TRUE (copy->load (block, position)) << m;
        EXPECT_EQ (position, block.getSize());
        EXPECT_EQ (saved (*copy), form) << m;
        for (juce::int64 index : {(juce::int64)5, (juce::int64)77, (juce::int64)1000,
                                  (juce::int64)3 * perChunk + 7, day - 1})
            EXPECT_EQ (copy->getCode (index), original->getCode (index)) << m << " " << index;
        EXPECT_EQ (copy->getValue (5), original->getValue (5));
    }
}

TEST (OxHistoryData, LoadTellsObserversWhatChanged)
{
    auto source = makeDayStore();
    fillSparse (*source);
    const auto block = saved (*source);

    OxHistoryData target (0.0f);
    Recorder recorder;
    target.addObserver (&recorder);
    juce::uint64 position = 0;
    ASSERT_TRUE (target.load (block, position));
    // The change covers the whole written range in one call: 8640511 - 5 + 1 = 8640507 values,
    // gaps included.
    EXPECT_EQ (recorder.events,
               (std::vector<std::string>{"cleared", "rate", "range", "changed 5 8640507"}));
    target.removeObserver (&recorder);
}

TEST (OxHistoryData, MalformedFormsAreRejectedWithoutChange)
{
    auto source = makeDayStore();
    source->setValue (5, -23.0f);
    source->setValue (3 * perChunk, 10.0f);
    const auto good = saved (*source);
    ASSERT_EQ (good.getSize(), headerSize + 2 * chunkSize);
    // The good form holds slots 0 and 3, so the second slot number lies at 62 + 4104 = 4166.
    const size_t secondSlotAt = firstSlotAt + chunkSize;
    const auto slots = (juce::uint32) (day / perChunk);

    using Edit = std::function<void (juce::MemoryBlock&)>;
    // Each edit is applied to a new copy of the good form, so a rejection comes from that edit
    // alone.
    const std::vector<std::pair<std::string, Edit>> edits = {
        {"version 5", [] (auto& b) { putInt (b, versionAt, 5); }},
        {"rate NaN", [] (auto& b) { putDouble (b, rateAt, std::nan ("")); }},
        {"negative rate", [] (auto& b) { putDouble (b, rateAt, -100.0); }},
        // A rate too high for the store, with the slot count that it would give.
        {"huge rate",
         [] (auto& b)
         {
             // 30000 * 86400 / 2048 = 1265625 exactly, so rate and slot count agree and the limit
             // on the rate has to refuse the form.
             putDouble (b, rateAt, 30000.0);
             putInt (b, slotsAt, 1265625);
         }},
        {"empty value NaN", [] (auto& b) { putFloat (b, emptyValueAt, notANumber); }},
        {"negative scale", [] (auto& b) { putFloat (b, scaleAt, -1.0f); }},
        {"scale without finite maximum", [] (auto& b) { putFloat (b, scaleAt, 1.0e-38f); }},
        {"store version 2", [] (auto& b) { putInt (b, storeVersionAt, 2); }},
        {"element size 4", [] (auto& b) { putInt (b, elementSizeAt, 4); }},
        {"1024 per chunk", [] (auto& b) { putInt (b, perChunkAt, 1024); }},
        {"slot count + 1", [slots] (auto& b) { putInt (b, slotsAt, slots + 1); }},
        {"slot count 2^31 - 1", [] (auto& b) { putInt (b, slotsAt, 0x7fffffff); }},
        {"first written -1", [] (auto& b) { putInt64 (b, firstAt, -1); }},
        {"last written at capacity", [] (auto& b) { putInt64 (b, lastAt, day); }},
        {"empty range far out",
         [] (auto& b)
         {
             // First above last marks an empty range, yet that does not excuse a first index
             // beyond the day.
             putInt64 (b, firstAt, day + 5);
             putInt64 (b, lastAt, 0);
         }},
        {"chunk count above slots", [slots] (auto& b) { putInt (b, chunkCountAt, slots + 1); }},
        {"chunk count 2^31 - 1", [] (auto& b) { putInt (b, chunkCountAt, 0x7fffffff); }},
        {"chunk count beyond block", [] (auto& b) { putInt (b, chunkCountAt, 3); }},
        {"negative chunk count", [] (auto& b) { putInt (b, chunkCountAt, 0xffffffff); }},
        {"duplicate slot", [=] (auto& b) { putInt64 (b, secondSlotAt, 0); }},
        {"descending slots",
         [=] (auto& b)
         {
             // Slot numbers must rise from chunk to chunk, which also rules out duplicates.
             putInt64 (b, firstSlotAt, 3);
             putInt64 (b, secondSlotAt, 0);
         }},
        {"slot at slot count", [=] (auto& b) { putInt64 (b, secondSlotAt, slots); }},
        {"negative slot", [] (auto& b) { putInt64 (b, firstSlotAt, -1); }},
    };

    // The target holds data of its own, so a load that changed anything before finding the fault
    // would show in the final comparison or in the recorder.
    auto target = makeDayStore();
    target->setValue (9, 1.0f);
    const auto before = saved (*target);
    Recorder recorder;
    target->addObserver (&recorder);

    auto expectRejected = [&] (const juce::MemoryBlock& block, const std::string& what)
    {
        juce::uint64 position = 0;
        EXPECT_FALSE (target->load (block, position)) << what;
        EXPECT_EQ (position, 0u) << what;
    };
    for (const auto& [what, edit] : edits)
    {
        auto block = good;
        edit (block);
        expectRejected (block, what);
    }
    // Tries all lengths short of the full 8270 bytes, so the form is cut inside every header field
    // and inside both chunks.
    for (size_t size = 0; size < good.getSize(); ++size)
        expectRejected (juce::MemoryBlock (good.getData(), size),
                        "cut at " + std::to_string (size));

    juce::uint64 pastEnd = good.getSize() + 1;
    EXPECT_FALSE (target->load (good, pastEnd));
    EXPECT_TRUE (recorder.events.empty());
    target->removeObserver (&recorder);
    EXPECT_EQ (saved (*target), before);
}

TEST (OxHistoryData, CopyReducesExpandsAndCopiesCodes)
{
    auto source = makeDayStore();
    // Steps of 37 modulo 120 scatter the values over -90 to 29, so neighbours differ and the
    // maximum and minimum of a pair cannot be confused: the first three are -90, -53 and -16.
    for (int i = 0; i < 200; ++i)
        source->setValue (1000 + i, (float)((i * 37) % 120) - 90.0f);

    struct Case
    {
        double rate;
        int mode;
        std::function<int (juce::int64)> expected;
    };
    const auto code = [&] (juce::int64 i) { return (int)source->getCode (i); };
    // At 50 per second two source values make one point: index 500 comes from 1000 and 1001. At
    // 200 each value fills two points, and at 100 the codes are copied as they are.
    const std::vector<Case> cases = {
        {50.0, OxHistoryData::maximumMode,
         [&] (juce::int64 i) { return std::max (code (2 * i), code (2 * i + 1)); }},
        {50.0, OxHistoryData::minimumMode,
         [&] (juce::int64 i) { return std::min (code (2 * i), code (2 * i + 1)); }},
        {200.0, OxHistoryData::maximumMode, [&] (juce::int64 i) { return code (i / 2); }},
        {100.0, OxHistoryData::minimumMode, [&] (juce::int64 i) { return code (i); }},
    };
    for (const auto& c : cases)
    {
        OxHistoryData copy (0.0f);
        copy.copyFrom (*source, c.rate, c.mode);
        EXPECT_EQ (copy.getRate(), c.rate);
        EXPECT_EQ (copy.getMinimum(), source->getMinimum());
        EXPECT_EQ (copy.getScale(), source->getScale());
        // Index 1000 lies at 10 s and 1200 at 12 s, so at 50 per second the copy is written from
        // 500 to 599.
        const auto first = copy.timeToIndex (source->indexToTime (1000));
        const auto end = copy.timeToIndex (source->indexToTime (1200));
        EXPECT_EQ (copy.getFirstWritten(), first);
        EXPECT_EQ (copy.getLastWritten(), end - 1);
        for (juce::int64 i = first; i < end; ++i)
            ASSERT_EQ (copy.getCode (i), c.expected (i)) << c.rate << " " << i;
        EXPECT_FLOAT_EQ (copy.getValue (first - 1), -100.0f);
    }
}

TEST (OxHistoryData, UpdatesFewPointsAtATimeAddUpToTheWholeCopy)
{
    auto source = makeDayStore();
    juce::Random random (17);
    // 25 divides the source rate evenly; 30 and 70 do not, so edges of their points fall between
    // source values.
    for (double rate : {25.0, 30.0, 70.0})
        for (int mode : {(int)OxHistoryData::maximumMode, (int)OxHistoryData::minimumMode})
        {
            source->clear (-100.0f);
            OxHistoryData live (0.0f);
            live.copyFrom (*source, rate, mode);
            for (juce::int64 j = 500; j < 900; j += 2)
            {
                source->setValue (j, random.nextFloat() * 140.0f - 100.0f);
                source->setValue (j + 1, random.nextFloat() * 140.0f - 100.0f);
                live.resampleFrom (*source, j, 2, mode);
            }
            // A stretch in the middle written again later.
            source->setValue (700, 35.0f);
            source->setValue (701, -99.0f);
            // Writing again may lower a maximum or raise a minimum, so the update has to look at
            // the source anew instead of merging the new values into the old point.
            live.resampleFrom (*source, 700, 2, mode);

            OxHistoryData whole (0.0f);
            whole.copyFrom (*source, rate, mode);
            for (juce::int64 i = 0; i < 400; ++i)
                ASSERT_EQ (live.getCode (i), whole.getCode (i)) << rate << " " << mode << " " << i;
        }
}

TEST (OxHistoryData, RangedCopyHoldsOnlyThatRangeAsTheWholeCopyHasIt)
{
    auto source = makeDayStore();
    for (juce::int64 j = 0; j < 4000; ++j)
        source->setValue (j, (float)((j * 53) % 130) - 95.0f);
    for (double rate : {30.0, 400.0})
    {
        OxHistoryData whole (0.0f);
        whole.copyFrom (*source, rate, OxHistoryData::maximumMode);
        OxHistoryData part (0.0f);
        part.copyFrom (*source, rate, OxHistoryData::maximumMode, 1500, 1000);
        EXPECT_EQ (part.getRate(), rate);
        EXPECT_EQ (part.getScale(), source->getScale());
        const auto first = part.timeToIndex (source->indexToTime (1500));
        const auto end = part.timeToIndex (source->indexToTime (2500));
        EXPECT_LE (part.getFirstWritten(), first);
        EXPECT_GE (part.getLastWritten(), end - 1);
        // A little extra at the edges is allowed: at 30 per second 1500 to 2500 becomes 450 to
        // 750, and the written span may hold at most 302 points.
        EXPECT_LT (part.getLastWritten() - part.getFirstWritten(), end - first + 2);
        for (juce::int64 i = first; i < end; ++i)
            ASSERT_EQ (part.getCode (i), whole.getCode (i)) << rate << " " << i;
        EXPECT_EQ (part.getCode (first - 2), source->getEmptyCode());
        EXPECT_EQ (part.getCode (end + 1), source->getEmptyCode());
    }
}

TEST (OxHistoryData, CodeExtremesOfRangesAreThoseOfTheirCodes)
{
    auto store = makeDayStore();
    for (juce::int64 i = 1000; i < 3 * perChunk + 500; ++i)
        store->setValue (i, (float)((i * 7919) % 1300) * 0.1f - 90.0f);
    store->setValue (day - 1, 40.0f);
    // Starts with the extremes crossed, so the first code replaces both. The end index is
    // excluded, and indexes outside the day count with the empty code that getCode returns for
    // them.
    const auto bruteForce = [&] (juce::int64 first, juce::int64 end)
    {
        OxHistoryData::CodeExtremes e{65535, 0};
        for (juce::int64 i = first; i < end; ++i)
        {
            e.lowest = std::min (e.lowest, store->getCode (i));
            e.highest = std::max (e.highest, store->getCode (i));
        }
        return e;
    };
    const juce::int64 maxIndex = std::numeric_limits<juce::int64>::max();
    // Inside one chunk, across chunks, with unwritten parts, before index 0 and past the end.
    for (auto range : {std::pair<juce::int64, juce::int64>{1000, 1001},
                       {1100, 1900},
                       {1500, 3 * perChunk + 10},
                       {0, 3 * perChunk + 500},
                       {3 * perChunk + 400, 5 * perChunk},
                       {-5000, 1010},
                       {day - 10, day + 5000}})
    {
        const auto expected = bruteForce (range.first, range.second);
        const auto actual = store->getCodeExtremes (range.first, range.second);
        EXPECT_EQ (actual.lowest, expected.lowest) << range.first << " " << range.second;
        EXPECT_EQ (actual.highest, expected.highest) << range.first << " " << range.second;
    }
    // A range that is empty, reversed or entirely outside the day answers with the empty code
    // twice, even with indexes close to the 64-bit limits.
    const auto empty = store->getEmptyCode();
    for (auto range : {std::pair<juce::int64, juce::int64>{10, 10},
                       {20, 5},
                       {maxIndex - 3, maxIndex},
                       {-maxIndex, -maxIndex + 9}})
    {
        const auto actual = store->getCodeExtremes (range.first, range.second);
        EXPECT_EQ (actual.lowest, empty) << range.first;
        EXPECT_EQ (actual.highest, empty) << range.first;
    }
}

TEST (OxHistoryData, ResamplingFromNothingDoesNoHarm)
{
    auto target = makeDayStore();
    target->setValue (3, 0.0f);
    Recorder recorder;
    target->addObserver (&recorder);

    // A source without a rate has nothing to copy, and a copy onto itself is refused; both leave
    // the target's rate and values alone and call no observer.
    OxHistoryData noRate (-100.0f);
    target->copyFrom (noRate, 50.0, OxHistoryData::maximumMode);
    target->resampleFrom (noRate, 0, 10, OxHistoryData::maximumMode);
    target->copyFrom (*target, 50.0, OxHistoryData::maximumMode);
    EXPECT_EQ (target->getRate(), 100.0);
    EXPECT_EQ (target->getLastWritten(), 3);
    EXPECT_TRUE (recorder.events.empty());

    auto empty = makeDayStore();
    const juce::int64 maxIndex = std::numeric_limits<juce::int64>::max();
    // A count of zero, a negative count, a range before the day, one after it, and one where first
    // plus count would overflow.
    for (auto range : {std::pair<juce::int64, juce::int64>{0, 0},
                       {5, -3},
                       {-10, 5},
                       {day, 10},
                       {maxIndex, maxIndex}})
        target->resampleFrom (*empty, range.first, range.second, OxHistoryData::maximumMode);
    target->resampleFrom (*empty, 0, 10, 7);
    EXPECT_EQ (target->getLastWritten(), 3);
    EXPECT_TRUE (recorder.events.empty());

    // A source with a rate but no values can be copied: the target takes the new rate and loses
    // its own value.
    target->copyFrom (*empty, 50.0, OxHistoryData::minimumMode);
    EXPECT_EQ (target->getNumChunks(), 0);
    EXPECT_GT (target->getFirstWritten(), target->getLastWritten());
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"rate", "cleared"}));
    target->removeObserver (&recorder);
}

TEST (OxHistoryDataConcurrency, ObserversComeAndGoWhileTheAudioThreadNotifies)
{
    auto store = makeDayStore();
    std::atomic<bool> done{false};
    std::atomic<int> callsAfterRemoval{0};
    std::atomic<juce::int64> writes{0};

    struct Probe : public OnChange
    {
        // The lambda is only stored here. Both members are constructed after the base, so it must
        // not run before the probe is added to the store.
        explicit Probe (std::atomic<int>& late)
            : OnChange (
                  [this, &late]
                  {
                      // Stays inside the call a little, so that removals often meet a running call.
                      for (int i = 0; i < 200; ++i)
                          if (removed.load())
                              ++late;
                      ++calls;
                  })
        {
        }
        std::atomic<bool> removed{false};
        std::atomic<int> calls{0};
    };

    std::thread audio (
        [&]
        {
            for (juce::int64 i = 0; !done.load(); ++i)
            {
                store->setValue (i % day, (float)(i % 100) - 90.0f);
                ++writes;
            }
        });
    // Waits for the first write, so that the rounds below really overlap with the audio thread.
    while (writes.load() == 0)
        std::this_thread::yield();

    // One observer leaves from inside its own call on the audio thread.
    std::atomic<bool> selfRemoved{false};
    OnChange* leaverRef = nullptr;
    OnChange leaver (
        [&]
        {
            // Removal from inside the observer's own call must return at once; waiting for that
            // call to end would hang the audio thread.
            store->removeObserver (leaverRef);
            selfRemoved = true;
        });
    // Set before the observer is added, since the audio thread may call it straight away.
    leaverRef = &leaver;
    store->addObserver (&leaver);

    int totalCalls = 0;
    for (int round = 0; round < 2000; ++round)
    {
        std::vector<std::unique_ptr<Probe>> probes;
        for (int i = 0; i < 1 + round % 5; ++i)
        {
            probes.push_back (std::make_unique<Probe> (callsAfterRemoval));
            ASSERT_TRUE (store->addObserver (probes.back().get()));
        }
        // The count goes up after setValue returns. One write may have been under way when the
        // probes were added, so three more counts guarantee at least two that started later and
        // call them all.
        const auto target = writes.load() + 3;
        while (writes.load() < target)
            std::this_thread::yield();
        for (auto& probe : probes)
        {
            // The call may return only when no callback of the probe is running. A callback still
            // inside its loop would see the flag set next and count as late.
            store->removeObserver (probe.get());
            probe->removed = true;
            totalCalls += probe->calls.load();
        }
        // Freed right away: a late call would touch freed memory.
        probes.clear();
    }
    done = true;
    audio.join();

    EXPECT_EQ (callsAfterRemoval.load(), 0);
    EXPECT_GT (totalCalls, 0);
    EXPECT_TRUE (selfRemoved.load());
}

TEST (OxHistoryDataConcurrency, SavingWhileTheAudioThreadWritesKeepsEarlierValues)
{
    auto store = makeDayStore();
    std::atomic<juce::int64> written{0};
    std::atomic<bool> done{false};
    // The value follows from the index alone, so the check needs no second store to compare with.
    const auto valueAt = [] (juce::int64 i) { return (float)(i % 140) - 100.0f; };

    std::thread audio (
        [&]
        {
            for (juce::int64 i = 0; i < day && !done.load(); ++i)
            {
                store->setValue (i, valueAt (i));
                // Counted after the write, so indexes below this number are already in the store.
                written = i + 1;
            }
        });
    for (int round = 0; round < 20; ++round)
    {
        // Read before saving: the form must hold at least the values counted here, and may hold
        // later ones.
        const auto before = written.load();
        const auto block = saved (*store);
        store->reserveSpareChunks();
        OxHistoryData copy (0.0f);
        juce::uint64 position = 0;
        ASSERT_TRUE (copy.load (block, position));
        for (juce::int64 i = 0; i < before; i += 997)
            ASSERT_EQ (copy.getCode (i), store->encode (valueAt (i))) << i;
        // The writer publishes its index before it counts it, so the saved last
        // index may equal the count read afterwards, never exceed it.
        if (before > 0)
        {
            EXPECT_LE (copy.getLastWritten(), written.load());
        }
    }
    done = true;
    audio.join();
}

TEST (OxHistoryDataConcurrency, ResetsOnTheAudioThreadWhileTheMessageThreadSaves)
{
    auto store = makeDayStore();
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            for (juce::int64 i = 0; !done.load(); ++i)
            {
                // Jumps of 613 reach a new chunk every three or four writes, so between two clears
                // far more chunks are taken than the pool's four.
                store->setValue ((i * 613) % day, -20.0f);
                if (i % 5000 == 0)
                    store->clear (-100.0f);
            }
        });
    for (int round = 0; round < 200; ++round)
    {
        // A clear can fall anywhere within the save, so the contents cannot be predicted; what
        // must hold is that the form is whole and loads.
        const auto block = saved (*store);
        OxHistoryData copy (0.0f);
        juce::uint64 position = 0;
        ASSERT_TRUE (copy.load (block, position));
        store->reserveSpareChunks();
    }
    done = true;
    audio.join();
}
